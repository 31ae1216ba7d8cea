// CGMWERFrame's creators and factories, and the rebuild after a skin switch.
//
// Each creator looks up the record's bitmap, asks its factory for the sprite, takes the key
// colour from the bitmap's pixel, creates the sprite and applies the record's settings.
// Animations, sliders and text are created hidden and shown once their settings are in place.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

#include "veneer/resfile/chunktags.h"
#include "veneer/resfile/vmkdesign.h"
#include "veneer/sprite/spriteanimation.h"
#include "veneer/sprite/spritebutton.h"
#include "veneer/sprite/spriteslider.h"
#include "veneer/sprite/spritetext.h"
#include "veneer/window/gmwerapp.h"
#include "veneer/window/gmwerframe.h"

namespace {

// Null when the current application object is missing or of another class; the callers test for
// that before using it.
CGMWERApp* App() {
    return dynamic_cast<CGMWERApp*>(AfxGetApp());
}

// The four numbers are taken as left, top, right, bottom, in the order the record stores them;
// nothing is normalised here.
CRect BitmapRect(const tagSPRITEDETAIL& r) {
    return CRect(r.rcBitmap[0], r.rcBitmap[1], r.rcBitmap[2], r.rcBitmap[3]);
}

CPoint Position(const tagSPRITEDETAIL& r) {
    return CPoint(r.ptPosition[0], r.ptPosition[1]);
}

// Holds a 64-bit sum to the int range instead of letting it wrap: 2147483647 + 10 gives
// 2147483647.
int Saturated(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// A string resource, or empty when the ID is 0 or the resource is missing.
CString ResourceText(UINT id) {
    CString text;
    if (id && !text.LoadString(id))
        text.Empty();
    return text;
}

// Passes a null sprite straight through, so a factory reports exhausted memory to its creator
// without the list ever holding a null node.
template <class Sprite>
Sprite* Appended(CSpriteList& list, Sprite* sprite) {
    if (sprite)
        list.AppendNode(sprite);
    return sprite;
}

} // namespace

// A nonzero local flag selects the frame's own list, zero the application's global one. There is
// no fallback between them: a local ID that is missing gives null even when the global list has
// the same ID.
CDibEdit* CGMWERFrame::FindRecordBitmap(WORD id, BYTE local) {
    if (local)
        return m_DibEditList.FindNode(id);
    CGMWERApp* app = App();
    return app ? app->FindDibNode(id) : nullptr;
}

// Every way of having no usable key ends in SPRITE_NO_KEY: no bitmap, the record's no-key mark,
// coordinates too large, or a point the bitmap cannot give a colour for. The sprite is then still
// created, just without a key colour.
DWORD CGMWERFrame::KeyColorOf(CDibEdit* dib, const tagSPRITEDETAIL& r) {
    if (!dib || r.dwKeyX == VMK_NO_KEY_PIXEL)
        return SPRITE_NO_KEY;
    DWORD color = 0;
    // Coordinates past what a LONG holds lie outside every bitmap.
    if (r.dwKeyX > 0x7FFFFFFF || r.dwKeyY > 0x7FFFFFFF)
        return SPRITE_NO_KEY;
    // The range test above has to come first: 0x80000000 would turn negative in this cast.
    CPoint at(static_cast<LONG>(r.dwKeyX), static_cast<LONG>(r.dwKeyY));
    if (dib->GetColorFromPoint(at, &color) != DIBERR_NONE)
        return SPRITE_NO_KEY;
    return color;
}

// The bitmap is looked up before the factory is asked, because the factory already appends to the
// sprite list: a record with an unknown bitmap must leave no empty sprite there. The other
// creators that need a bitmap keep the same order.
void CGMWERFrame::CreateSprite(tagSPRITEDETAIL* r, unsigned short id) {
    CDibEdit* dib = FindRecordBitmap(r->wBitmapID, r->bLocalList);
    if (!dib)
        return;
    CSprite* s = GetSprite(id);
    if (!s)
        return;
    s->SetToolTipID(r->wToolTipID);
    CPoint at = Position(*r);
    CRect bitmap = BitmapRect(*r);
    s->Create(dib, r->dwStyle, this, at, id, &bitmap, KeyColorOf(dib, *r), r->dwZOrder);
}

void CGMWERFrame::CreateButton(tagBUTTONEDIT* record, unsigned short id) {
    const tagSPRITEDETAIL& r = record->detail;
    CDibEdit* dib = FindRecordBitmap(r.wBitmapID, r.bLocalList);
    if (!dib)
        return;
    CSpriteButton* s = GetSpriteButton(id);
    if (!s)
        return;
    s->SetToolTipID(r.wToolTipID);
    CPoint at = Position(r);
    CRect bitmap = BitmapRect(r);
    // Bit 0 of the state is the enabled flag.
    if (s->Create(dib, r.dwStyle, this, at, id, &bitmap, KeyColorOf(dib, r), r.dwZOrder))
        s->EnableSprite(r.dwState & 1, 1);
}

void CGMWERFrame::CreateCheckButton(tagBUTTONEDIT* record, unsigned short id) {
    const tagSPRITEDETAIL& r = record->detail;
    CDibEdit* dib = FindRecordBitmap(r.wBitmapID, r.bLocalList);
    if (!dib)
        return;
    CSpriteCheckButton* s = GetSpriteCheckButton(id);
    if (!s)
        return;
    s->SetToolTipID(r.wToolTipID);
    CPoint at = Position(r);
    CRect bitmap = BitmapRect(r);
    if (s->Create(dib, r.dwStyle, this, at, id, &bitmap, KeyColorOf(dib, r), r.dwZOrder)) {
        // Bit 1 is the check mark and reaches SetCheck as 0 or 2, not 1. A state of 3 is checked
        // and enabled, 2 is checked but disabled.
        s->SetCheck(static_cast<int>(r.dwState & 2), 0);
        s->EnableSprite(r.dwState & 1, 1);
    }
}

void CGMWERFrame::CreateAnimation(tagANIMATIONEDIT* record, unsigned short id) {
    const tagSPRITEDETAIL& r = record->detail;
    CDibEdit* dib = FindRecordBitmap(r.wBitmapID, r.bLocalList);
    if (!dib)
        return;
    CSpriteAnimation* s = GetSpriteAnimation(id);
    if (!s)
        return;
    s->SetToolTipID(r.wToolTipID);
    CPoint at = Position(r);
    CRect bitmap = BitmapRect(r);
    // Style 0 is passed here, so of the record's style only the visible bit has an effect, through
    // ShowSprite below.
    if (s->Create(dib, 0, this, at, id, bitmap, KeyColorOf(dib, r), r.dwZOrder)) {
        s->SetAnimationInfo(record->nFirstFrame, record->nLastFrame, record->nStartFrame,
                            record->dwEndMode, record->dwOrientation, 0);
        s->ShowSprite(static_cast<int>(r.dwStyle & SPRITE_STYLE_VISIBLE));
    }
}

namespace {

// Shared by both slider classes as a template, since it needs only members of the same names. The
// range is set before the position that is to lie in it, and showing comes last.
template <class Slider>
void SetUpSlider(Slider* s, const tagSLIDEREDIT& record) {
    // The default mark in the first bound leaves both bounds as Create set them; the second is not
    // looked at then.
    if (record.nMovableFirst != VMK_DEFAULT_BOUND)
        s->SetBitmapMovablePositions(record.nMovableFirst, record.nMovableSecond);
    s->SetRange(record.nRangeMin, record.nRangeMax, 0);
    s->SetPos(record.nPosition, 0);
    s->SetPageSize(record.nPageSize);
    s->SetLineSize(record.nLineSize);
    // Enabled only when the whole state equals 1, where buttons test bit 0 alone: a state of 3
    // enables a button but disables a slider.
    s->EnableSprite(record.detail.dwState == 1 ? 1 : 0, 0);
    s->ShowSprite(static_cast<int>(record.detail.dwStyle & SPRITE_STYLE_VISIBLE));
}

// The steps both slider creators share, once the record's bitmap is found and the factory has
// made the slider.
template <class Slider>
void MakeSlider(Slider* s, CDibEdit* dib, DWORD key, CWnd* parent, tagSLIDEREDIT& record,
                unsigned short id) {
    // The factory runs as an argument of this call, so its null result is caught here for both
    // creators.
    if (!s)
        return;
    const tagSPRITEDETAIL& r = record.detail;
    s->SetToolTipID(r.wToolTipID);
    CPoint at = Position(r);
    CRect body = BitmapRect(r);
    CRect thumb(record.rcThumb[0], record.rcThumb[1], record.rcThumb[2], record.rcThumb[3]);
    if (s->Create(dib, 0, parent, at, id, body, key, r.dwZOrder, &thumb))
        SetUpSlider(s, record);
}

} // namespace

void CGMWERFrame::CreateHorzSlider(tagSLIDEREDIT* record, unsigned short id) {
    const tagSPRITEDETAIL& r = record->detail;
    if (CDibEdit* dib = FindRecordBitmap(r.wBitmapID, r.bLocalList))
        MakeSlider(GetSpriteSliderH(id), dib, KeyColorOf(dib, r), this, *record, id);
}

void CGMWERFrame::CreateVertSlider(tagSLIDEREDIT* record, unsigned short id) {
    const tagSPRITEDETAIL& r = record->detail;
    if (CDibEdit* dib = FindRecordBitmap(r.wBitmapID, r.bLocalList))
        MakeSlider(GetSpriteSliderV(id), dib, KeyColorOf(dib, r), this, *record, id);
}

// Unlike the other creators, this one goes on when the bitmap is not found: the sprite is then
// made with a null bitmap and no key colour.
void CGMWERFrame::CreateText(tagTEXTEDIT* record, unsigned short id) {
    const tagSPRITEDETAIL& r = record->detail;
    // A text control draws its text with or without a bitmap of its own.
    CDibEdit* dib = r.wBitmapID ? FindRecordBitmap(r.wBitmapID, r.bLocalList) : nullptr;
    CSpriteText* s = GetSpriteText(id);
    if (!s)
        return;
    s->SetToolTipID(r.wToolTipID);
    CRect bitmap = BitmapRect(r);
    const CPoint at = Position(r);
    // Worked out in 64 bits and held to the int range: a record's corners and margins are
    // any values the file holds.
    const std::int64_t w = std::int64_t(r.rcBitmap[2]) - r.rcBitmap[0];
    const std::int64_t h = std::int64_t(r.rcBitmap[3]) - r.rcBitmap[1];
    // The bitmap rectangle gives the window its size even without a bitmap. Position (10, 20) with
    // a rectangle 0, 0, 100, 30 gives the window 10, 20, 110, 50. Margins are added to each edge,
    // so right and bottom insets are negative: 5, 2, -5, -2 gives the text 15, 22, 105, 48.
    CRect window(at.x, at.y, Saturated(at.x + w), Saturated(at.y + h));
    CRect text(Saturated(std::int64_t(window.left) + record->rcMargins[0]),
               Saturated(std::int64_t(window.top) + record->rcMargins[1]),
               Saturated(std::int64_t(window.right) + record->rcMargins[2]),
               Saturated(std::int64_t(window.bottom) + record->rcMargins[3]));
    const CString initial = ResourceText(record->dwTextID);
    const CString face = ResourceText(record->wFontFaceID);
    // A face ID of 0 or a missing string is passed as null, not as an empty name.
    if (s->Create(dib, 0, this, window, id, &bitmap, dib ? KeyColorOf(dib, r) : SPRITE_NO_KEY,
                  r.dwZOrder, initial, face.IsEmpty() ? nullptr : static_cast<const char*>(face),
                  record->nFontWeight, record->nFontSize, &text)) {
        // All bits set means the record names no colour, and the sprite keeps the one it has.
        if (record->dwTextColor != 0xFFFFFFFF)
            s->SetTextColor(record->dwTextColor, 0);
        if (r.dwStyle & SPRITE_STYLE_VISIBLE)
            s->ShowSprite(1);
    }
}

// The default factories ignore the ID; an override can use it to choose a class for one control.
// It must append the sprite itself, as the creators never do.
CSprite* CGMWERFrame::GetSprite(unsigned short) {
    return Appended(m_SpriteList, CSprite::CreateSpriteObject());
}
CSpriteButton* CGMWERFrame::GetSpriteButton(unsigned short) {
    return Appended(m_SpriteList, CSpriteButton::CreateSpriteObject());
}
CSpriteCheckButton* CGMWERFrame::GetSpriteCheckButton(unsigned short) {
    return Appended(m_SpriteList, CSpriteCheckButton::CreateSpriteObject());
}
CSpriteText* CGMWERFrame::GetSpriteText(unsigned short) {
    return Appended(m_SpriteList, CSpriteText::CreateSpriteObject());
}
CSpriteAnimation* CGMWERFrame::GetSpriteAnimation(unsigned short) {
    return Appended(m_SpriteList, CSpriteAnimation::CreateSpriteObject());
}
CSpriteSliderH* CGMWERFrame::GetSpriteSliderH(unsigned short) {
    return Appended(m_SpriteList, CSpriteSliderH::CreateSpriteObject());
}
CSpriteSliderV* CGMWERFrame::GetSpriteSliderV(unsigned short) {
    return Appended(m_SpriteList, CSpriteSliderV::CreateSpriteObject());
}

// Expects the application's file to stand at the design group. The design's bitmaps are refreshed
// first, then the frame, region and control chunks are read in file order, each reader starting
// where the one before stopped.
int CGMWERFrame::RefreshVmkFrame(int repaint) {
    CGMWERApp* app = App();
    CFile* file = app ? app->m_VMKFormat.GetFilePtr() : nullptr;
    if (!file)
        return 0;
    try {
        // Kept for the seek at the end, which lets the next frame find the design group again.
        m_dwDesignPos = static_cast<DWORD>(file->GetPosition());
    } catch (const CFileException&) {
        return 0;
    }
    const unsigned short id = GetDesignID();
    if (!id)
        return 0;
    int result = 0;
    try {
        DWORD count = 0;
        if (ReadDesignGroupHeader(*file, &count))
            for (DWORD i = 0; i < count && !result; ++i) {
                // A record of another design is skipped by this call, so the next turn starts at
                // the record after it.
                if (RefreshChunk(*file, id))
                    result = 1;
                // As when loading: a record cut short ends the group, so a count the file
                // cannot hold does not keep the loop reading at its end.
                else if (veneer::VmkDesignReader(*file).Left() == 0)
                    break;
            }
    } catch (const CFileException&) {
        result = 0;
    }
    // Without a window only the bitmaps are refreshed, and the result is still 1.
    if (result && ::IsWindow(m_hWnd)) {
        ReadFrameChunk(*file);
        if (m_pDibEditBackOrg && m_pDibEditBackOrg != &m_DibEditBlank)
            m_DibEditBack.CopyDib(*m_pDibEditBackOrg);
        else
            UseBlankBackground();
        // The palette is made from the background, so it can only be rebuilt after the new one is
        // in place. If that fails the pointer stays null.
        delete m_pDibPal;
        m_pDibPal = new (std::nothrow) CDibPal;
        if (m_pDibPal && !m_pDibPal->Create(m_DibEditBack)) {
            delete m_pDibPal;
            m_pDibPal = nullptr;
        }
        // A region given to the window belongs to the system, so it is taken off the window, not
        // deleted. ReleaseOwnRegion reads the same flag: it deletes only a region never applied,
        // then clears handle and flag for the next outline.
        if (m_hRgn) {
            if (m_bRegionApplied)
                SetWindowRgn(nullptr, FALSE);
            ReleaseOwnRegion();
        }
        ReadRegionChunk(*file);
        // The tooltip may be showing for a control about to go.
        if (m_pToolTip)
            m_pToolTip->Hide();
        // The old sprites go before the new records are read, since each creator appends to this
        // same list.
        m_SpriteList.DeleteAllNode(0);
        ReadControlChunk(*file);
        // Sprites were appended in record order; this puts them in their z-order.
        m_SpriteList.SortZOrder();
        if (repaint) {
            if (!m_DibEditBack.IsEmpty())
                SetWindowPos(nullptr, 0, 0, m_DibEditBack.GetWidth(), m_DibEditBack.GetHeight(),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            // From a successful call on the system owns the region, and the flag keeps the frame
            // from deleting it. With repaint 0 the new outline stays unapplied and the frame's
            // own.
            if (m_hRgn && SetWindowRgn(m_hRgn, TRUE))
                m_bRegionApplied = TRUE;
            InvalidateRect(nullptr, FALSE);
            UpdateWindow();
        }
    }
    // Reached whether or not the design was found, because the search has moved the position all
    // frames share.
    try {
        file->Seek(m_dwDesignPos, CFile::begin);
    } catch (const CFileException&) {
    }
    return result;
}
