// A status line: the skin's text control 1004 shows what the user last did, the program sets
// its text as things happen. A double click on the background is told apart from a click.
#include <cstdio>
#include <string>

#include "veneer/veneer.h"

// guide:begin frame
constexpr WORD ID_CLOSE = 1001;
constexpr WORD ID_REPEAT = 1002;
constexpr WORD ID_VOLUME = 1003;
constexpr WORD ID_STATUS = 1004;

class PlayerFrame : public CGMWERFrame {
public:
    unsigned short GetDesignID() override { return 100; }

protected:
    // The skin's text control, found by its ID like any control; null when the skin has none
    // there, or something else under that ID.
    CSpriteText* Status() {
        CSprite* sprite = FindSprite(ID_STATUS);
        if (!sprite || sprite->GetSpriteType() != SPRITE_TYPE_TEXT)
            return nullptr;
        return static_cast<CSpriteText*>(sprite);
    }
    void Show(const std::string& text) {
        if (CSpriteText* status = Status())
            status->SetText(text.c_str(), 1); // 1: repaint the text's rectangle now
        std::printf("%s\n", text.c_str());
    }

    void OnRepeat() {
        auto* repeat = static_cast<CSpriteCheckButton*>(FindSprite(ID_REPEAT));
        Show(repeat->GetCheck() ? "repeat on" : "repeat off");
    }
    LRESULT OnHorzNotify(WPARAM code, LPARAM lParam) {
        auto* sprite = reinterpret_cast<CSprite*>(lParam);
        if (sprite->GetID() == ID_VOLUME && code == SB_THUMBPOSITION)
            Show("volume " + std::to_string(static_cast<CSpriteSliderH*>(sprite)->GetPos()));
        return 0;
    }
    // The second press of a double click arrives as WM_LBUTTONDBLCLK, in place of its
    // WM_LBUTTONDOWN: no control goes down for it and LeftButtonDown is not asked.
    void OnLButtonDblClk(UINT flags, CPoint point) {
        CGMWERFrame::OnLButtonDblClk(flags, point); // a slider takes it as another press
        if (!m_SpriteList.HitTest(point))
            Show("double click");
    }
    void OnCloseButton() { DestroyWindow(); }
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
ON_WM_LBUTTONDBLCLK()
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
