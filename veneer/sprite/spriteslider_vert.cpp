// CSpriteSliderV: where the vertical slider differs, its making and its geometry along the
// height. The maximum is at the top: at the minimum the thumb's top edge stands S rows from the
// first body image's bottom edge (its row in the bitmap; S is negative, so above it), and T
// rows higher at the maximum; placed and dragged in the same sprite-relative frame.
#include <new>

#include "veneer/sprite/internal/slidercore.h"
#include "veneer/sprite/spriteslider.h"

using Core = veneer::sprite::SliderCore<CSpriteSliderV>;
using veneer::sprite::Offset;
using veneer::sprite::Wrap;

CSpriteSliderV* CSpriteSliderV::CreateSpriteObject() {
    return new (std::nothrow) CSpriteSliderV;
}

void CSpriteSliderV::SelfDestruct() {
    delete this;
}

int CSpriteSliderV::Create(CDibEdit* dib, DWORD style, CWnd* parent, CPoint& position, WORD id,
                           CRect& body, DWORD keyColor, DWORD zOrder, CRect* thumb) {
    if (m_pDibEdit)
        return 0;
    const int height = dib ? dib->GetHeight() : 0;
    m_rcThumbBitmap =
        thumb ? *thumb
              : CRect(body.left, body.bottom, body.right, Wrap(std::int64_t{height} + body.top));
    m_nStart = Wrap(std::int64_t{m_rcThumbBitmap.top} - m_rcThumbBitmap.bottom);
    m_nEnd = 0;
    m_rcFirstThumb = m_rcThumbBitmap;
    m_rcFirstBody = body;
    CRect screen =
        Offset(body, std::int64_t{position.x} - body.left, std::int64_t{position.y} - body.top);
    UpdateThumbScreenPos(screen);
    CRect bitmap = body;
    return CSprite::Create(dib, style, parent, position, id, &bitmap, keyColor, zOrder);
}

void CSpriteSliderV::UpdateThumbScreenPos(CRect& screen) {
    const std::int64_t top =
        Core::LeadAtMinimum(*this) - Core::ThumbShift(*this, Core::Travel(*this, screen));
    const std::int64_t height = std::int64_t{m_rcThumbBitmap.bottom} - m_rcThumbBitmap.top;
    m_rcThumbScreen = CRect(
        Wrap(std::int64_t{screen.left} + m_rcThumbBitmap.left), Wrap(screen.top + top),
        Wrap(std::int64_t{screen.left} + m_rcThumbBitmap.right), Wrap(screen.top + top + height));
}

void CSpriteSliderV::CalculateThumbDragging(CPoint edge) {
    Core::Drag(*this, std::int64_t{edge.y} - m_rcScreen.top);
}

void CSpriteSliderV::CalculateThumbPage(CPoint point) {
    if (point.y < m_rcThumbScreen.top)
        Core::Page(*this, +1, SB_PAGEUP);
    else if (point.y >= m_rcThumbScreen.bottom)
        Core::Page(*this, -1, SB_PAGEDOWN);
}

void CSpriteSliderV::SetBitmapMovablePositions(int first, int last) {
    m_nEnd = Wrap(std::int64_t{first} - m_rcBitmap.top);
    m_nStart = Wrap(std::int64_t{m_rcThumbBitmap.top} - m_rcThumbBitmap.bottom - m_rcBitmap.bottom +
                    last + 1);
    CRect screen = m_rcScreen;
    UpdateThumbScreenPos(screen);
}
