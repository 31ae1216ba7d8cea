// CGMWFrame's paint handler. It restores and composes only the clip box, in the working
// background that stays in memory between paints, and reaches the window band by band; text
// sprites then draw their text on the window itself.
//
// A band is a run of the clip box's rows small enough that its part of the pristine
// background, of the working picture and of the window's surface stay in the processor's
// cache from the restore to the transfer: when the three pictures go past the last-level
// cache, the transfer still finds the rows it reads where the restore and the sprites left
// them. Every step works pixel by pixel and the sprites of a band compose in z-order, so the
// pixels are those of composing the whole clip box at once.
#include <algorithm>
#include <vector>

#include "veneer/platform/framework/wnddc.h"
#include "veneer/window/gmwframe.h"
#include "veneer/window/internal/paintbands.h"

void CGMWFrame::OnPaint() {
    CPaintDC dc(this);
    CRect clip;
    dc.GetClipBox(&clip);
    if (clip.IsRectEmpty())
        return;
    dc.SetBkMode(TRANSPARENT);
    CPalette* previous = nullptr;
    if (m_pDibPal) {
        previous = dc.SelectPalette(m_pDibPal, TRUE);
        dc.RealizePalette();
    }
    // The sprites the clip box shows, in z-order, found once for all the bands; each remembers
    // whether it asked for the text pass, which runs in z-order once all bands are on the
    // window, whichever band a sprite first showed in.
    struct Shown {
        CSprite* sprite;
        CRect screen;
        bool wantsText;
    };
    std::vector<Shown> shown;
    for (CSprite* s = m_SpriteList.GetFirstNode(); s; s = s->GetAfterNode()) {
        CRect screen, part;
        s->GetSpritePos(screen);
        if (s->IsVisible() && part.IntersectRect(&screen, &clip))
            shown.push_back({s, screen, false});
    }
    const int rows = veneer::window::PaintBandRows(clip.Width());
    for (int top = clip.top; top < clip.bottom;) {
        const int bottom = top + std::min(rows, clip.bottom - top);
        const CRect band(clip.left, top, clip.right, bottom);
        if (m_pDibEditBackOrg) {
            CPoint at = band.TopLeft();
            CRect source = band;
            m_DibEditBack.CombineDib(*m_pDibEditBackOrg, 0, &at, &source, 0);
        }
        for (Shown& s : shown) {
            if (s.screen.top >= bottom || s.screen.bottom <= top)
                continue;
            CRect part(std::max(s.screen.left, band.left), std::max(s.screen.top, band.top),
                       std::min(s.screen.right, band.right),
                       std::min(s.screen.bottom, band.bottom));
            if (s.sprite->PaintControl(m_DibEditBack, part))
                s.wantsText = true;
        }
        m_DibEditBack.Draw(dc, &band, &band);
        top = bottom;
    }
    for (const Shown& s : shown)
        if (s.wantsText)
            // Only text sprites ask for the pass, so the cast is theirs to make true.
            if (auto* text = dynamic_cast<CSpriteText*>(s.sprite))
                m_SpriteTextList.AppendNode(text);
    for (CSpriteText* t = m_SpriteTextList.GetFirstTextNode(); t; t = t->GetAfterTextNode()) {
        CRect screen, part;
        t->GetSpritePos(screen);
        part.IntersectRect(&screen, &clip);
        t->PaintControlText(dc, part);
    }
    m_SpriteTextList.DumpAllNode();
    if (m_pDibPal)
        dc.SelectPalette(previous, FALSE);
}
