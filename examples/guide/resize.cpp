// A window that takes any size: its background is rebuilt from nine tiles of the design's,
// and the controls keep to the edges the skin aligns them with. Dragging the bottom-right
// corner of the background sizes it; dragging anywhere else on the background moves it.
#include <cstdio>

#include "veneer/veneer.h"

constexpr WORD ID_CLOSE = 1001;

// guide:begin frame
class PlayerFrame : public CGMWReSizeFrame {
public:
    unsigned short GetDesignID() override { return 100; }

    // Asked once per tile, 0 to 8, when the design is read: four 24-pixel corners (as round as
    // the skin's outline), the four edges between them and the centre, as rectangles of the
    // design background. The corners stay as they are; edges and centre repeat to fill.
    int GetTileInfo(int tile, UINT* spriteID, CRect* rect) override {
        *spriteID = 0; // a rectangle, not a sprite whose place marks the tile
        const CDibEdit* back = GetBackGroundDibOrgPtr();
        if (!back)
            return 0;
        const int w = back->GetWidth(), h = back->GetHeight(), c = 24;
        const CRect tiles[9] = {
            {0, 0, c, c},         {w - c, 0, w, c},     {w - c, h - c, w, h}, // corners:
            {0, h - c, c, h},                                                 // clockwise
            {c, 0, w - c, c},     {w - c, c, w, h - c},                       // top, right,
            {c, h - c, w - c, h}, {0, c, c, h - c},                           // bottom, left
            {c, c, w - c, h - c},                                             // centre
        };
        *rect = tiles[tile];
        return 1;
    }

protected:
    // The window has no border: the bottom-right corner of its background is its sizing grip.
    // Answering the hit test so lets the window system size the window when the corner is
    // dragged, and show the sizing cursor over it.
    LRESULT OnNcHitTest(CPoint screen) {
        CPoint at = screen;
        ScreenToClient(&at);
        CRect client;
        GetClientRect(&client);
        if (at.x >= client.right - 16 && at.y >= client.bottom - 16 && !m_SpriteList.HitTest(at))
            return HTBOTTOMRIGHT;
        return CGMWReSizeFrame::OnNcHitTest(screen);
    }
    // Anywhere else on the background, a press drags the window.
    int LeftButtonDown(CSprite* hit) override {
        if (hit)
            return 1;
        SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return 0;
    }
    void OnCloseButton() { DestroyWindow(); }
    void OnDestroy() {
        CGMWReSizeFrame::OnDestroy();
        PostQuitMessage(0);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PlayerFrame, CGMWReSizeFrame)
ON_WM_NCHITTEST()
ON_COMMAND(ID_CLOSE, OnCloseButton)
ON_WM_DESTROY()
END_MESSAGE_MAP()
// guide:end frame

class PlayerApp : public CGMWERApp {
public:
    CString skin;
    void GetResourceFilePath(CString& path) override { path = skin; }
    int VerifyResourceInfo(CVMKInfo*) override { return 1; }
};

// guide:begin main
int main(int argc, char** argv) {
    PlayerApp app;
    app.skin = argc > 1 ? argv[1] : "guide.vmk";
    PlayerFrame frame;
    CRect rect(100, 100, 100, 100);
    if (!app.InitInstance() || !app.LoadApp() ||
        !frame.Create("Player", WS_POPUP | WS_VISIBLE, rect, nullptr, 0))
        return 1;
    // Created at the design's size; any other size is asked for like any window's. The least
    // it takes is the corners side by side (GetMinimumSize).
    frame.SetWindowPos(nullptr, 0, 0, 240, 120, SWP_NOMOVE | SWP_NOZORDER);
    return app.Run();
}
// guide:end main
