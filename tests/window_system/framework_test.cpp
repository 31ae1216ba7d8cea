// CWnd message maps, attachment, Default(), and the application object.
#include "window_system_fixtures.h"

#include "veneer/platform/framework/cwinapp.h"
#include "veneer/platform/framework/cwnd.h"

namespace wstest {
namespace {

using Framework = WindowSystemTest;

// WM_APP starts the range reserved for an application's own messages, so neither number can
// collide with one the system sends by itself.
constexpr UINT kProbe = WM_APP + 10;
constexpr UINT kOverridden = WM_APP + 11;

// Handlers append to one list, so a test can compare the calls and their order in a single check.
// OnOverridden stays out of the list and is recognised by its result instead.
class CProbe : public CWnd {
public:
    std::vector<std::string> calls;
    // This is the answer to WM_CREATE: 0 lets creation go on and -1 makes it fail. It must be set
    // before Make(), because the message arrives while CreateEx is still running.
    int createResult = 0;
    bool postNcDestroyed = false;

    BOOL Make(const char* cls = "ProbeClass") {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = AfxGetAfxWndProc();
        wc.lpszClassName = cls;
        // The destruction test calls Make() three times under one class name, so the class may
        // already be registered here. The result is not looked at; the tests check what CreateEx
        // returns.
        AfxRegisterClass(&wc);
        return CreateEx(0, cls, "probe", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, nullptr);
    }

protected:
    int OnCreate(LPCREATESTRUCT cs) {
        // Logged before the base class is called, so a creation that fails still leaves its entry.
        calls.push_back(std::string("create:") + cs->lpszName);
        if (CWnd::OnCreate(cs) == -1)
            return -1;
        return createResult;
    }
    void OnDestroy() {
        calls.push_back("destroy");
        CWnd::OnDestroy();
    }
    // The probes live on the stack, so this only sets a flag and must not delete the object.
    void PostNcDestroy() override { postNcDestroyed = true; }
    // Parameters of the widths this library's windows declare.
    LONG OnProbe(UINT w, LONG l) {
        calls.push_back("probe");
        return static_cast<LONG>(w) + l;
    }
    LRESULT OnOverridden(WPARAM, LPARAM) { return 1; }
    LRESULT OnNcHitTest(CPoint p) {
        // The base handler's answer is returned unchanged, so the entry shows that the map was
        // used and the result shows what the default procedure said.
        calls.push_back("hittest");
        return CWnd::OnNcHitTest(p);
    }
    void OnSave() { calls.push_back("save"); }

    DECLARE_MESSAGE_MAP()
};

// The handlers are not virtual. A message reaches one only through its entry here, so a handler
// without an entry would never be called.
BEGIN_MESSAGE_MAP(CProbe, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_NCHITTEST()
ON_MESSAGE(kProbe, OnProbe)
ON_MESSAGE(kOverridden, OnOverridden)
ON_COMMAND(100, OnSave)
END_MESSAGE_MAP()

class CDerivedProbe : public CProbe {
protected:
    // This hides the base handler rather than overriding it. Without its own entry in the map
    // below, CProbe's entry would answer and the result would be 1.
    LRESULT OnOverridden(WPARAM, LPARAM) { return 2; }
    DECLARE_MESSAGE_MAP()
};

// The second name is the map searched when nothing here matches; that is how kProbe, WM_CREATE and
// command 100 still reach CProbe's handlers.
BEGIN_MESSAGE_MAP(CDerivedProbe, CProbe)
ON_MESSAGE(kOverridden, OnOverridden)
END_MESSAGE_MAP()

TEST_F(Framework, MessageMapsDispatchChainAndFallBackToDefault) {
    CDerivedProbe wnd;
    ASSERT_TRUE(wnd.Make());
    EXPECT_EQ(CWnd::FromHandle(wnd.m_hWnd), &wnd);
    EXPECT_EQ(wnd.SendMessage(kProbe, 2, 40), 42);
    EXPECT_EQ(wnd.SendMessage(kOverridden), 2); // the derived entry wins
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(100, 0), 0);
    // The high word tells a menu (0) from an accelerator (1). Both have to find the entry for
    // command 100, hence two "save" entries in the list below.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(100, 1), 0); // from an accelerator
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(101, 0), 0); // unmapped
    // The handler's Default() runs the default procedure of the current message.
    EXPECT_EQ(wnd.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(5, 5)), HTCLIENT);
    EXPECT_EQ(wnd.calls,
              (std::vector<std::string>{"create:probe", "probe", "save", "save", "hittest"}));
    // Unmapped messages get the default procedure too.
    EXPECT_EQ(wnd.SendMessage(WM_GETTEXTLENGTH), 5);
}

