// The operations both sliders run as one code: range and position, hit testing, painting,
// the strips, enabling and moving (internal/slidercore.h). Each class forwards to it.
#include "veneer/sprite/internal/slidercore.h"
#include "veneer/sprite/spriteslider.h"

// Defines the members of the two sliders that do not depend on the axis, each a plain call into
// the SliderCore of the same class with the arguments and any result passed through unchanged. The
// core works on the slider it is handed, and reaches the protected members because each class
// names its own core as a friend. Creation, thumb placement, and the drag and page steps are not
// here, since their arithmetic differs between width and height; each class writes those for
// itself.
#define VENEER_SLIDER_FORWARDS(Slider)                                                             \
    void Slider::SetRange(int minimum, int maximum, int repaint) {                                 \
        veneer::sprite::SliderCore<Slider>::SetRange(*this, minimum, maximum, repaint);            \
    }                                                                                              \
    void Slider::SetPos(int position, int repaint) {                                               \
        veneer::sprite::SliderCore<Slider>::SetPos(*this, position, repaint);                      \
    }                                                                                              \
    int Slider::IsHitThumb(CPoint point) {                                                         \
        return veneer::sprite::SliderCore<Slider>::IsHitThumb(*this, point);                       \
    }                                                                                              \
    int Slider::IsHit(CPoint point) {                                                              \
        return veneer::sprite::SliderCore<Slider>::IsHit(*this, point);                            \
    }                                                                                              \
    int Slider::PaintControl(CDibEdit& dest, CRect& paintRect) {                                   \
        return veneer::sprite::SliderCore<Slider>::PaintControl(*this, dest, paintRect);           \
    }                                                                                              \
    void Slider::DoThumbStateChange(int image, int repaint) {                                      \
        veneer::sprite::SliderCore<Slider>::DoThumbStateChange(*this, image, repaint);             \
    }                                                                                              \
    void Slider::DoBodyStateChange(int image, int repaint) {                                       \
        veneer::sprite::SliderCore<Slider>::DoBodyStateChange(*this, image, repaint);              \
    }                                                                                              \
    void Slider::EnableSprite(int enable, int repaint) {                                           \
        veneer::sprite::SliderCore<Slider>::EnableSprite(*this, enable, repaint);                  \
    }                                                                                              \
    void Slider::SetSpritePosition(DWORD zOrder, int x, int y, int cx, int cy, DWORD flags) {      \
        veneer::sprite::SliderCore<Slider>::SetSpritePosition(*this, zOrder, x, y, cx, cy, flags); \
    }

// The argument serves both as the class being defined and as the template argument, so a slider
// cannot end up wired to the other one's core. A changed signature has to be changed in both class
// declarations, in the macro and in the core together; a mismatch with a declaration stops the
// build here.
VENEER_SLIDER_FORWARDS(CSpriteSliderH)
VENEER_SLIDER_FORWARDS(CSpriteSliderV)

#undef VENEER_SLIDER_FORWARDS
