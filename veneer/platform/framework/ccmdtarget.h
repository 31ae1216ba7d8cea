// Message maps: a static table per class, chained to its base class's table, whose entries
// call the class's handlers through type-checked thunks.
//
//   class CMyWnd : public CWnd { ... DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//       ON_WM_PAINT()
//       ON_MESSAGE(WM_APP, OnApp)
//       ON_COMMAND(ID_HELP, OnHelp)
//   END_MESSAGE_MAP()
//
// Handlers are named without class or '&'; a handler of a base class is named with its
// class (ON_COMMAND(ID_HELP, CWinApp::OnHelp)).
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/types.h"

class CCmdTarget;

using AFX_PMSG_THUNK = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;   // command code for WM_COMMAND entries
    UINT nID;     // first command ID
    UINT nLastID; // last command ID
    AFX_PMSG_THUNK pfn;
};

struct VENEER_API AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Command codes in the high word of WM_COMMAND's first parameter.
constexpr UINT CN_COMMAND = 0;     // a menu command
constexpr UINT CN_ACCELERATOR = 1; // the same command from an accelerator

// The base of every class with a message map.
class VENEER_API CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Runs the handler mapped to the command; FALSE when there is none.
    virtual BOOL OnCmdMsg(UINT id, int code);

    // The first entry for the message (and, for WM_COMMAND, the ID and code) in the chain.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code,
                                                    UINT id);

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        static const AFX_MSGMAP_ENTRY messageEntries_[] = {

#define END_MESSAGE_MAP()                                                                          \
    { 0, 0, 0, 0, nullptr }                                                                        \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP messageMap_ = {&TheBaseClass::GetThisMessageMap, &messageEntries_[0]}; \
    return &messageMap_;                                                                           \
    }

namespace veneer::msgmap {
// A message parameter handed to an ON_MESSAGE handler: it converts, explicitly, to whatever
// width the handler declares (WPARAM/LPARAM or the narrower UINT/LONG), so narrowing there
// is the handler's stated choice and no warning at every map entry.
template <typename V>
struct Param {
    V value;
    template <typename T>
    operator T() const {
        return static_cast<T>(value);
    }
};
} // namespace veneer::msgmap

// One entry whose thunk runs the statements given, with self_ the object and wParam_ and
// lParam_ the message parameters. The lambda sits inside the class's own member function, so
// protected handlers are reachable and a wrong signature fails to compile.
#define VENEER_MSG_ENTRY(message, code, id, ...)                                                   \
    {message, code, id, id, [](CCmdTarget* target_, WPARAM wParam_, LPARAM lParam_) -> LRESULT {   \
         [[maybe_unused]] auto* self_ = static_cast<ThisClass*>(target_);                          \
         (void)wParam_;                                                                            \
         (void)lParam_;                                                                            \
         __VA_ARGS__                                                                               \
     }},

#define VENEER_PT_ CPoint(lParam_)
#define VENEER_WND_(h) CWnd::FromHandle(reinterpret_cast<HWND>(h))

#define ON_MESSAGE(message, fn)                                                                    \
    VENEER_MSG_ENTRY(message, 0, 0,                                                                \
                     return static_cast<LRESULT>(self_->fn(::veneer::msgmap::Param<WPARAM>{wParam_},  \
                                                           ::veneer::msgmap::Param<LPARAM>{lParam_}));)
#define ON_COMMAND(id, fn) VENEER_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, self_->fn(); return 1;)

#define ON_WM_CREATE()                                                                             \
    VENEER_MSG_ENTRY(WM_CREATE, 0, 0,                                                              \
                     return self_->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam_));)
#define ON_WM_DESTROY() VENEER_MSG_ENTRY(WM_DESTROY, 0, 0, self_->OnDestroy(); return 0;)
#define ON_WM_NCDESTROY() VENEER_MSG_ENTRY(WM_NCDESTROY, 0, 0, self_->OnNcDestroy(); return 0;)
#define ON_WM_CLOSE() VENEER_MSG_ENTRY(WM_CLOSE, 0, 0, self_->OnClose(); return 0;)
#define ON_WM_PAINT() VENEER_MSG_ENTRY(WM_PAINT, 0, 0, self_->OnPaint(); return 0;)
#define ON_WM_NCPAINT() VENEER_MSG_ENTRY(WM_NCPAINT, 0, 0, self_->OnNcPaint(); return 0;)
#define ON_WM_NCCALCSIZE()                                                                         \
    VENEER_MSG_ENTRY(WM_NCCALCSIZE, 0, 0,                                                          \
                     self_->OnNcCalcSize(static_cast<BOOL>(wParam_),                               \
                                         reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam_));           \
                     return 0;)
#define ON_WM_NCACTIVATE()                                                                         \
    VENEER_MSG_ENTRY(WM_NCACTIVATE, 0, 0, return self_->OnNcActivate(static_cast<BOOL>(wParam_));)
