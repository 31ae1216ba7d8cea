// What a desktop does to the application's windows, and what the window system tells a desktop
// beyond places and pictures, on the headless desktop with a backend that records it: the
// desktop minimises and restores a window (a taskbar), destroys one (another program), sees
// where the pointer really is; a minimised window is told as minimised, an owned window names
// its owner, and a window's icons are told and described.
#include "window_system_fixtures.h"

#include <string>
#include <vector>

#include "veneer/platform/gdi/ddb.h"
#include "veneer/platform/gdi/gdiobj.h"

namespace veneer::backend {
extern const Backend kHeadlessBackend;
}

namespace wstest {
namespace {

namespace headless = veneer::headless;
using veneer::backend::Backend;

// What the recording backend heard.
struct Heard {
    std::vector<std::string> notices;
    bool pointerKnown = false; // the display can say where the pointer is
    POINT pointer{};
};
Heard& H() {
    static Heard heard;
    return heard;
}

std::string Hex(HWND h) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(h));
}

const Backend& Recorder() {
    static const Backend recorder = [] {
        Backend b = veneer::backend::kHeadlessBackend;
        b.name = "recorder";
        b.WindowShown = [](HWND h, bool shown) {
            H().notices.push_back((shown ? "shown " : "hidden ") + Hex(h));
            veneer::backend::kHeadlessBackend.WindowShown(h, shown);
        };
        b.WindowMinimized = [](HWND h) {
            H().notices.push_back("minimised " + Hex(h));
            veneer::backend::kHeadlessBackend.WindowShown(h, false);
        };
        b.IconChanged = [](HWND h) { H().notices.push_back("icon " + Hex(h)); };
        b.CursorPos = [](POINT* at) {
            *at = H().pointer;
            return H().pointerKnown;
        };
        return b;
    }();
    return recorder;
}

class Desktop : public WindowSystemTest {
protected:
    void SetUp() override {
        WindowSystemTest::SetUp();
        H() = Heard{};
        ASSERT_TRUE(veneer::backend::SelectBackend(Recorder()));
    }
    void TearDown() override {
        H() = Heard{};
        WindowSystemTest::TearDown(); // back on the headless backend
    }
    static bool HeardOf(const std::string& notice) {
        return std::find(H().notices.begin(), H().notices.end(), notice) != H().notices.end();
    }
    // WM_SIZE of the window: its kind, in order.
    static std::vector<WPARAM> Sizes(HWND h) {
        std::vector<WPARAM> kinds;
        for (const Logged& l : J().entries)
            if (l.hwnd == h && l.message == WM_SIZE)
                kinds.push_back(l.wParam);
        return kinds;
    }
};

TEST_F(Desktop, TheDesktopMinimisesAndRestoresAsTheUserWould) {
    HWND w = Popup(10, 10, 50, 40);
    HWND owned = Popup(70, 10, 30, 30, WS_POPUP | WS_VISIBLE, kClass, w);
    headless::Pump();
    J().Clear();
    H().notices.clear();
    veneer::backend::InputMinimize(w, true);
    headless::Pump();
    EXPECT_TRUE(IsIconic(w));
    EXPECT_EQ(Sizes(w), std::vector<WPARAM>{SIZE_MINIMIZED});
    // Minimised, not merely hidden: a desktop with a taskbar keeps it there. What it owns
    // leaves the screen with it.
    EXPECT_TRUE(HeardOf("minimised " + Hex(w)));
    EXPECT_FALSE(HeardOf("hidden " + Hex(w)));
    EXPECT_TRUE(HeardOf("hidden " + Hex(owned)));
    EXPECT_FALSE(IsWindowVisible(owned));
    // Asked again for what it is already: nothing happens.
    J().Clear();
    veneer::backend::InputMinimize(w, true);
    headless::Pump();
    EXPECT_TRUE(J().Messages(w, {WM_SYSCOMMAND, WM_SIZE}).empty());

    veneer::backend::InputMinimize(w, false);
    headless::Pump();
    EXPECT_FALSE(IsIconic(w));
    EXPECT_EQ(Sizes(w), std::vector<WPARAM>{SIZE_RESTORED});
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_TRUE(IsWindowVisible(owned));
    J().Clear();
    veneer::backend::InputMinimize(w, false);
    headless::Pump();
    EXPECT_TRUE(J().Messages(w, {WM_SYSCOMMAND, WM_SIZE}).empty());
    // Child windows are no desktop's to minimise.
    HWND child = Child(w, 0, 0, 5, 5);
    veneer::backend::InputMinimize(child, true);
    headless::Pump();
    EXPECT_FALSE(IsIconic(child));
    EXPECT_FALSE(IsIconic(w));
}