TEST_F(Framework, DestructionDetachesAndCreationFailureLeavesNoHandle) {
    HWND h;
    {
        CProbe wnd;
        ASSERT_TRUE(wnd.Make());
        // Copied now because destruction sets m_hWnd to null, and the old value is needed for the
        // lookup afterwards.
        h = wnd.m_hWnd;
        ASSERT_TRUE(wnd.DestroyWindow());
        EXPECT_EQ(wnd.m_hWnd, nullptr);
        EXPECT_TRUE(wnd.postNcDestroyed);
        EXPECT_EQ(wnd.calls.back(), "destroy");
        EXPECT_EQ(CWnd::FromHandle(h), nullptr);
    }
    {
        CProbe wnd;
        ASSERT_TRUE(wnd.Make());
        h = wnd.m_hWnd;
    } // the object's end takes its window along
    EXPECT_FALSE(IsWindow(h));

    CProbe failing;
    failing.createResult = -1;
    EXPECT_FALSE(failing.Make());
    EXPECT_EQ(failing.m_hWnd, nullptr);
    // The "destroy" entry shows that the window already existed when WM_CREATE was refused and was
    // taken down by the normal route.
    EXPECT_EQ(failing.calls, (std::vector<std::string>{"create:probe", "destroy"}));
}

TEST_F(Framework, ClassProcedureStaysTheDefaultOfAFrameworkWindow) {
    // A class with its own procedure: the map sees the messages first, Default() reaches the
    // class procedure.
    CProbe wnd;
    J().Clear();
    wnd.CreateEx(0, kClass, "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    ASSERT_NE(wnd.m_hWnd, nullptr);
    EXPECT_EQ(wnd.calls.front(), "create:x");
    // CProbe::OnCreate calls CWnd::OnCreate, which passes the message on to the class procedure,
    // so the journal holds it exactly once.
    EXPECT_EQ(J().Messages(wnd.m_hWnd, {WM_CREATE}).size(), 1u);
    EXPECT_EQ(wnd.SendMessage(kProbe, 1, 1), 2);
    // OnProbe returns 1 + 1 without calling Default(), so the class procedure never hears of this
    // message.
    EXPECT_TRUE(J().Messages(wnd.m_hWnd, {kProbe}).empty());
    // A raw window's wrapper is the same object each time and never destroys the window.
    HWND raw = Popup(0, 0, 5, 5);
    CWnd* wrapper = CWnd::FromHandle(raw);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(CWnd::FromHandle(raw), wrapper);
    // The permanent lookup knows only objects that were attached to their window, as CreateEx
    // does; a wrapper made on demand by FromHandle is not among them.
    EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
    EXPECT_EQ(wrapper->GetSafeHwnd(), raw);
}

// A window whose WM_NCCALCSIZE skips the default keeps no frame: all of it is client area.
class CFrameless : public CWnd {
protected:
    // On entry the rectangle to be adjusted is the whole window. Leaving it alone makes that the
    // client area, so 80 by 60 stays 80 by 60.
    void OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFrameless, CWnd)
ON_WM_NCCALCSIZE()
END_MESSAGE_MAP()

TEST_F(Framework, SkippingNcCalcSizeMakesTheWholeWindowClientArea) {
    const DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME;
    CFrameless frameless;
    ASSERT_TRUE(frameless.CreateEx(0, kClass, "", style, 10, 10, 80, 60, nullptr, nullptr));
    // A plain CWnd with the same class, style and size serves as the comparison, so any difference
    // comes from the handler alone.
    CWnd framed;
    ASSERT_TRUE(framed.CreateEx(0, kClass, "", style, 10, 10, 80, 60, nullptr, nullptr));
    RECT a, b;
    frameless.GetClientRect(&a);
    framed.GetClientRect(&b);
    EXPECT_EQ(a.right, 80);
    EXPECT_EQ(a.bottom, 60);
    // The sizing frame takes 8 pixels in each direction, leaving 80 - 8 = 72 across; the height
    // loses the caption as well.
    EXPECT_EQ(b.right, 80 - 8);
    EXPECT_EQ(b.bottom, 60 - 8 - GetSystemMetrics(SM_CYCAPTION));
    // Resizing recomputes it the same way.
    frameless.SetWindowPos(nullptr, 0, 0, 100, 70, SWP_NOMOVE | SWP_NOZORDER);
    frameless.GetClientRect(&a);
    EXPECT_EQ(a.right, 100);
    EXPECT_EQ(a.bottom, 70);
}

TEST_F(Framework, SettingChangeBroadcastReachesTopLevelWindows) {
    HWND a = Popup(0, 0, 5, 5);
    HWND b = Popup(0, 0, 5, 5, WS_POPUP);
    HWND c = Child(a, 0, 0, 2, 2);
    J().Clear();
    SendMessageA(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETCURSORS, 0);
    // Counted over all windows: a and b, the latter without WS_VISIBLE, but not the child c. The
    // broadcast is sent, not posted, so no pump is needed first.
    EXPECT_EQ(J().Pairs({WM_SETTINGCHANGE}).size(), 2u);
    EXPECT_EQ(J().Messages(c, {WM_SETTINGCHANGE}).size(), 0u);
    EXPECT_EQ(J().Messages(b, {WM_SETTINGCHANGE}).size(), 1u);
}

class CTestApp : public CWinApp {
public:
    std::vector<std::string> steps;
    BOOL initResult = TRUE;
    BOOL InitInstance() override {
        steps.push_back("init");
        // WM_QUIT is requested before the message loop starts, so the loop ends at once instead of
        // waiting, and 7 becomes the exit code.
        PostQuitMessage(7);
        return initResult;
    }
    int ExitInstance() override {
        steps.push_back("exit");
        return CWinApp::ExitInstance();
    }
};

TEST_F(Framework, ApplicationRunsInitRunExit) {
    CTestApp app;
    // Constructing the object is enough to make it the current application; no call registers it.
    EXPECT_EQ(AfxGetApp(), &app);
    {
        CTestApp second; // one application object per process: the first stays current
        EXPECT_EQ(AfxGetApp(), &app);
    }
    EXPECT_EQ(AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW), 7);
    EXPECT_EQ(app.steps, (std::vector<std::string>{"init", "exit"}));
    // ID_HELP is routed to OnHelp.
    EXPECT_TRUE(app.OnCmdMsg(ID_HELP, CN_COMMAND));
    EXPECT_FALSE(app.OnCmdMsg(ID_HELP + 1, CN_COMMAND));
    // A failing InitInstance skips the loop.
    app.steps.clear();
    app.initResult = FALSE;
    MSG drain;
    // Empties the queue so that nothing left from the first run can affect the second.
    while (PeekMessageA(&drain, nullptr, 0, 0, PM_REMOVE)) {
    }
    AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW);
    // ExitInstance runs even when InitInstance fails, so cleanup placed there must cope with a
    // half-finished start.
    EXPECT_EQ(app.steps, (std::vector<std::string>{"init", "exit"}));
    EXPECT_NE(veneer::GetLibraryModule(), nullptr);
    EXPECT_NE(veneer::GetLibraryModule(), AfxGetInstanceHandle());
}

// A start that fails is a failed run: the main window goes, ExitInstance runs, and the status
// says failure even when ExitInstance, seeing no WM_QUIT, gives 0.
TEST_F(Framework, AFailedStartNeverReportsSuccess) {
    class FailingApp : public CWinApp {
    public:
        int exitCode = 0;
        bool exited = false;
        CProbe window;
        BOOL InitInstance() override {
            window.Make();
            m_pMainWnd = &window;
            return FALSE;
        }
        int ExitInstance() override {
            exited = true;
            return exitCode;
        }
    };
    for (const auto& [exitCode, status] : {std::pair{0, 1}, std::pair{5, 5}}) {
        SCOPED_TRACE(exitCode);
        FailingApp app;
        ASSERT_EQ(AfxGetApp(), &app);
        app.exitCode = exitCode;
        EXPECT_EQ(AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW), status);
        EXPECT_TRUE(app.exited);
        EXPECT_EQ(app.window.m_hWnd, nullptr);
    }
}

} // namespace
} // namespace wstest
