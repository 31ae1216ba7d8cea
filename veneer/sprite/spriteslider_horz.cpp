// CSpriteSliderH: what is the horizontal slider's own, its making and its geometry along the
// width. The thumb's right edge stands S columns past the first body image's left edge (its
// column in the bitmap) at the minimum, and travels T further at the maximum; the thumb is
// placed there and dragged there in the same sprite-relative frame, so it follows the cursor
// exactly wherever the body image lies in its bitmap.
#include "veneer/sprite/spriteslider.h"

#include <new>

#include "veneer/sprite/internal/slidercore.h"

using Core = veneer::sprite::SliderCore<CSpriteSliderH>;
using veneer::sprite::Offset;
using veneer::sprite::Wrap;

CSpriteSliderH* CSpriteSliderH::CreateSpriteObject() {
    return new (std::nothrow) CSpriteSliderH;
}

void CSpriteSliderH::SelfDestruct() {
    delete this;
}

int CSpriteSliderH::Create(CDibEdit* dib, DWORD style, CWnd* parent, CPoint& position, WORD id,
                           CRect& body, DWORD keyColor, DWORD zOrder, CRect* thumb) {
    // Checked before anything is stored: a refused Create leaves the slider as it was.
    if (m_pDibEdit)
        return 0;
    const int width = dib ? dib->GetWidth() : 0;
    m_rcThumbBitmap =
        thumb ? *thumb
              : CRect(body.right, body.top, Wrap(std::int64_t{width} + body.left), body.bottom);
    m_nStart = Wrap(std::int64_t{m_rcThumbBitmap.right} - m_rcThumbBitmap.left);
    m_nEnd = 0;
    m_rcFirstThumb = m_rcThumbBitmap;
    m_rcFirstBody = body;
    CRect screen =
        Offset(body, std::int64_t{position.x} - body.left, std::int64_t{position.y} - body.top);
    UpdateThumbScreenPos(screen);
    CRect bitmap = body;
    return CSprite::Create(dib, style, parent, position, id, &bitmap, keyColor, zOrder);
}

void CSpriteSliderH::UpdateThumbScreenPos(CRect& screen) {
    const std::int64_t right =
        Core::LeadAtMinimum(*this) + Core::ThumbShift(*this, Core::Travel(*this, screen));
    const std::int64_t width = std::int64_t{m_rcThumbBitmap.right} - m_rcThumbBitmap.left;
    // Across the axis the thumb stands where its image stands in the bitmap.
    m_rcThumbScreen = CRect(
        Wrap(screen.left + right - width), Wrap(std::int64_t{screen.top} + m_rcThumbBitmap.top),
        Wrap(screen.left + right), Wrap(std::int64_t{screen.top} + m_rcThumbBitmap.bottom));
}

void CSpriteSliderH::CalculateThumbDragging(CPoint edge) {
    Core::Drag(*this, std::int64_t{edge.x} - m_rcScreen.left);
}

void CSpriteSliderH::CalculateThumbPage(CPoint point) {
    if (point.x >= m_rcThumbScreen.right)
        Core::Page(*this, +1, SB_PAGEDOWN);
    else if (point.x < m_rcThumbScreen.left)
        Core::Page(*this, -1, SB_PAGEUP);
}

void CSpriteSliderH::SetBitmapMovablePositions(int first, int last) {
    m_nStart =
        Wrap(std::int64_t{m_rcThumbBitmap.right} - m_rcThumbBitmap.left - m_rcBitmap.left + first);
    m_nEnd = Wrap(std::int64_t{last} - m_rcBitmap.right + 1);
    CRect screen = m_rcScreen;
    UpdateThumbScreenPos(screen);
}
