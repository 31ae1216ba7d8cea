// The player window: design 100 of the skin. Its message map takes the buttons' WM_COMMAND,
// the sliders' notifications and the clock's WM_TIMER; everything it shows comes from the
// application's state.
#include <algorithm>
#include <new>

#include "player.h"
#include "veneer/platform/winsys/messages.h"
#include "veneer/platform/winsys/window.h"
#include "veneer/sprite/spriteanimation.h"
#include "veneer/sprite/spritebutton.h"

namespace player {

// Turns what the user does to the window into calls on App(), and writes the application's state
// back into the controls. Button and key commands pass through OnCommand and Dispatch to the
// mapped handlers, while slider moves arrive as sprite notifications carrying the slider itself.
// The handlers keep no playing state of their own, and ShowState copies title, time, slider
// positions and button states from App().GetState(). A slider under the user's hand is left alone
// there, so a refresh does not fight the drag.
BEGIN_MESSAGE_MAP(CPlayerWnd, CGMWERFrame)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_MOVE()
ON_WM_SIZE()
ON_MESSAGE(WM_SPRITE_HNOTIFY, OnHorzNotify)
ON_MESSAGE(WM_SPRITE_VNOTIFY, OnVertNotify)
ON_COMMAND(ID_PREVIOUS, OnPrevious)
ON_COMMAND(ID_PLAY, OnPlay)
ON_COMMAND(ID_STOP, OnStop)
ON_COMMAND(ID_NEXT, OnNext)
ON_COMMAND(ID_REPEAT, OnRepeat)
ON_COMMAND(ID_SHUFFLE, OnShuffle)
ON_COMMAND(ID_SKIN, OnSkin)
ON_COMMAND(ID_MINIMISE, OnMinimise)
ON_COMMAND(ID_CLOSE, OnClose)
ON_COMMAND(ID_VOLUME_UP, OnVolumeUp)
ON_COMMAND(ID_VOLUME_DOWN, OnVolumeDown)
ON_COMMAND(ID_TOGGLE_LIST, OnToggleList)
END_MESSAGE_MAP()

const char* ScrollCode(WPARAM code) {
    // The names serve the log lines of the two slider handlers; a code not listed here reads
    // "code".
    switch (code) {
    case SB_PAGEUP:
        return "SB_PAGEUP";
    case SB_PAGEDOWN:
        return "SB_PAGEDOWN";
    case SB_THUMBPOSITION:
        return "SB_THUMBPOSITION";
    case SB_THUMBTRACK:
        return "SB_THUMBTRACK";
    case SB_ENDSCROLL:
        return "SB_ENDSCROLL";
    default:
        return "code";
    }
}

// Skips a control that is absent and text that has not changed, so ShowState can run repeatedly
// without setting the same string again.
void SetTextOf(CSpriteText* text, const std::string& value) {
    if (!text)
        return;
    CString now;
    text->GetText(now);
    if (value != now.str())
        text->SetText(value.c_str(), 1);
}

int CPlayerWnd::OnCreate(LPCREATESTRUCT cs) {
    // Returning -1 from WM_CREATE makes window creation fail, so the clock is started only once
    // the base class has succeeded.
    if (CGMWERFrame::OnCreate(cs) == -1)
        return -1;
    SetTimer(kClockTimer, kTickMs, nullptr);
    return 0;
}

void CPlayerWnd::OnDestroy() {
    KillTimer(kClockTimer);
    App().Log("WM_DESTROY", this, "the player window closes");
    CGMWERFrame::OnDestroy();
    // The player is the main window: without it the application ends.
    PostQuitMessage(0);
}

void CPlayerWnd::CreateText(tagTEXTEDIT* record, unsigned short id) {
    // The base class goes first: the control has to exist before it can be looked up and given a
    // format.
    CGMWERFrame::CreateText(record, id);
    // The layout is the application's, whatever the skin: one line each.
    if (auto* text = Control<CSpriteText>(id)) {
        // DT_VCENTER takes effect only together with DT_SINGLELINE, and DT_NOPREFIX keeps an "&"
        // in a title from turning into an underline.
        const DWORD line = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        text->SetDrawFormat(id == ID_INFO || id == ID_ARTIST ? line | DT_RIGHT | DT_END_ELLIPSIS
                            : id == ID_TITLE                 ? line | DT_END_ELLIPSIS
                                                             : line);
    }
}

// Supplies the player's own slider class, whose Tracking() ShowState needs. The new slider joins
// m_SpriteList; when memory runs out nothing is appended and null is returned.
CSpriteSliderH* CPlayerWnd::GetSpriteSliderH(unsigned short) {
    auto* slider = new (std::nothrow) CPlayerSliderH;
    if (slider)
        m_SpriteList.AppendNode(slider);
    return slider;
}

CSpriteSliderV* CPlayerWnd::GetSpriteSliderV(unsigned short) {
    auto* slider = new (std::nothrow) CPlayerSliderV;
    if (slider)
        m_SpriteList.AppendNode(slider);
    return slider;
}

// Returns 1 when a control should handle the press, and 0 when the press became a window drag.
// Text, animations, plain sprites and empty background all count as drag area.
int CPlayerWnd::LeftButtonDown(CSprite* hit) {
    // Controls keep their presses; the rest of the window is a handle to drag it by.
    if (hit && hit->GetSpriteType() != SPRITE_TYPE_TEXT &&
        hit->GetSpriteType() != SPRITE_TYPE_ANIMATION && hit->GetSpriteType() != SPRITE_TYPE_SPRITE)
        return 1;
    // The system's own move loop needs the mouse, so capture is given up before the press is
    // passed on as one on the caption.
    ReleaseCapture();
    SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
    return 0;
}

BOOL CPlayerWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The log entry is opened before the handler runs and ended after it, so whatever the handler
    // reports through Said() falls in between.
    App().LogCommand(this, wParam);
    const BOOL handled = Dispatch(wParam, lParam);
    App().EndCommand();
    return handled;
}

