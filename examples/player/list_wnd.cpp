// The playlist: design 200 of the skin, a resizable window. The library rebuilds its
// background from nine tiles at every size and keeps the close button, the scroll slider, the
// grip and the row lengths at the edges the skin aligns them to; the window itself shows as
// many rows as its height holds and stretches their titles across its width.
#include <algorithm>
#include <new>

#include "player.h"
#include "veneer/platform/winsys/messages.h"
#include "veneer/platform/winsys/sizing.h"
#include "veneer/platform/winsys/window.h"

namespace player {
namespace {

// The tiles' corners: left and right widths, top and bottom heights.
constexpr int kLeft = 12, kRight = 28, kTop = 32, kBottom = 24;
// Edge and centre tiles: a slice as wide as this, and two rows high, so the rows' stripes
// repeat.
constexpr int kSlice = 16;
// Where the rows start, and how much of the width the lengths and the gutter take.
constexpr int kRowLeft = 16, kRowRight = 74;
constexpr int kMinWidth = 200, kMinHeight = kTop + kBottom + 7 * kRowHeight;

bool IsRow(WORD id, WORD first) {
    return id >= first && id < first + kRows;
}

} // namespace

BEGIN_MESSAGE_MAP(CListWnd, CGMWReSizeFrame)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_MESSAGE(WM_GETMINMAXINFO, OnMinMax)
ON_MESSAGE(WM_SPRITE_VNOTIFY, OnVertNotify)
ON_COMMAND(ID_LIST_CLOSE, OnHide)
END_MESSAGE_MAP()

int CListWnd::GetTileInfo(int tile, UINT* spriteID, CRect* rect) {
    *spriteID = 0;
    const CDibEdit* back = GetBackGroundDibOrgPtr();
    if (!back)
        return 0;
    const int w = back->GetWidth(), h = back->GetHeight();
    const int r = w - kRight, b = h - kBottom;
    // The corners top-left, top-right, bottom-right and bottom-left; the top, right, bottom
    // and left edges; the centre.
    const CRect tiles[9] = {
        CRect(0, 0, kLeft, kTop),
        CRect(r, 0, w, kTop),
        CRect(r, b, w, h),
        CRect(0, b, kLeft, h),
        CRect(kLeft, 0, kLeft + kSlice, kTop),
        CRect(r, kTop, w, kTop + 2 * kRowHeight),
        CRect(kLeft, b, kLeft + kSlice, h),
        CRect(0, kTop, kLeft, kTop + 2 * kRowHeight),
        CRect(kLeft, kTop, kLeft + kSlice, kTop + 2 * kRowHeight),
    };
    *rect = tiles[tile];
    return 1;
}

void CListWnd::CreateText(tagTEXTEDIT* record, unsigned short id) {
    CGMWReSizeFrame::CreateText(record, id);
    // The skin's colours for the rows, kept as the skin gives them: the rows' own change.
    if (id == ID_ROW_TITLE)
        rowColor_ = record->dwTextColor;
    if (id == ID_ROW_LENGTH)
        lengthColor_ = record->dwTextColor;
    if (id == ID_LIST_HIGHLIGHT)
        highlight_ = record->dwTextColor;
    if (auto* text = Control<CSpriteText>(id)) {
        const DWORD line = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        text->SetDrawFormat(IsRow(id, ID_ROW_LENGTH) ? line | DT_RIGHT : line | DT_END_ELLIPSIS);
    }
}

CSpriteSliderV* CListWnd::GetSpriteSliderV(unsigned short) {
    auto* slider = new (std::nothrow) CPlayerSliderV;
    if (slider)
        m_SpriteList.AppendNode(slider);
    return slider;
}

int CListWnd::LeftButtonDown(CSprite* hit) {
    const WORD id = hit ? hit->GetID() : 0;
    if (id == ID_LIST_GRIP) {
        // The library gives the window no sizing border; the grip starts the size loop.
        ReleaseCapture();
        SendMessage(WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, 0);
        return 0;
    }
    if (IsRow(id, ID_ROW_TITLE) || IsRow(id, ID_ROW_LENGTH)) {
        const int track =
            first_ + (IsRow(id, ID_ROW_TITLE) ? id - ID_ROW_TITLE : id - ID_ROW_LENGTH);
        if (track < static_cast<int>(Tracks().size())) {
            App().Log("WM_LBUTTONDOWN", this,
                      "row " + std::to_string(track + 1) + ": " + Tracks()[track].title);
            App().PlayTrack(track);
        }
        return 0;
    }
    if (hit && hit->GetSpriteType() != SPRITE_TYPE_TEXT)
        return 1;
    ReleaseCapture();
    SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
    return 0;
}

BOOL CListWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    App().LogCommand(this, wParam);
    App().commandCode = HIWORD(wParam);
    BOOL handled = CGMWReSizeFrame::OnCommand(wParam, lParam);
    // The keyboard's commands are the player's, whichever window has the focus.
    CPlayerWnd* player = App().Player();
    if (!handled && player && ::IsWindow(player->GetSafeHwnd()))
        handled = player->Dispatch(wParam, lParam);
    App().EndCommand();
    return handled;
}