#define ON_WM_NCHITTEST()                                                                          \
    VENEER_MSG_ENTRY(WM_NCHITTEST, 0, 0, return self_->OnNcHitTest(VENEER_PT_);)
#define ON_WM_SIZE()                                                                               \
    VENEER_MSG_ENTRY(WM_SIZE, 0, 0,                                                                \
                     self_->OnSize(static_cast<UINT>(wParam_), LOWORD(lParam_), HIWORD(lParam_));  \
                     return 0;)
#define ON_WM_MOVE()                                                                               \
    VENEER_MSG_ENTRY(                                                                              \
        WM_MOVE, 0, 0,                                                                             \
        self_->OnMove(static_cast<SHORT>(LOWORD(lParam_)), static_cast<SHORT>(HIWORD(lParam_)));   \
        return 0;)
#define ON_WM_SHOWWINDOW()                                                                         \
    VENEER_MSG_ENTRY(WM_SHOWWINDOW, 0, 0,                                                          \
                     self_->OnShowWindow(static_cast<BOOL>(wParam_), static_cast<UINT>(lParam_));  \
                     return 0;)
#define ON_WM_WINDOWPOSCHANGING()                                                                  \
    VENEER_MSG_ENTRY(WM_WINDOWPOSCHANGING, 0, 0,                                                   \
                     self_->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam_));            \
                     return 0;)
#define ON_WM_WINDOWPOSCHANGED()                                                                   \
    VENEER_MSG_ENTRY(WM_WINDOWPOSCHANGED, 0, 0,                                                    \
                     self_->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam_));             \
                     return 0;)
#define ON_WM_ACTIVATE()                                                                           \
    VENEER_MSG_ENTRY(                                                                              \
        WM_ACTIVATE, 0, 0,                                                                         \
        self_->OnActivate(LOWORD(wParam_), VENEER_WND_(lParam_), HIWORD(wParam_) != 0);            \
        return 0;)
#define ON_WM_SETFOCUS()                                                                           \
    VENEER_MSG_ENTRY(WM_SETFOCUS, 0, 0, self_->OnSetFocus(VENEER_WND_(wParam_)); return 0;)
#define ON_WM_KILLFOCUS()                                                                          \
    VENEER_MSG_ENTRY(WM_KILLFOCUS, 0, 0, self_->OnKillFocus(VENEER_WND_(wParam_)); return 0;)
#define ON_WM_TIMER()                                                                              \
    VENEER_MSG_ENTRY(WM_TIMER, 0, 0, self_->OnTimer(static_cast<UINT_PTR>(wParam_)); return 0;)
#define ON_WM_SETTINGCHANGE()                                                                      \
    VENEER_MSG_ENTRY(                                                                              \
        WM_SETTINGCHANGE, 0, 0,                                                                    \
        self_->OnSettingChange(static_cast<UINT>(wParam_), reinterpret_cast<LPCTSTR>(lParam_));    \
        return 0;)
#define ON_WM_CAPTURECHANGED()                                                                     \
    VENEER_MSG_ENTRY(WM_CAPTURECHANGED, 0, 0, self_->OnCaptureChanged(VENEER_WND_(lParam_));       \
                     return 0;)
#define ON_WM_QUERYNEWPALETTE()                                                                    \
    VENEER_MSG_ENTRY(WM_QUERYNEWPALETTE, 0, 0, return self_->OnQueryNewPalette();)
#define ON_WM_PALETTECHANGED()                                                                     \
    VENEER_MSG_ENTRY(WM_PALETTECHANGED, 0, 0, self_->OnPaletteChanged(VENEER_WND_(wParam_));       \
                     return 0;)

#define VENEER_MOUSE_ENTRY_(message, fn)                                                           \
    VENEER_MSG_ENTRY(message, 0, 0, self_->fn(static_cast<UINT>(wParam_), VENEER_PT_); return 0;)
#define ON_WM_MOUSEMOVE() VENEER_MOUSE_ENTRY_(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() VENEER_MOUSE_ENTRY_(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() VENEER_MOUSE_ENTRY_(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() VENEER_MOUSE_ENTRY_(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() VENEER_MOUSE_ENTRY_(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() VENEER_MOUSE_ENTRY_(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() VENEER_MOUSE_ENTRY_(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() VENEER_MOUSE_ENTRY_(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() VENEER_MOUSE_ENTRY_(WM_MBUTTONUP, OnMButtonUp)

#define VENEER_KEY_ENTRY_(message, fn)                                                             \
    VENEER_MSG_ENTRY(message, 0, 0,                                                                \
                     self_->fn(static_cast<UINT>(wParam_), LOWORD(lParam_), HIWORD(lParam_));      \
                     return 0;)
#define ON_WM_KEYDOWN() VENEER_KEY_ENTRY_(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() VENEER_KEY_ENTRY_(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() VENEER_KEY_ENTRY_(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() VENEER_KEY_ENTRY_(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() VENEER_KEY_ENTRY_(WM_SYSKEYUP, OnSysKeyUp)
