// The sliders' mouse table, one code for both (internal/slidercore.h): a press on the thumb
// drags it, a press on the body beside it steps a page, and the end of a drag, however it
// comes, reports SB_THUMBPOSITION and SB_ENDSCROLL.
#include "veneer/sprite/internal/slidercore.h"
#include "veneer/sprite/spriteslider.h"

// Supplies the mouse overrides of CSpriteSliderH and CSpriteSliderV by pasting one set of forwards
// for each class. An event reaches the override, which passes the slider itself as *this to the
// SliderCore made for that class, so the drag state stays in the slider's own fields and the two
// classes share none. Both button-up forwards drop the point: the core is not told where the
// button was released and must end a drag from what the slider has stored.
#define VENEER_SLIDER_MOUSE(Slider)                                                                \
    void Slider::OnLButtonDown(CPoint point, CRToolTip* toolTip) {                                 \
        veneer::sprite::SliderCore<Slider>::OnLButtonDown(*this, point, toolTip);                  \
    }                                                                                              \
    void Slider::OnLButtonDblClk(CPoint point) {                                                   \
        veneer::sprite::SliderCore<Slider>::OnLButtonDblClk(*this, point);                         \
    }                                                                                              \
    void Slider::OnMouseMove(CPoint point, CRToolTip* toolTip) {                                   \
        veneer::sprite::SliderCore<Slider>::OnMouseMove(*this, point, toolTip);                    \
    }                                                                                              \
    void Slider::OnLButtonUp(CPoint) {                                                             \
        veneer::sprite::SliderCore<Slider>::OnLButtonUp(*this);                                    \
    }                                                                                              \
    void Slider::OnLButtonUpNotMine(CPoint) {                                                      \
        veneer::sprite::SliderCore<Slider>::OnLButtonUpNotMine(*this);                             \
    }                                                                                              \
    void Slider::OnCaptureChanged() {                                                              \
        veneer::sprite::SliderCore<Slider>::OnCaptureChanged(*this);                               \
    }                                                                                              \
    void Slider::OnMouseNotOver(CRToolTip* toolTip) {                                              \
        veneer::sprite::SliderCore<Slider>::OnMouseNotOver(*this, toolTip);                        \
    }

// The expansions are ordinary non-inline member definitions, so they belong in one source file;
// repeating them elsewhere gives duplicate symbols at link time. An override that is to run
// through the core needs its declaration in both classes as well as a forward in the macro.
VENEER_SLIDER_MOUSE(CSpriteSliderH)
VENEER_SLIDER_MOUSE(CSpriteSliderV)

#undef VENEER_SLIDER_MOUSE
