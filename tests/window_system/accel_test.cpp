// Accelerator tables and their translation through PreTranslateMessage.
#include "window_system_fixtures.h"

#include "veneer/platform/base/resource.h"
#include "veneer/platform/framework/cwinapp.h"
#include "veneer/platform/framework/cwnd.h"

namespace wstest {
namespace {

using Accelerators = WindowSystemTest;
constexpr UINT kTable = 0x120;

// A window that translates its table's keys, as skinned frames do.
class CKeyWnd : public CWnd {
public:
    HACCEL table = nullptr;
    std::vector<WPARAM> commands;
    std::vector<UINT> keys;

    BOOL PreTranslateMessage(MSG* msg) override {
        if (CWnd::PreTranslateMessage(msg))
            return TRUE;
        return table && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST &&
               TranslateAcceleratorA(m_hWnd, table, msg);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        commands.push_back(wParam);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KEYDOWN || message == WM_CHAR)
            keys.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(Accelerators, TranslatedKeysBecomeCommandsAndAreNotDispatched) {
    veneer::ResourceModule module;
    const ACCEL entries[] = {
        {FVIRTKEY | FCONTROL, 'S', 501},
        {FVIRTKEY, VK_F5, 502},
        {0, 'q', 503}, // the character, case and all
    };
    ASSERT_TRUE(veneer::AddAcceleratorTable(module, kTable, entries));
    CKeyWnd frame;
    frame.table = LoadAcceleratorsA(module, MAKEINTRESOURCEA(kTable));
    ASSERT_NE(frame.table, nullptr);
    EXPECT_EQ(LoadAcceleratorsA(module, MAKEINTRESOURCEA(kTable)), frame.table);
    ACCEL copy[3];
    ASSERT_EQ(CopyAcceleratorTableA(frame.table, copy, 3), 3);
    EXPECT_EQ(copy[0].cmd, 501);
    EXPECT_EQ(copy[2].key, 'q');
    EXPECT_EQ(LoadAcceleratorsA(module, MAKEINTRESOURCEA(kTable + 1)), nullptr);

    ASSERT_TRUE(
        frame.CreateEx(0, kClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    // The focus is on a child: the walk reaches the frame through its parent chain.
    HWND child = Child(frame.m_hWnd, 0, 0, 10, 10);
    SetFocus(child);
    using namespace veneer::headless;
    KeyDown('S'); // no Ctrl: an ordinary key
    KeyUp('S');
    KeyDown(VK_CONTROL);
    KeyDown('S');
    KeyUp('S');
    KeyUp(VK_CONTROL);
    KeyDown(VK_F5);
    KeyDown(VK_SHIFT); // Shift+F5 is not in the table
    KeyDown(VK_F5);
    KeyUp(VK_SHIFT);
    KeyDown('Q'); // -> WM_CHAR 'q'
    Pump();
    EXPECT_EQ(frame.commands,
              (std::vector<WPARAM>{MAKEWPARAM(501, 1), MAKEWPARAM(502, 1), MAKEWPARAM(503, 1)}));
    // The translated key messages never reached the child.
    std::size_t childKeys = 0;
    for (const Logged& e : J().entries)
        if (e.hwnd == child && e.message == WM_KEYDOWN)
            ++childKeys;
    EXPECT_EQ(childKeys, 5u); // S, Ctrl, Shift, Shift+F5, Q
    EXPECT_TRUE(DestroyAcceleratorTable(frame.table));
    EXPECT_FALSE(DestroyAcceleratorTable(frame.table));
    MSG msg{frame.m_hWnd, WM_KEYDOWN, VK_F5, 0, 0, {}};
    EXPECT_EQ(TranslateAcceleratorA(frame.m_hWnd, frame.table, &msg), 0);
}

TEST_F(Accelerators, BadInputIsRefused) {
    veneer::ResourceModule module;
    EXPECT_FALSE(veneer::AddAcceleratorTable(module, 1, {}));
    // An empty resource yields no table; a truncated entry is ignored.
    ASSERT_TRUE(veneer::AddResource(module, RT_ACCELERATOR, 2, "abc", 3));
    EXPECT_EQ(LoadAcceleratorsA(module, MAKEINTRESOURCEA(2)), nullptr);
    EXPECT_EQ(CreateAcceleratorTableA(nullptr, 1), nullptr);
    EXPECT_EQ(TranslateAcceleratorA(nullptr, nullptr, nullptr), 0);
}

} // namespace
} // namespace wstest
