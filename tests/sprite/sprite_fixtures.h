// What the sprite and frame tests share: a sprite that records every call made to it, a
// frame whose background and sprites are built in code, and the pictures such a frame must
// show.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/desktop.h"
#include "tests/support/mousescript.h"
#include "tests/support/picture.h"
#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/sprite/spritelist.h"
#include "veneer/window/gmwapp.h"
#include "veneer/window/gmwframe.h"

namespace veneer::test {

constexpr DWORD kMagenta = 0x00FF00FF; // as COLORREF and as 0xRRGGBB alike

// Every call, in order, as "<name>:<call>" (points as x,y).
std::vector<std::string>& CallLog();
std::vector<std::string> CallsOf(const std::string& name);

class RecSprite : public CSprite {
public:
    static RecSprite* Make(const char* name);
    std::string name;
    std::vector<CRect> painted; // the rectangles PaintControl was given

    int PaintControl(CDibEdit& dest, CRect& rect) override;
    void OnLButtonDown(CPoint p, CRToolTip* t) override;
    void OnLButtonUp(CPoint p) override;
    void OnLButtonDblClk(CPoint p) override;
    void OnRButtonDblClk(CPoint p) override;
    void OnRButtonDown(CPoint p) override;
    void OnRButtonUp(CPoint p) override;
    void OnMouseMove(CPoint p, CRToolTip* t) override;
    void OnLButtonUpNotMine(CPoint p) override;
    void OnCaptureChanged() override;
    void OnMouseNotOver(CRToolTip* t) override;
    void SelfDestruct() override;

    using CSprite::VisibleBitmapRect;

protected:
    RecSprite() = default;
};

// A text sprite that asks for the text pass and records it.
class RecText : public CSpriteText {
public:
    static RecText* Make(const char* name);
    std::string name;
    int PaintControl(CDibEdit& dest, CRect& rect) override;
    void PaintControlText(CDC& dc, CRect rect) override;
    void SelfDestruct() override { delete this; }

protected:
    RecText() = default;
};

struct SpriteLayout {
    const char* name;
    CDibEdit* dib;
    CPoint at;
    DWORD key;
    DWORD z;
    bool text = false;
};

class TestFrame : public CGMWFrame {
public:
    CDibEdit* background = nullptr;
    std::vector<SpriteLayout> layouts;
    int allowPress = 1;
    UINT acceleratorID = 0;
    std::vector<CSprite*> sprites; // in the order of layouts
    std::vector<UINT> commands;

    int PrepareBackGroundnRegion() override;
    int PrepareSprite() override;
    UINT GetDefaultAcceleratorID() override { return acceleratorID; }
    int LeftButtonDown(CSprite* hit) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    using CGMWFrame::m_DibEditList;
    using CGMWFrame::m_SpriteList;
};

// A 640 x 480 desktop and an application object per test.
class FrameTest : public HeadlessTest {
public:
    FrameTest() : HeadlessTest(640, 480) {}
    void SetUp() override;
    void TearDown() override;

    // Creates the frame at (x, y) and paints it.
    void Open(TestFrame& frame, int x = 100, int y = 50);
    // The mouse at (x, y) of the frame.
    void Press(const TestFrame& frame, int x, int y) { PressAt(frame.GetSafeHwnd(), x, y); }
    void Release(const TestFrame& frame, int x, int y) { ReleaseAt(frame.GetSafeHwnd(), x, y); }
    void MoveTo(const TestFrame& frame, int x, int y) { MoveMouseTo(frame.GetSafeHwnd(), x, y); }

    // The current application object, which frames register with for mouse tracking.
    std::optional<CGMWApp> app_;
};

// The picture the frame must show, worked out pixel by pixel from the sources: the
// background, then every visible sprite in z-order with its key-coloured pixels left out.
Rows Expected(const CDibEdit& background, const std::vector<SpriteLayout>& layouts);

// What a sprite sent its frame: the message, its first parameter and the sprite's address.
struct Notice {
    UINT message;
    WPARAM code;
    LPARAM sprite;
    bool operator==(const Notice&) const = default;
};

// A TestFrame that also records the sprites' notifications (0xD2A, 0xD2B) as they arrive and
// counts its paints.
class NoticeFrame : public TestFrame {
public:
    std::vector<Notice> notices;
    int paints = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A frame on a solid background for sprites a test makes itself, opened at (100, 50).
// Adopt a sprite first, then create it with `frame` as its parent: a visible one paints at
// once. The frame frees it.
class OwnSpritesTest : public FrameTest {
protected:
    void OpenOn(int w, int h, std::uint32_t color);
    template <typename T>
    T* Adopt(T* sprite) {
        frame.m_SpriteList.AppendNode(sprite);
        return sprite;
    }
    // The frame's window as the screen shows it.
    Rows Window() const;

    CDibEdit background;
    NoticeFrame frame;
};

// One bitmap area laid onto a picture at a client position (its top-left), with its
// key-coloured pixels left out (SPRITE_NO_KEY for none).
struct Layer {
    const CDibEdit* dib;
    CRect source;
    CPoint at;
    DWORD key = SPRITE_NO_KEY;
};
// What the client area `area` must show: the background there, then each layer in order,
// cut to its bitmap (a source part outside the bitmap shows what lies beneath) and to `area`.
Rows Composed(const CDibEdit& background, const CRect& area, const std::vector<Layer>& layers);

} // namespace veneer::test