TEST_F(Desktop, WithoutTheNoticeAMinimisedWindowIsToldAsHidden) {
    ASSERT_TRUE(veneer::backend::SelectBackend(veneer::backend::kHeadlessBackend));
    HWND w = Popup(10, 10, 50, 40);
    ShowWindow(w, SW_MINIMIZE);
    headless::DesktopWindow told;
    ASSERT_TRUE(headless::DescribeWindow(w, &told));
    EXPECT_FALSE(told.shown);
    ShowWindow(w, SW_RESTORE);
    ASSERT_TRUE(headless::DescribeWindow(w, &told));
    EXPECT_TRUE(told.shown);
}

TEST_F(Desktop, AWindowAnotherProgramDestroyedIsDestroyed) {
    HWND w = Popup(10, 10, 50, 40);
    HWND owned = Popup(70, 10, 30, 30, WS_POPUP | WS_VISIBLE, kClass, w);
    HWND other = Popup(200, 10, 30, 30);
    J().Clear();
    veneer::backend::InputWindowGone(w);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(IsWindow(owned));
    EXPECT_TRUE(IsWindow(other));
    EXPECT_EQ(J().Messages(w, {WM_DESTROY, WM_NCDESTROY}),
              (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
    // A stale handle, or a child, is nothing the desktop destroys.
    veneer::backend::InputWindowGone(w);
    HWND child = Child(other, 0, 0, 5, 5);
    veneer::backend::InputWindowGone(child);
    EXPECT_TRUE(IsWindow(child));
}

TEST_F(Desktop, AnOwnedWindowNamesItsOwner) {
    HWND owner = Popup(10, 10, 50, 40);
    HWND owned = Popup(70, 10, 30, 30, WS_POPUP | WS_VISIBLE, kClass, owner);
    veneer::backend::TopLevelInfo info{};
    ASSERT_TRUE(veneer::backend::DescribeTopLevel(owned, &info));
    EXPECT_EQ(info.owner, owner);
    ASSERT_TRUE(veneer::backend::DescribeTopLevel(owner, &info));
    EXPECT_EQ(info.owner, nullptr);
}

// The windows change under a still mouse while the pointer went on where the backend saw it
// go last (over another program's window): the move tells where the display says it is.
TEST_F(Desktop, TheMoveForAChangeUnderTheMouseIsWhereThePointerIs) {
    HWND below = Popup(0, 0, 200, 200);
    HWND above = Popup(0, 0, 100, 100);
    headless::MouseMove(30, 30);
    headless::Pump();
    H().pointerKnown = true;
    H().pointer = POINT{150, 120};
    J().Clear();
    DestroyWindow(above);
    headless::Pump();
    std::vector<LPARAM> moves;
    for (const Logged& l : J().entries)
        if (l.hwnd == below && l.message == WM_MOUSEMOVE)
            moves.push_back(l.lParam);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(LOWORD(moves[0]), 150);
    EXPECT_EQ(HIWORD(moves[0]), 120);
    POINT at{};
    GetCursorPos(&at);
    EXPECT_EQ(at.x, 150);
}

// A 4 x 2 picture whose mask lets the right half show the desktop.
HICON MakeIcon(int width = 4, int height = 2, bool maskOfItsSize = true) {
    std::vector<std::uint32_t> colour(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < colour.size(); ++i)
        colour[i] = 0x102030u * static_cast<std::uint32_t>(i + 1);
    const int maskWidth = maskOfItsSize ? width : width + 1;
    const int stride = (maskWidth + 15) / 16 * 2;
    std::vector<BYTE> mask(static_cast<std::size_t>(stride) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = maskWidth / 2; x < maskWidth; ++x)
            mask[y * stride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    HBITMAP hbmColour = CreateBitmap(width, height, 1, 32, colour.data());
    HBITMAP hbmMask = CreateBitmap(maskWidth, height, 1, 1, mask.data());
    ICONINFO info{TRUE, 0, 0, hbmMask, hbmColour};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(hbmColour);
    DeleteObject(hbmMask);
    return icon;
}

TEST_F(Desktop, IconsAreToldAndDescribed) {
    HWND w = Popup(10, 10, 50, 40);
    HICON big = MakeIcon(), small = MakeIcon(2, 2);
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(veneer::backend::DescribeIcons(w).empty());
    H().notices.clear();
    EXPECT_EQ(SendMessageA(w, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
    EXPECT_TRUE(HeardOf("icon " + Hex(w)));
    EXPECT_EQ(SendMessageA(w, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(w, WM_GETICON, ICON_BIG, 0)), big);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(w, WM_GETICON, ICON_SMALL, 0)), small);
    std::vector<veneer::backend::WindowIcon> icons = veneer::backend::DescribeIcons(w);
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].width, 4); // the large one first
    EXPECT_EQ(icons[1].width, 2);
    // Opaque where the mask is black, clear where it is white.
    EXPECT_EQ(icons[0].argb, (std::vector<std::uint32_t>{0xFF000000 | 0x102030 * 1,
                                                         0xFF000000 | 0x102030 * 2, 0, 0,
                                                         0xFF000000 | 0x102030 * 5,
                                                         0xFF000000 | 0x102030 * 6, 0, 0}));
    // Setting the same one again changes nothing; the previous one comes back.
    H().notices.clear();
    EXPECT_EQ(reinterpret_cast<HICON>(
                  SendMessageA(w, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big))),
              big);
    EXPECT_TRUE(H().notices.empty());
    // One picture in both places is described once.
    SendMessageA(w, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(big));
    EXPECT_EQ(veneer::backend::DescribeIcons(w).size(), 1u);
    // Its bitmaps come back as they went in.
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(big, &info));
    EXPECT_TRUE(info.fIcon);
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(info.hbmColor, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 4);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // Destroyed while set: the window shows none, and the desktop hears so.
    H().notices.clear();
    EXPECT_TRUE(DestroyIcon(big));
    EXPECT_TRUE(HeardOf("icon " + Hex(w)));
    EXPECT_TRUE(veneer::backend::DescribeIcons(w).empty());
    EXPECT_FALSE(DestroyIcon(big));
    EXPECT_TRUE(DestroyIcon(small));
}

