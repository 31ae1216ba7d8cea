// CGMWFrame's paint handler. It restores and composes only the clip box, in the working
// background that stays in memory between paints, and reaches the window in one transfer;
// text sprites then draw their text on the window itself.
#include "veneer/platform/framework/wnddc.h"
#include "veneer/window/gmwframe.h"

void CGMWFrame::OnPaint() {
    CPaintDC dc(this);
    CRect clip;
    dc.GetClipBox(&clip);
    if (clip.IsRectEmpty())
        return;
    if (m_pDibEditBackOrg) {
        CPoint at = clip.TopLeft();
        CRect source = clip;
        m_DibEditBack.CombineDib(*m_pDibEditBackOrg, 0, &at, &source, 0);
    }
    dc.SetBkMode(TRANSPARENT);
    for (CSprite* s = m_SpriteList.GetFirstNode(); s; s = s->GetAfterNode()) {
        CRect screen, part;
        s->GetSpritePos(screen);
        if (!s->IsVisible() || !part.IntersectRect(&screen, &clip))
            continue;
        if (s->PaintControl(m_DibEditBack, part))
            // Only text sprites ask for the pass, so the cast is theirs to make true.
            if (auto* text = dynamic_cast<CSpriteText*>(s))
                m_SpriteTextList.AppendNode(text);
    }
    CPalette* previous = nullptr;
    if (m_pDibPal) {
        previous = dc.SelectPalette(m_pDibPal, TRUE);
        dc.RealizePalette();
    }
    m_DibEditBack.Draw(dc, &clip, &clip);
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