void CListWnd::OnDestroy() {
    App().Log("WM_DESTROY", this, "the playlist closes");
    CGMWReSizeFrame::OnDestroy();
}

void CListWnd::OnHide() {
    App().ToggleList();
}

void CListWnd::OnSize(UINT type, int cx, int cy) {
    CGMWReSizeFrame::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED)
        return;
    App().Log("WM_SIZE", this, std::to_string(cx) + " x " + std::to_string(cy), true);
    LayRows(cx, cy);
    ShowState();
}

LRESULT CListWnd::OnMinMax(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CGMWReSizeFrame::OnGetMinMaxInfo(wParam, lParam);
    if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam)) {
        // At least seven rows and the title bar; at most every row.
        info->ptMinTrackSize.x = std::max<LONG>(info->ptMinTrackSize.x, kMinWidth);
        info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, kMinHeight);
        info->ptMaxTrackSize.y =
            std::max<LONG>(info->ptMinTrackSize.y, kTop + kBottom + kRows * kRowHeight);
    }
    return result;
}

LRESULT CListWnd::OnVertNotify(WPARAM code, LPARAM lParam) {
    auto* sprite = reinterpret_cast<CSprite*>(lParam);
    if (!sprite || sprite->GetID() != ID_LIST_SCROLL)
        return 0;
    // The vertical slider's maximum is at its top, where the list starts.
    auto* slider = static_cast<CSpriteSliderV*>(sprite);
    int low = 0, high = 0;
    slider->GetRange(low, high);
    first_ = std::clamp(high - slider->GetPos(), 0, std::max(0, high));
    App().Log("WM_SPRITE_VNOTIFY", this,
              "scroll to row " + std::to_string(first_ + 1) + " (" + ScrollCode(code) + ")");
    ShowState();
    return 0;
}

void CListWnd::LayRows(int cx, int cy) {
    // As many rows as the skin has, the window holds and there are tracks for.
    int rows = 0;
    while (rows < kRows && Control<CSpriteText>(static_cast<WORD>(ID_ROW_TITLE + rows)))
        ++rows;
    const int tracks = static_cast<int>(Tracks().size());
    visible_ = std::clamp((cy - kTop - kBottom) / kRowHeight, 0, std::min(rows, tracks));
    for (int k = 0; k < kRows; ++k) {
        const bool shown = k < visible_;
        if (auto* title = Control<CSpriteText>(static_cast<WORD>(ID_ROW_TITLE + k))) {
            title->SetSpritePosition(0, kRowLeft, kTop + k * kRowHeight,
                                     std::max(0, cx - kRowLeft - kRowRight), kRowHeight,
                                     SWP_NOZORDER | SWP_NOREDRAW);
            title->ShowSprite(shown);
        }
        if (auto* length = Control<CSpriteText>(static_cast<WORD>(ID_ROW_LENGTH + k)))
            length->ShowSprite(shown);
    }
    const int hidden = tracks - visible_;
    first_ = std::clamp(first_, 0, std::max(0, hidden));
    // Nothing to scroll when every track shows: the slider goes.
    if (auto* scroll = Control<CPlayerSliderV>(ID_LIST_SCROLL)) {
        scroll->SetRange(0, std::max(0, hidden), 0);
        scroll->SetPos(std::max(0, hidden) - first_, 0);
        scroll->ShowSprite(hidden > 0);
        scroll->UpdateSprite(0);
    }
}

void CListWnd::ShowState() {
    const CPlayerApp::State& s = App().GetState();
    const std::vector<Track>& tracks = Tracks();
    SetTextOf(Control<CSpriteText>(ID_LIST_TITLE), "PLAYLIST");
    int total = 0;
    for (const Track& t : tracks)
        total += t.seconds;
    SetTextOf(Control<CSpriteText>(ID_LIST_FOOTER),
              std::to_string(tracks.size()) + " tracks  \xC2\xB7  " + Clock(total));
    for (int k = 0; k < visible_; ++k) {
        const int t = first_ + k;
        auto* title = Control<CSpriteText>(static_cast<WORD>(ID_ROW_TITLE + k));
        auto* length = Control<CSpriteText>(static_cast<WORD>(ID_ROW_LENGTH + k));
        if (t >= static_cast<int>(tracks.size()) || !title)
            continue;
        const bool current = t == s.track;
        // Numbers below 10 get a figure space, as wide as a digit, so the titles line up.
        const std::string number = (t + 1 < 10 ? "\xE2\x80\x87" : "") + std::to_string(t + 1);
        SetTextOf(title, number + ".  " + tracks[t].title);
        // The current track: the skin's highlight, and a triangle while it plays.
        SetTextOf(length,
                  (current && s.playing ? "\xE2\x96\xB6  " : "") + Clock(tracks[t].seconds));
        const bool lit = current && highlight_ != SPRITE_TEXT_DEVICE_COLOR;
        if (title->GetTextColor() != (lit ? highlight_ : rowColor_))
            title->SetTextColor(lit ? highlight_ : rowColor_, 1);
        if (length && length->GetTextColor() != (lit ? highlight_ : lengthColor_))
            length->SetTextColor(lit ? highlight_ : lengthColor_, 1);
    }
}

} // namespace player