TEST_F(Desktop, IconsThatCannotBeMadeAreRefused) {
    EXPECT_EQ(CreateIconIndirect(nullptr), nullptr);
    EXPECT_EQ(MakeIcon(4, 2, false), nullptr); // a mask of another size
    EXPECT_EQ(MakeIcon(257, 1), nullptr);      // no icon is that large
    HBITMAP colour = CreateBitmap(4, 4, 1, 32, nullptr);
    ICONINFO cursor{FALSE, 1, 1, nullptr, colour};
    EXPECT_EQ(CreateIconIndirect(&cursor), nullptr); // a cursor, not an icon
    ICONINFO noMask{TRUE, 0, 0, nullptr, colour};
    HICON opaque = CreateIconIndirect(&noMask);
    ASSERT_NE(opaque, nullptr);
    HWND w = Popup(10, 10, 50, 40);
    SendMessageA(w, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(opaque));
    const auto icons = veneer::backend::DescribeIcons(w);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].argb, std::vector<std::uint32_t>(16, 0xFF000000));
    EXPECT_TRUE(DestroyIcon(opaque));
    DeleteObject(colour);
    // Only the two icons a window has.
    EXPECT_EQ(SendMessageA(w, WM_SETICON, 2, 0), 0);
}

} // namespace
} // namespace wstest
