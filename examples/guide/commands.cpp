// A player's controls: the close button and the repeat check button send commands, the volume
// slider sends notifications as it moves. The program prints what it is told.
#include <cstdio>

#include "veneer/veneer.h"

// guide:begin frame
// The control IDs the skin's designer gave the controls (examples/guide/skin/skin.toml).
constexpr WORD ID_CLOSE = 1001;
constexpr WORD ID_REPEAT = 1002;
constexpr WORD ID_VOLUME = 1003;

class PlayerFrame : public CGMWERFrame {
public:
    unsigned short GetDesignID() override { return 100; }

protected:
    void OnCloseButton() { DestroyWindow(); }
    // A check button has changed its state by the time its command arrives.
    void OnRepeat() {
        auto* repeat = static_cast<CSpriteCheckButton*>(FindSprite(ID_REPEAT));
        std::printf("repeat %s\n", repeat->GetCheck() ? "on" : "off");
    }
    // Sent (not posted) by a horizontal slider for every change, with its new position already
    // stored; an animation that reached its end sends the same message, with code 8.
    LRESULT OnHorzNotify(WPARAM code, LPARAM lParam) {
        auto* sprite = reinterpret_cast<CSprite*>(lParam);
        if (sprite->GetSpriteType() != SPRITE_TYPE_SLIDERH || sprite->GetID() != ID_VOLUME)
            return 0;
        auto* volume = static_cast<CSpriteSliderH*>(sprite);
        switch (code) {
        case SB_THUMBTRACK: // the thumb is being dragged
            std::printf("volume %d, dragging\n", volume->GetPos());
            break;
        case SB_THUMBPOSITION: // the drag ended here
        case SB_PAGEUP:        // a click on the track, left of the thumb
        case SB_PAGEDOWN:      // ... right of it
            std::printf("volume %d\n", volume->GetPos());
            break;
        case SB_ENDSCROLL: // after each of the last three
            break;
        }
        return 0;
    }
    void OnDestroy() {
        CGMWERFrame::OnDestroy();
        PostQuitMessage(0);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PlayerFrame, CGMWERFrame)
ON_COMMAND(ID_CLOSE, OnCloseButton)
ON_COMMAND(ID_REPEAT, OnRepeat)
ON_MESSAGE(WM_SPRITE_HNOTIFY, OnHorzNotify)
ON_WM_DESTROY()
END_MESSAGE_MAP()
// guide:end frame

class PlayerApp : public CGMWERApp {
public:
    CString skin;
    void GetResourceFilePath(CString& path) override { path = skin; }
    int VerifyResourceInfo(CVMKInfo*) override { return 1; }
};

int main(int argc, char** argv) {
    PlayerApp app;
    app.skin = argc > 1 ? argv[1] : "guide.vmk";
    PlayerFrame frame;
    CRect rect(100, 100, 100, 100);
    if (!app.InitInstance() || !app.LoadApp() ||
        !frame.Create("Player", WS_POPUP | WS_VISIBLE, rect, nullptr, 0))
        return 1;
    return app.Run();
}