BOOL CPlayerWnd::Dispatch(WPARAM wParam, LPARAM lParam) {
    // ON_COMMAND handlers take no arguments, so the notification code is stored before routing;
    // OnRepeat and OnShuffle read it to tell a key from a click.
    App().commandCode = HIWORD(wParam);
    return CGMWERFrame::OnCommand(wParam, lParam);
}

void CPlayerWnd::OnTimer(UINT_PTR id) {
    if (id != kClockTimer)
        return;
    App().Log("WM_TIMER", this, "clock", true);
    App().Tick();
}

void CPlayerWnd::OnMove(int x, int y) {
    App().Log("WM_MOVE", this, "at " + std::to_string(x) + ", " + std::to_string(y), true);
}

void CPlayerWnd::OnSize(UINT type, int cx, int cy) {
    App().Log("WM_SIZE", this,
              type == SIZE_MINIMIZED ? std::string("minimised")
                                     : std::to_string(cx) + " x " + std::to_string(cy),
              true);
}

LRESULT CPlayerWnd::OnHorzNotify(WPARAM code, LPARAM lParam) {
    auto* sprite = reinterpret_cast<CSprite*>(lParam);
    // The ID is checked before the cast, since other sprites send this message too.
    if (sprite && sprite->GetID() == ID_POSITION) {
        auto* slider = static_cast<CSpriteSliderH*>(sprite);
        const int at = slider->GetPos();
        App().Log("WM_SPRITE_HNOTIFY", this,
                  "position " + std::to_string(at) + " (" + ScrollCode(code) + ")");
        // Dragging only previews the place through Seeking(); the other codes, such as the thumb's
        // release, really seek. SB_ENDSCROLL merely closes the gesture, so it does neither.
        if (code == SB_THUMBTRACK)
            App().Seeking(at);
        else if (code != SB_ENDSCROLL)
            App().Seek(at);
    } else if (sprite && code == SPRITE_ANIMATION_END) {
        App().Log("WM_SPRITE_HNOTIFY", this, "animation at its end");
    }
    return 0;
}

LRESULT CPlayerWnd::OnVertNotify(WPARAM code, LPARAM lParam) {
    auto* sprite = reinterpret_cast<CSprite*>(lParam);
    if (sprite && sprite->GetID() == ID_VOLUME) {
        const int volume = static_cast<CSpriteSliderV*>(sprite)->GetPos();
        App().Log("WM_SPRITE_VNOTIFY", this,
                  "volume " + std::to_string(volume) + " (" + ScrollCode(code) + ")");
        // Unlike the position, the volume is applied on every code, so it follows the thumb during
        // a drag.
        App().SetVolume(volume, true);
    }
    return 0;
}

void CPlayerWnd::OnPrevious() {
    App().Previous();
}

void CPlayerWnd::OnPlay() {
    App().PlayPause();
}

void CPlayerWnd::OnStop() {
    App().Stop();
}

void CPlayerWnd::OnNext() {
    App().Next();
}

