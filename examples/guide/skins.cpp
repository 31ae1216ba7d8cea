// Switching skins while running: F2 moves on to the next skin file named on the command line;
// the window rebuilds itself from the same design of the new file.
#include <cstdio>
#include <vector>

#include "veneer/veneer.h"

constexpr WORD ID_CLOSE = 1001;
constexpr WORD ID_VOLUME = 1003;
constexpr WORD ID_NEXT_SKIN = 2201;
constexpr UINT IDR_KEYS = 1;

// guide:begin app
class PlayerApp : public CGMWERApp {
public:
    std::vector<CString> skins;
    std::size_t current = 0;

    void GetResourceFilePath(CString& path) override { path = skins[current]; }
    int VerifyResourceInfo(CVMKInfo*) override { return 1; }

    // Makes the next skin current; false (and the current one kept) when it cannot be used.
    bool NextSkin() {
        const std::size_t before = current;
        current = (current + 1) % skins.size();
        if (RefreshApp())
            return true;
        current = before;
        return false;
    }
};
// guide:end app

// guide:begin frame
class PlayerFrame : public CGMWERFrame {
public:
    unsigned short GetDesignID() override { return 100; }
    UINT GetDefaultAcceleratorID() override { return IDR_KEYS; }

protected:
    void OnNextSkin() {
        auto* app = static_cast<PlayerApp*>(AfxGetApp());
        const CString next = app->skins[(app->current + 1) % app->skins.size()];
        const int volume = Volume()->GetPos();
        if (!app->NextSkin()) {
            std::printf("%s: cannot switch to it\n", next.GetString());
            return;
        }
        // The application has the new file open; the frame reads its design again from it:
        // pictures, outline and controls, resized to the new background and repainted.
        if (!RefreshVmkFrame(1)) {
            std::printf("%s: no design %u in it\n", next.GetString(), GetDesignID());
            return;
        }
        // The new controls start as the new skin sets them: the program puts its state back.
        Volume()->SetPos(volume, 1);
        std::printf("%s: %s, volume %d\n", next.GetString(), app->m_VMKInfo.GetDesignerDesc(),
                    Volume()->GetPos());
    }
    CSpriteSliderH* Volume() { return static_cast<CSpriteSliderH*>(FindSprite(ID_VOLUME)); }
    void OnCloseButton() { DestroyWindow(); }
    void OnDestroy() {
        CGMWERFrame::OnDestroy();
        PostQuitMessage(0);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PlayerFrame, CGMWERFrame)
ON_COMMAND(ID_NEXT_SKIN, OnNextSkin)
ON_COMMAND(ID_CLOSE, OnCloseButton)
ON_WM_DESTROY()
END_MESSAGE_MAP()
// guide:end frame

int main(int argc, char** argv) {
    PlayerApp app;
    for (int i = 1; i < argc; ++i)
        app.skins.emplace_back(argv[i]);
    if (app.skins.empty())
        app.skins = {"guide.vmk", "second.vmk"};
    const ACCEL keys[] = {{FVIRTKEY, VK_F2, ID_NEXT_SKIN}, {FVIRTKEY, VK_ESCAPE, ID_CLOSE}};
    veneer::AddAcceleratorTable(AfxGetResourceHandle(), IDR_KEYS, keys);
    PlayerFrame frame;
    CRect rect(100, 100, 100, 100);
    if (!app.InitInstance() || !app.LoadApp() ||
        !frame.Create("Player", WS_POPUP | WS_VISIBLE, rect, nullptr, 0))
        return 1;
    return app.Run();
}