// A click has already turned the check button; a key asks for the other state.
void CPlayerWnd::OnRepeat() {
    // With repeat off, a click has already set the button, so GetCheck() gives 1 and repeat goes
    // on; negating that would undo the click. A key leaves the button alone, so the state is
    // negated instead, as it is when the button is absent.
    const bool on = App().commandCode == CN_ACCELERATOR ? !App().GetState().repeat
                    : Control<CSpriteCheckButton>(ID_REPEAT)
                        ? Control<CSpriteCheckButton>(ID_REPEAT)->GetCheck() != 0
                        : !App().GetState().repeat;
    App().SetRepeat(on);
}

void CPlayerWnd::OnShuffle() {
    const bool on = App().commandCode == CN_ACCELERATOR ? !App().GetState().shuffle
                    : Control<CSpriteCheckButton>(ID_SHUFFLE)
                        ? Control<CSpriteCheckButton>(ID_SHUFFLE)->GetCheck() != 0
                        : !App().GetState().shuffle;
    App().SetShuffle(on);
}

void CPlayerWnd::OnSkin() {
    App().SwitchSkin();
}

void CPlayerWnd::OnMinimise() {
    // The playlist, the player's own, leaves the screen with it and comes back with it.
    ShowWindow(SW_MINIMIZE);
}

void CPlayerWnd::OnClose() {
    App().CloseAll();
}

void CPlayerWnd::OnVolumeUp() {
    App().SetVolume(App().GetState().volume + 5, true);
    // The state is read again, so the text gives the volume SetVolume left, not the sum asked for.
    App().Said(std::to_string(App().GetState().volume) + "%");
}

void CPlayerWnd::OnVolumeDown() {
    App().SetVolume(App().GetState().volume - 5, true);
    App().Said(std::to_string(App().GetState().volume) + "%");
}

void CPlayerWnd::OnToggleList() {
    App().ToggleList();
}

void CPlayerWnd::Animate(bool reset) {
    if (auto* activity = Control<CSpriteAnimation>(ID_ACTIVITY)) {
        if (reset)
            activity->ResetAnimation(1);
        else
            activity->IncrementFrame(1);
    }
}

void CPlayerWnd::ShowState() {
    const CPlayerApp::State& s = App().GetState();
    // s.track must be a valid index, as it is not checked here.
    const Track& track = Tracks()[s.track];
    SetTextOf(Control<CSpriteText>(ID_TITLE), track.title);
    SetTextOf(Control<CSpriteText>(ID_ARTIST), track.artist);
    // During a seek the target time is shown in place of the playing time. Whole seconds only:
    // 75900 ms gives 75.
    SetTextOf(Control<CSpriteText>(ID_TIME), Clock(s.seeking ? s.seekSeconds : s.elapsedMs / 1000));
    // The volume takes this line until volumeShownUntil passes; then the track number returns,
    // counted from one, so index 2 of 12 reads "3/12".
    SetTextOf(Control<CSpriteText>(ID_INFO),
              s.now < s.volumeShownUntil
                  ? "volume " + std::to_string(s.volume) + "%"
                  : std::to_string(s.track + 1) + "/" + std::to_string(Tracks().size()) +
                        "  \xC2\xB7  " + Clock(track.seconds)); // a middle dot
    if (auto* position = Control<CPlayerSliderH>(ID_POSITION); position && !position->Tracking()) {
        int low = 0, high = 0;
        position->GetRange(low, high);
        // The range is updated before the position, so that the position is set against the
        // current track's length.
        if (low != 0 || high != track.seconds)
            position->SetRange(0, track.seconds, 1);
        // Compared in whole seconds, so 75400 ms and 75900 ms leave the thumb where it is.
        if (position->GetPos() != s.elapsedMs / 1000)
            position->SetPos(s.elapsedMs / 1000, 1);
    }
    if (auto* volume = Control<CPlayerSliderV>(ID_VOLUME);
        volume && !volume->Tracking() && volume->GetPos() != s.volume)
        volume->SetPos(s.volume, 1);
    // Play and pause share one button: its picture is swapped.
    if (auto* play = Control<CSpriteButton>(ID_PLAY))
        if (CDibEdit* picture = FindDibNode(s.playing ? kPauseBitmap : kPlayBitmap);
            picture && play->GetDibEditPtr() != picture)
            play->SetDibEditPtr(picture);
    // After a key press this is what brings the button into line with the state.
    if (auto* repeat = Control<CSpriteCheckButton>(ID_REPEAT))
        repeat->SetCheck(s.repeat ? 1 : 0, 1);
    if (auto* shuffle = Control<CSpriteCheckButton>(ID_SHUFFLE))
        shuffle->SetCheck(s.shuffle ? 1 : 0, 1);
}

} // namespace player
