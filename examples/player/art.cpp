// veneer-demo-art OUTDIR SKIN: draws every bitmap of one of the player's skins ("midnight" or
// "copper") and writes them as 24-bit BMP files into OUTDIR, where skin.toml expects them.
//
// Every picture is drawn here, with the library's own bitmaps and operations: shapes filled by
// their exact coverage, gradients, bevels, the glyphs of the buttons, text through the font
// engine, strips joined with JoinHorz and JoinVert, disabled images blended with
// AlphaBlendDirect. The places and sizes below are the ones skins/<name>/skin.toml gives its
// controls: a control drawn here over a crop of the background where it stands keeps smooth
// edges against that background, and the key colour (magenta) leaves out the rest.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "art_canvas.h"

namespace {

using namespace art;

constexpr float kPi = 3.14159265f;

// ---- Where things are: the numbers of skin.toml.

// The player window (design 100).
constexpr int kMainW = 372, kMainH = 140;
// Midnight: the disc pod on the left, the body on the right.
constexpr float kPodX = 68, kPodY = 70, kPodR = 68;
constexpr int kBodyL = 60, kBodyT = 8, kBodyR = 372, kBodyB = 132;
// The activity animation: the disc (midnight), the level meter (copper).
constexpr int kDiscX = 16, kDiscY = 18, kDiscSize = 104, kDiscFrames = 12;
constexpr int kMeterX = 20, kMeterY = 32, kMeterW = 100, kMeterH = 76, kMeterFrames = 12;
constexpr int kMeterBars = 10, kMeterSegments = 19;
// The display, with the title, time and info texts inside it.
constexpr int kDispL = 144, kDispT = 31, kDispR = 330, kDispB = 77;
// Caption buttons, 14 x 14: skin, minimise, close.
constexpr int kCapSize = 14, kCapY = 13;
constexpr int kCapX[3] = {306, 324, 342};
// Transport buttons, 28 x 22: previous, play/pause, stop, next.
constexpr int kBtnW = 28, kBtnH = 22, kBtnY = 101;
constexpr int kBtnX[4] = {144, 176, 208, 240};
// Check buttons, 30 x 16: repeat, shuffle.
constexpr int kTogW = 30, kTogH = 16, kTogY = 104;
constexpr int kTogX[2] = {274, 307};
// The position slider (body 186 x 14, thumb 16 x 14) and the volume slider (14 x 68, 14 x 12).
constexpr int kPosX = 144, kPosY = 83, kPosW = 186, kPosH = 14, kPosThumbW = 16;
constexpr int kVolX = 342, kVolY = 32, kVolW = 14, kVolH = 68, kVolThumbH = 12;

// The list window (design 200): a title bar, a list of rows, a scroll slider in the right
// gutter and a grip in the bottom-right corner. Its background is cut into tiles 12 (left),
// 28 (right), 32 (top) and 24 (bottom) pixels from its edges; everything between repeats.
constexpr int kListW = 260, kListH = 248;
constexpr int kListTop = 32, kListBottom = 24, kListLeft = 12, kListRight = 28;
constexpr int kRowH = 16;
constexpr int kListCloseY = 6;
constexpr int kScrollX = kListW - 22, kScrollY = 74, kScrollW = 14, kScrollH = 108;
constexpr int kScrollThumbH = 24;
constexpr int kGripX = kListW - 16, kGripY = kListH - 16, kGripSize = 12;
// The main window's caption buttons stand 7 pixels lower than the list's close button: the
// list's title bar is the main body's paint moved up by that much, so the shared caption
// bitmap blends into both.
constexpr float kTitleBarShift = float(kCapY - kListCloseY);

// ---- The two looks.

struct Look {
    bool copper = false;
    // The body's paint by height (main window coordinates), with its sheen folded in.
    std::function<Color(float y)> body;
    Color edge, edgeLight;
    // The display.
    std::vector<Stop> display;
    Color displayShadow, displayLight, label, labelShadow;
    // Buttons: fills by state, border, glyphs, the light of a hovered control.
    std::vector<Stop> button, buttonOver, buttonDown;
    Color border, borderOver, glyph, glyphOver, glyphDown, accent, danger, disabled;
    // Sliders.
    Color groove, grooveLight;
    std::vector<Stop> thumb, thumbOver, thumbDrag;
    // Check buttons.
    std::vector<Stop> toggle;
    Color ledOff, ledOn;
    // The list.
    Color listA, listB, listEdge, gutter;
};

Look Midnight() {
    Look k;
    const std::vector<Stop> body = {
        {0.f, Hex(0x2A4166)}, {0.12f, Hex(0x1C2F4D)}, {0.55f, Hex(0x111E35)}, {1.f, Hex(0x0A1324)}};
    k.body = [body](float y) {
        const float t = (y - kBodyT) / float(kBodyB - kBodyT);
        Color c = Sample(body, t);
        // A glassy sheen over the upper half.
        if (t < 0.5f)
            c = Lighter(c, 0.05f * (1 - t / 0.5f));
        return c;
    };
    k.edge = Hex(0x03060C);
    k.edgeLight = Hex(0x6F9AD0);
    k.display = {{0.f, Hex(0x04131D)}, {1.f, Hex(0x082A36)}};
    k.displayShadow = Hex(0x02050A);
    k.displayLight = Hex(0x3D5E86);
    k.label = Hex(0x86AEDC);
    k.labelShadow = Hex(0x050A14);
    k.button = {{0.f, Hex(0x2E4870)}, {1.f, Hex(0x152540)}};
    k.buttonOver = {{0.f, Hex(0x3A5D8E)}, {1.f, Hex(0x1C3458)}};
    k.buttonDown = {{0.f, Hex(0x0D1829)}, {1.f, Hex(0x1D3253)}};
    k.border = Hex(0x040912);
    k.borderOver = Hex(0x3CCBFF);
    k.glyph = Hex(0xBFE6FF);
    k.glyphOver = Hex(0xFFFFFF);
    k.glyphDown = Hex(0x5FDBFF);
    k.accent = Hex(0x3CD2FF);
    k.danger = Hex(0xE0475E);
    k.disabled = Hex(0x2A3340);
    k.groove = Hex(0x02070D);
    k.grooveLight = Hex(0x4B6E98);
    k.thumb = {{0.f, Hex(0xEAF6FF)}, {1.f, Hex(0x7FA4C4)}};
    k.thumbOver = {{0.f, Hex(0xFFFFFF)}, {1.f, Hex(0x9CC4E4)}};
    k.thumbDrag = {{0.f, Hex(0xA8EEFF)}, {1.f, Hex(0x2AA6D8)}};
    k.toggle = {{0.f, Hex(0x233A5C)}, {1.f, Hex(0x111F36)}};
    k.ledOff = Hex(0x152A44);
    k.ledOn = Hex(0x4FE0FF);
    k.listA = Hex(0x0A1526);
    k.listB = Hex(0x0D1B30);
    k.listEdge = Hex(0x02060C);
    k.gutter = Hex(0x0C1729);
    return k;
}

Look Copper() {
    Look k;
    k.copper = true;
    const std::vector<Stop> body = {
        {0.f, Hex(0xFBF5EA)}, {0.5f, Hex(0xF0E5D2)}, {1.f, Hex(0xE2D0B4)}};
    k.body = [body](float y) {
        Color c = Sample(body, y / float(kMainH));
        // Brushed: fine streaks across, the same along every row.
        const float streak = std::sin(y * 2.7f) * 0.5f + std::sin(y * 7.1f + 1.3f) * 0.5f;
        return Darker(c, 0.012f * (streak + 1));
    };
    k.edge = Hex(0x5A2A0E);
    k.edgeLight = Hex(0xFFF9EE);
    k.display = {{0.f, Hex(0x2A170C)}, {1.f, Hex(0x422816)}};
    k.displayShadow = Hex(0x8A5A34);
    k.displayLight = Hex(0xFFFFFF);
    k.label = Hex(0x9A5526);
    k.labelShadow = Hex(0xFFFDF6);
    k.button = {{0.f, Hex(0xF7CDA2)}, {0.55f, Hex(0xCB7F45)}, {1.f, Hex(0xA0562A)}};
    k.buttonOver = {{0.f, Hex(0xFFE1C2)}, {0.55f, Hex(0xDB9356)}, {1.f, Hex(0xB46532)}};
    k.buttonDown = {{0.f, Hex(0x94491F)}, {1.f, Hex(0xD08B56)}};
    k.border = Hex(0x6A3311);
    k.borderOver = Hex(0xFF9A3C);
    k.glyph = Hex(0x3C1C08);
    k.glyphOver = Hex(0x2A1003);
    k.glyphDown = Hex(0xFFE7CC);
    k.accent = Hex(0xFF9A3C);
    k.danger = Hex(0xC7412C);
    k.disabled = Hex(0xBDB2A2);
    k.groove = Hex(0x2E1A0D);
    k.grooveLight = Hex(0xFFFFFF);
    k.thumb = {{0.f, Hex(0xFBD7B2)}, {0.6f, Hex(0xC97B42)}, {1.f, Hex(0x9A5226)}};
    k.thumbOver = {{0.f, Hex(0xFFE7CF)}, {0.6f, Hex(0xDA8E52)}, {1.f, Hex(0xAD6030)}};
    k.thumbDrag = {{0.f, Hex(0xFFD08A)}, {1.f, Hex(0xE0761F)}};
    k.toggle = {{0.f, Hex(0xFFFBF3)}, {1.f, Hex(0xE6D6BE)}};
    k.ledOff = Hex(0x6E5440);
    k.ledOn = Hex(0xFFA030);
    k.listA = Hex(0xFCF8F0);
    k.listB = Hex(0xF4ECDD);
    k.listEdge = Hex(0xA9865F);
    k.gutter = Hex(0xEADCC4);
    return k;
}

Paint BodyPaint(const Look& k, float shift = 0) {
    return [&k, shift](float, float y) { return k.body(y + shift); };
}

// ---- Glyphs, each centred in a w x h button.

using Glyph = std::function<Shape(float cx, float cy)>;

Shape PlayGlyph(float cx, float cy) {
    return Polygon({{cx - 3.5f, cy - 5.5f}, {cx - 3.5f, cy + 5.5f}, {cx + 5.5f, cy}});
}

Shape PauseGlyph(float cx, float cy) {
    return Union(RoundRect(cx - 4.5f, cy - 5, cx - 1.2f, cy + 5, 0.8f),
                 RoundRect(cx + 1.2f, cy - 5, cx + 4.5f, cy + 5, 0.8f));
}

Shape StopGlyph(float cx, float cy) {
    return RoundRect(cx - 4.5f, cy - 4.5f, cx + 4.5f, cy + 4.5f, 1.2f);
}

Shape PrevGlyph(float cx, float cy) {
    return Union(RoundRect(cx - 6, cy - 5, cx - 3.6f, cy + 5, 0.6f),
                 Polygon({{cx + 5.5f, cy - 5.5f}, {cx + 5.5f, cy + 5.5f}, {cx - 3.5f, cy}}));
}

Shape NextGlyph(float cx, float cy) {
    return Union(RoundRect(cx + 3.6f, cy - 5, cx + 6, cy + 5, 0.6f),
                 Polygon({{cx - 5.5f, cy - 5.5f}, {cx - 5.5f, cy + 5.5f}, {cx + 3.5f, cy}}));
}

Shape CloseGlyph(float cx, float cy) {
    return Union(Segment(cx - 2.6f, cy - 2.6f, cx + 2.6f, cy + 2.6f, 0.85f),
                 Segment(cx - 2.6f, cy + 2.6f, cx + 2.6f, cy - 2.6f, 0.85f));
}

Shape MinimiseGlyph(float cx, float cy) {
    return Segment(cx - 2.8f, cy + 1.8f, cx + 2.8f, cy + 1.8f, 0.9f);
}

// Half a disc in a ring: one look for another.
Shape SkinGlyph(float cx, float cy) {
    return Union(Outline(Circle(cx, cy, 3.3f), 1.3f),
                 Intersect(Circle(cx, cy, 3.3f), RoundRect(cx - 4, cy - 4, cx, cy + 4, 0)));
}

// A loop with an arrowhead.
Shape RepeatGlyph(float cx, float cy) {
    const Shape loop = Outline(RoundRect(cx - 6, cy - 3.5f, cx + 6, cy + 3.5f, 3.2f), 1.4f);
    const Shape gap = RoundRect(cx - 1.5f, cy + 1.5f, cx + 2.5f, cy + 5, 0);
    const Shape head =
        Polygon({{cx - 1.6f, cy + 0.8f}, {cx - 1.6f, cy + 6.2f}, {cx - 4.6f, cy + 3.5f}});
    return Union(Subtract(loop, gap), head);
}

// Two paths crossing, each ending in an arrowhead.
Shape ShuffleGlyph(float cx, float cy) {
    const Shape a =
        Polyline({{cx - 6, cy - 3}, {cx - 3, cy - 3}, {cx + 2, cy + 3}, {cx + 3.5f, cy + 3}}, 0.7f);
    const Shape b =
        Polyline({{cx - 6, cy + 3}, {cx - 3, cy + 3}, {cx + 2, cy - 3}, {cx + 3.5f, cy - 3}}, 0.7f);
    const Shape ha = Polygon({{cx + 3, cy + 0.6f}, {cx + 3, cy + 5.4f}, {cx + 6.4f, cy + 3}});
    const Shape hb = Polygon({{cx + 3, cy - 5.4f}, {cx + 3, cy - 0.6f}, {cx + 6.4f, cy - 3}});
    return Union(Union(a, b), Union(ha, hb));
}

// ---- Library operations on the finished pictures.

// The disabled image: the picture blended toward the look's grey, its key pixels kept.
CDibEdit Disabled(CDibEdit& image, Color grey) {
    CDibEdit flat;
    flat.Create(image.GetWidth(), image.GetHeight(), 24,
                RGB(BYTE(grey.r * 255), BYTE(grey.g * 255), BYTE(grey.b * 255)), 0);
    CDibEdit out;
    out.CopyDib(image);
    out.AlphaBlendDirect(image, flat, 110);
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            DWORD c = 0;
            image.GetColorFromPoint(CPoint(x, y), &c);
            if (c == kKeyRgb) {
                BYTE* row = out.GetBmpBitsAddress() +
                            std::size_t(image.GetHeight() - 1 - y) * out.GetStride();
                row[3 * x] = 0xFF;
                row[3 * x + 1] = 0;
                row[3 * x + 2] = 0xFF;
            }
        }
    return out;
}

// ---- Controls.

enum class State { Normal, Over, Down };

// A button face of the look on a crop of the background: rounded or round.
void ButtonFace(Canvas& c, const Look& k, const Shape& shape, State s, float top, float bottom) {
    const auto& fill = s == State::Over ? k.buttonOver : s == State::Down ? k.buttonDown : k.button;
    c.Mark(Grow(shape, 0.5f));
    // A soft shadow under the face, inside the sprite.
    c.Fill(Grow(shape, 0.6f), Darker(k.border, 0.2f), 0.55f);
    c.Fill(shape, Vertical(top, bottom, fill));
    if (s != State::Down) {
        // The lit upper edge of a raised face.
        c.Fill(
            Intersect(Outline(Grow(shape, -0.8f), 1.0f), RoundRect(-99, top - 1, 999, top + 4, 0)),
            Lighter(fill.front().color, 0.5f), k.copper ? 0.8f : 0.35f);
        if (k.copper) // the dome's gloss
            c.Fill(Intersect(Grow(shape, -1.5f), RoundRect(-99, top, 999, (top + bottom) / 2, 0)),
                   Solid(Hex(0xFFFFFF)), 0.18f);
    } else {
        // A pressed face lies in its own shadow.
        c.Fill(
            Intersect(Outline(Grow(shape, -1.0f), 1.2f), RoundRect(-99, top - 1, 999, top + 3, 0)),
            Darker(fill.front().color, 0.5f), 0.6f);
    }
    c.Fill(Outline(shape, 1.0f), s == State::Over ? k.borderOver : k.border,
           s == State::Over ? 0.85f : 1.f);
}

void GlyphOn(Canvas& c, const Look& k, const Shape& glyph, State s) {
    const Color color = s == State::Over ? k.glyphOver : s == State::Down ? k.glyphDown : k.glyph;
    if (k.copper) {
        // Stamped: a light line below the dark glyph.
        c.Fill(Move(glyph, 0, 0.8f), Hex(0xFFE9D0), s == State::Down ? 0.f : 0.5f);
    } else if (s != State::Normal) {
        c.Glow(glyph, k.accent, 3.5f, s == State::Over ? 0.35f : 0.5f);
    }
    c.Fill(glyph, color);
}

// A strip of four push-button images (normal, over, pressed, disabled) at (x, y) of the
// background.
CDibEdit PushStrip(const Canvas& back, const Look& k, int x, int y, int w, int h, bool round,
                   const Glyph& glyph, bool danger = false) {
    std::vector<CDibEdit> images;
    CDibEdit normal;
    for (State s : {State::Normal, State::Over, State::Down}) {
        Canvas c = back.Crop(x, y, w, h);
        const Shape face = round
                               ? Circle(float(w) / 2.f, float(h) / 2.f, float(w) / 2.f - 1.f)
                               : RoundRect(1, 1, float(w - 1), float(h - 1), k.copper ? 6.f : 5.f);
        Look look = k;
        if (danger && s != State::Normal) {
            look.buttonOver = {{0.f, Lighter(k.danger, 0.25f)}, {1.f, k.danger}};
            look.buttonDown = {{0.f, Darker(k.danger, 0.35f)}, {1.f, k.danger}};
            look.borderOver = Darker(k.danger, 0.3f);
            look.glyphOver = Hex(0xFFFFFF);
            look.glyphDown = Hex(0xFFFFFF);
            look.accent = Lighter(k.danger, 0.4f);
        }
        ButtonFace(c, look, face, s, 1, float(h - 1));
        const float d = s == State::Down ? 0.7f : 0.f;
        GlyphOn(c, look, glyph(float(w) / 2.f + d, float(h) / 2.f + d), s);
        images.push_back(c.ToDib(true));
    }
    images.push_back(Disabled(images.front(), k.disabled));
    return Strip(std::move(images), false);
}

// Six check-button images: unchecked, unchecked over, checked, checked over, and the two
// disabled ones.
CDibEdit CheckStrip(const Canvas& back, const Look& k, int x, int y, const Glyph& glyph) {
    std::vector<CDibEdit> images;
    for (int checked = 0; checked < 2; ++checked)
        for (int over = 0; over < 2; ++over) {
            Canvas c = back.Crop(x, y, kTogW, kTogH);
            const Shape pill = RoundRect(1, 1, kTogW - 1, kTogH - 1, 7);
            c.Mark(Grow(pill, 0.5f));
            c.Fill(pill, Vertical(1, kTogH - 1, k.toggle));
            if (over)
                c.Fill(pill, Lighter(k.toggle.front().color, 0.3f), 0.35f);
            c.Fill(Intersect(Outline(Grow(pill, -0.8f), 1.0f), RoundRect(-9, 0, 99, 5, 0)),
                   Hex(0xFFFFFF), k.copper ? 0.7f : 0.15f);
            c.Fill(Outline(pill, 1.0f), over ? k.borderOver : k.border, over ? 0.8f : 1.f);
            // The lamp.
            const Shape led = Circle(8.5f, kTogH / 2.f, 2.6f);
            if (checked) {
                c.Glow(led, k.ledOn, 4.f, 0.55f);
                c.Fill(led, Radial(7.8f, kTogH / 2.f - 0.8f, 3.f,
                                   {{0.f, Lighter(k.ledOn, 0.7f)}, {1.f, k.ledOn}}));
            } else {
                c.Fill(led, k.ledOff);
                c.Fill(Outline(led, 0.8f), Darker(k.ledOff, 0.5f), 0.8f);
            }
            Color g = checked ? (k.copper ? Hex(0x7A3510) : Lighter(k.ledOn, 0.25f))
                              : (k.copper ? Hex(0x8C6A52) : Hex(0x88AAD0));
            if (over)
                g = k.copper ? Darker(g, 0.3f) : Lighter(g, 0.5f);
            c.Fill(glyph(20, kTogH / 2.f), g);
            images.push_back(c.ToDib(true));
        }
    CDibEdit offDisabled = Disabled(images[0], k.disabled);
    CDibEdit onDisabled = Disabled(images[2], k.disabled);
    images.push_back(std::move(offDisabled));
    images.push_back(std::move(onDisabled));
    return Strip(std::move(images), false);
}

// A groove along a slider body, enabled or disabled, on the background.
Canvas Groove(const Canvas& back, const Look& k, int x, int y, int w, int h, bool vertical,
              bool enabled) {
    Canvas c = back.Crop(x, y, w, h);
    const Shape groove = vertical
                             ? RoundRect(float(w) / 2.f - 2.5f, 2, float(w) / 2.f + 2.5f, float(h - 2), 2.5f)
                             : RoundRect(2, float(h) / 2.f - 2.5f, float(w - 2), float(h) / 2.f + 2.5f, 2.5f);
    c.Mark(Grow(groove, 1.5f));
    // A bevel: light below and right, the groove sunk in it.
    c.Fill(Move(Grow(groove, 0.8f), 0.4f, 0.8f), k.grooveLight, k.copper ? 0.9f : 0.45f);
    c.Fill(Grow(groove, 0.4f), Darker(k.groove, 0.3f));
    c.Fill(groove, enabled ? k.groove : Mix(k.groove, k.disabled, 0.5f));
    // Dots along the track.
    if (!vertical)
        for (int i = 0; i <= 10; ++i) {
            const float px = 8.f + float((w - 16) * i) / 10.f;
            c.Fill(Circle(px, float(h) / 2.f, 0.7f), k.copper ? Hex(0x7A4A28) : Hex(0x1F3A5C), 0.8f);
        }
    return c;
}

// Thumb images: normal, over, dragged, disabled.
std::vector<CDibEdit> Thumbs(const Canvas& groove, const Look& k, int w, int h, bool vertical) {
    std::vector<CDibEdit> images;
    for (int s = 0; s < 3; ++s) {
        // The thumb's edges blend into the middle of the groove under it.
        Canvas c = vertical ? groove.Crop(0, (groove.Height() - h) / 2, w, h)
                            : groove.Crop((groove.Width() - w) / 2, 0, w, h);
        const Shape body = RoundRect(1, 1, float(w - 1), float(h - 1), vertical ? 4.f : 5.f);
        const auto& fill = s == 1 ? k.thumbOver : s == 2 ? k.thumbDrag : k.thumb;
        c.Mark(Grow(body, 0.5f));
        if (s)
            c.Glow(body, k.accent, 2.5f, 0.5f);
        c.Fill(Grow(body, 0.5f), k.border, 0.8f);
        c.Fill(body, Vertical(1, float(h - 1), fill));
        c.Fill(Intersect(Outline(Grow(body, -0.9f), 1.f), RoundRect(-9, 0, 99, 4, 0)),
               Hex(0xFFFFFF), 0.6f);
        // Grip lines across the thumb.
        const Color line = Darker(fill.back().color, 0.45f);
        if (vertical)
            for (int i = -1; i <= 1; ++i)
                c.Fill(Segment(4, float(h) / 2.f + 2.f * float(i), float(w) - 4.f, float(h) / 2.f + 2.f * float(i), 0.45f), line,
                       0.8f);
        else
            for (int i = -1; i <= 1; ++i)
                c.Fill(Segment(float(w) / 2.f + 2.f * float(i), 4, float(w) / 2.f + 2.f * float(i), float(h) - 4.f, 0.45f), line,
                       0.8f);
        images.push_back(c.ToDib(true));
    }
    images.push_back(Disabled(images.front(), k.disabled));
    return images;
}

// Horizontal slider: body (enabled, disabled) then thumb (four) side by side.
CDibEdit HorzSlider(const Canvas& back, const Look& k) {
    Canvas on = Groove(back, k, kPosX, kPosY, kPosW, kPosH, false, true);
    Canvas off = Groove(back, k, kPosX, kPosY, kPosW, kPosH, false, false);
    std::vector<CDibEdit> parts;
    parts.push_back(on.ToDib(true));
    parts.push_back(off.ToDib(true));
    for (CDibEdit& t : Thumbs(on, k, kPosThumbW, kPosH, false))
        parts.push_back(std::move(t));
    return Strip(std::move(parts), false);
}

// Vertical slider: the bodies (enabled, disabled) then the four thumbs, all stacked in one
// column: the thumb stands as far from the slider's left edge as its picture from the
// bitmap's.
CDibEdit VertSlider(const Canvas& back, const Look& k, int x, int y, int w, int h, int thumbH) {
    Canvas on = Groove(back, k, x, y, w, h, true, true);
    Canvas off = Groove(back, k, x, y, w, h, true, false);
    std::vector<CDibEdit> parts;
    parts.push_back(on.ToDib(true));
    parts.push_back(off.ToDib(true));
    for (CDibEdit& t : Thumbs(on, k, w, thumbH, true))
        parts.push_back(std::move(t));
    return Strip(std::move(parts), true);
}

// ---- The player window's background.

Shape MidnightOutline() {
    return Union(Circle(kPodX, kPodY, kPodR), RoundRect(kBodyL, kBodyT, kBodyR, kBodyB, 12));
}

Shape CopperOutline() {
    return Union(RoundRect(0, 0, kMainW, kMainH, 28),
                 Union(RoundRect(kMainW / 2.f, 0, kMainW, kMainH / 2.f, 0),
                       RoundRect(0, kMainH / 2.f, kMainW / 2.f, kMainH, 0)));
}

// A line of light just inside the outline's top, fading out by `bottom`.
void TopLight(Canvas& c, const Shape& outline, Color light, float top, float bottom) {
    const Shape line =
        Intersect(Outline(Grow(outline, -1.2f), 1.0f), RoundRect(-1, top, 9999, bottom, 0));
    for (int y = int(top); y < int(bottom); ++y) {
        const float fade = 1.f - (float(y) - top) / (bottom - top);
        c.Fill(Intersect(line, RoundRect(-1, float(y), 9999, float(y + 1), 0)), light, 0.4f * fade);
    }
}

void Display(Canvas& c, const Look& k) {
    const Shape panel = RoundRect(kDispL, kDispT, kDispR, kDispB, 6);
    // Sunk into the body: shadow above, light below.
    c.Fill(Move(Grow(panel, 1.2f), 0, 0.9f), k.displayLight, k.copper ? 0.9f : 0.5f);
    c.Fill(Move(Grow(panel, 1.0f), 0, -0.6f), k.displayShadow, 0.9f);
    c.Fill(panel, Vertical(kDispT, kDispB, k.display));
    // Scan lines, and the glass's reflection over the upper part.
    for (int y = kDispT + 1; y < kDispB; y += 2)
        c.Fill(Intersect(panel, RoundRect(0, float(y), 999, float(y + 1), 0)), Hex(0x000000),
               0.12f);
    c.Fill(Intersect(Grow(panel, -1), RoundRect(0, kDispT, 999, kDispT + 15, 0)),
           Vertical(kDispT, kDispT + 15, {{0.f, Hex(0xFFFFFF)}, {1.f, Sample(k.display, 0.3f)}}),
           k.copper ? 0.07f : 0.06f);
    c.Fill(Outline(panel, 1.0f), Darker(k.display.front().color, 0.5f));
}

// The width of a letter-spaced label.
float Spread(const char* text, const Font& f, float tracking) {
    return float(Canvas::TextWidth(text, f)) + tracking * float(std::strlen(text) - 1);
}

// A label stamped into the surface; returns where it ends.
float Engraved(Canvas& c, const Look& k, float x, int y, const char* text, const Font& f,
               float tracking) {
    c.Spaced(x, y + 1, text, f, k.labelShadow, tracking);
    c.Spaced(x, y, text, f, k.label, tracking);
    return x + Spread(text, f, tracking);
}

Canvas MainBackground(const Look& k) {
    Canvas c(kMainW, kMainH, Hex(kKeyRgb));
    const Shape outline = k.copper ? CopperOutline() : MidnightOutline();
    // The region is cut in whole pixels; the painted edge reaches a pixel past the shape so
    // that no key colour shows inside it.
    c.Fill(Grow(outline, 1.5f), k.edge);
    c.Fill(Grow(outline, -0.5f), BodyPaint(k));
    if (k.copper) {
        // A copper band round the edge.
        const Shape band = Subtract(Grow(outline, -0.5f), Grow(outline, -4.5f));
        c.Fill(band,
               Vertical(0, kMainH,
                        {{0.f, Hex(0xF7C597)}, {0.45f, Hex(0xC0733C)}, {1.f, Hex(0x7E3D16)}}));
        c.Fill(Outline(Grow(outline, -4.5f), 1.0f), Hex(0x7A3A14), 0.9f);
        c.Fill(Outline(Grow(outline, -5.5f), 1.0f), k.edgeLight, 0.9f);
        // The level meter's window, with a copper bezel.
        const Shape bezel =
            RoundRect(kMeterX - 6, kMeterY - 6, kMeterX + kMeterW + 6, kMeterY + kMeterH + 6, 9);
        c.Fill(Move(Grow(bezel, 1), 0, 1), k.edgeLight, 0.9f);
        c.Fill(bezel,
               Vertical(kMeterY - 6, kMeterY + kMeterH + 6,
                        {{0.f, Hex(0xF2B784)}, {0.5f, Hex(0xB8692F)}, {1.f, Hex(0x84421A)}}));
        const Shape well =
            RoundRect(kMeterX - 3, kMeterY - 3, kMeterX + kMeterW + 3, kMeterY + kMeterH + 3, 6);
        c.Fill(well,
               Vertical(kMeterY, kMeterY + kMeterH, {{0.f, Hex(0x120A05)}, {1.f, Hex(0x24150B)}}));
        c.Fill(Outline(well, 1.0f), Hex(0x4A240C));
        const Font mark{"DejaVu Sans", 8, 700};
        Engraved(c, k, kMeterX + kMeterW / 2.f - Spread("VENEER", mark, 3) / 2, 117, "VENEER", mark,
                 3);
    } else {
        // The top edge catches the light, fading down the corners.
        TopLight(c, outline, k.edgeLight, 0, kBodyT + 7);
        // The pod: a metal ring round a dark well.
        const Shape ring = Circle(kPodX, kPodY, kPodR - 1.0f);
        c.Fill(ring,
               Vertical(kPodY - kPodR, kPodY + kPodR,
                        {{0.f, Hex(0x8DB0D8)}, {0.45f, Hex(0x36527A)}, {1.f, Hex(0x0F1A2C)}}));
        c.Fill(Outline(ring, 1.0f), k.edge);
        const Shape well = Circle(kPodX, kPodY, kPodR - 7);
        c.Fill(Grow(well, 1.0f), Hex(0x050A12));
        c.Fill(well, Radial(kPodX, kPodY, kPodR - 7, {{0.f, Hex(0x0C1A2E)}, {1.f, Hex(0x050B15)}}));
        c.Glow(Outline(Circle(kPodX, kPodY, kDiscSize / 2.f + 1.5f), 0.5f), k.accent, 3.f, 0.25f);
    }
    // The name on the body, in two weights.
    const float end =
        Engraved(c, k, 150, 14, k.copper ? "COPPER" : "VENEER", Font{"DejaVu Sans", 8, 700}, 2);
    c.Spaced(end + 8, 14, "PLAYER", Font{"DejaVu Sans", 8, 400},
             k.copper ? Lighter(k.label, 0.3f) : Darker(k.label, 0.2f), 2);
    Display(c, k);
    const Font small{"DejaVu Sans", 7, 700};
    const int w = Canvas::TextWidth("VOL", small);
    Engraved(c, k, float(kVolX) + float(kVolW) / 2.f - float(w + 2) / 2.f, 103, "VOL", small, 1.f);
    return c;
}

// ---- The activity animation.

// Midnight: a disc turning, 15 degrees a frame, its label's mark a full turn in twelve.
CDibEdit Disc(const Canvas& back, const Look& k) {
    std::vector<CDibEdit> frames;
    const float r = kDiscSize / 2.f, cx = r, cy = r;
    for (int f = 0; f < kDiscFrames; ++f) {
        Canvas c = back.Crop(kDiscX, kDiscY, kDiscSize, kDiscSize);
        const Shape disc = Circle(cx, cy, r - 1);
        c.Mark(Grow(disc, 0.5f));
        const float spin = kPi * float(f) / float(kDiscFrames); // the shine repeats every half turn
        c.Fill(disc, [&](float x, float y) {
            const float dx = x - cx, dy = y - cy;
            const float d = std::hypot(dx, dy), a = std::atan2(dy, dx);
            // Grooves, and two shines across from each other.
            const float groove = 0.5f + 0.5f * std::sin(d * 2.6f);
            Color base = Mix(Hex(0x0A0F18), Hex(0x141C2A), groove * 0.6f);
            const float shine = std::pow(std::fabs(std::cos(a - spin - 0.6f)), 18.f);
            const float soft = std::pow(std::fabs(std::cos(a - spin - 0.6f)), 3.f);
            base = Mix(base, Lighter(k.accent, 0.55f), 0.55f * shine * (d > 22 ? 1.f : 0.f));
            return Mix(base, Hex(0x2A4A6E), 0.25f * soft);
        });
        c.Fill(Outline(disc, 1.0f), Hex(0x020409));
        c.Fill(Outline(Circle(cx, cy, r - 2.5f), 0.8f), Hex(0x4A6E98), 0.5f);
        // The label, with a mark that goes round.
        const Shape label = Circle(cx, cy, 19);
        c.Fill(label, Radial(cx - 5, cy - 6, 26,
                             {{0.f, Hex(0x8FEBFF)}, {0.5f, Hex(0x28B4E8)}, {1.f, Hex(0x0E5D96)}}));
        c.Fill(Outline(label, 1.0f), Hex(0x06223C));
        const float m = 2 * kPi * float(f) / float(kDiscFrames) - kPi / 2;
        c.Fill(Circle(cx + 12.5f * std::cos(m), cy + 12.5f * std::sin(m), 2.2f), Hex(0xFFFFFF),
               0.9f);
        c.Fill(Outline(Circle(cx, cy, 7), 0.8f), Hex(0x0A3A5E), 0.6f);
        c.Fill(Circle(cx, cy, 3.2f), Hex(0x03070D));
        frames.push_back(c.ToDib(true));
    }
    return Strip(std::move(frames), false);
}

// Copper: a level meter of ten bars, a new reading each frame; frame 0 is quiet.
CDibEdit Meter(const Canvas& back, const Look&) {
    std::vector<CDibEdit> frames;
    const int segH = kMeterH / kMeterSegments;
    const float barW = float(kMeterW) / kMeterBars;
    for (int f = 0; f < kMeterFrames; ++f) {
        Canvas c = back.Crop(kMeterX, kMeterY, kMeterW, kMeterH);
        c.MarkAll();
        for (int b = 0; b < kMeterBars; ++b) {
            // A reading that looks like music: low bars strong, each moving its own way.
            const float phase = float(f) * 0.9f + float(b) * 1.7f;
            float level = 0.55f + 0.3f * std::sin(phase) + 0.15f * std::sin(phase * 2.3f + float(b));
            level *= 1.f - 0.035f * float(b);
            if (f == 0)
                level = 0.08f + 0.02f * float(b % 3);
            const int lit = std::clamp(int(std::lround(level * kMeterSegments)), 1, kMeterSegments);
            for (int s = 0; s < kMeterSegments; ++s) {
                const float x0 = float(b) * barW + 1.5f, x1 = float(b + 1) * barW - 1.5f;
                const float y1 = float(kMeterH - s * segH) - 0.5f, y0 = y1 - float(segH) + 1.2f;
                const float t = float(s) / (kMeterSegments - 1);
                const Color on = t < 0.6f ? Mix(Hex(0xFFB445), Hex(0xFF8A25), t / 0.6f)
                                          : Mix(Hex(0xFF8A25), Hex(0xFF4424), (t - 0.6f) / 0.4f);
                const Shape seg = RoundRect(x0, y0, x1, y1, 0.8f);
                if (s < lit) {
                    c.Glow(seg, on, 1.5f, 0.25f);
                    c.Fill(seg, Vertical(y0, y1, {{0.f, Lighter(on, 0.35f)}, {1.f, on}}));
                } else {
                    c.Fill(seg, Hex(0x33200F));
                }
            }
        }
        frames.push_back(c.ToDib(false));
    }
    return Strip(std::move(frames), false);
}

// ---- The list window.

Canvas ListBackground(const Look& k) {
    const int W = kListW, H = kListH;
    Canvas c(W, H, Hex(kKeyRgb));
    const Shape outline = RoundRect(0, 0, W, H, k.copper ? 10.f : 8.f);
    c.Fill(Grow(outline, 1.5f), k.edge);
    // The title bar is the player body's paint (see kTitleBarShift). Below it the frame is
    // one colour down the window, since its left and right tiles repeat along the height.
    const float barEnd = kListTop - 4;
    c.Fill(Grow(outline, -0.5f),
           [&k, barEnd](float, float y) { return k.body(std::min(y, barEnd) + kTitleBarShift); });
    if (k.copper) {
        // The copper band: lit at the top, shaded at the bottom, even between.
        const Shape band = Subtract(Grow(outline, -0.5f), Grow(outline, -3.5f));
        const Color mid = Hex(0xC97D45);
        c.Fill(band, [&](float, float y) {
            if (y < kListTop)
                return Mix(Hex(0xF7C597), mid, y / kListTop);
            if (y > H - kListBottom)
                return Mix(mid, Hex(0x7E3D16), (y - (H - kListBottom)) / kListBottom);
            return mid;
        });
        c.Fill(Outline(Grow(outline, -3.5f), 1.0f), Hex(0x7A3A14), 0.9f);
        c.Fill(Outline(Grow(outline, -4.5f), 1.0f), k.edgeLight, 0.8f);
    } else {
        TopLight(c, outline, k.edgeLight, 0, 8);
    }
    // The list: a sunk panel from the left tile to the gutter, rows striped two by two so
    // that the centre tile (two rows high) repeats the stripes.
    const float l = kListLeft - 2, t = kListTop - 2, r = float(W - kListRight),
                b = float(H - kListBottom);
    const Shape panel = RoundRect(l, t, r, b, 0);
    c.Fill(Move(Grow(panel, 1), 0.5f, 0.5f), k.copper ? k.edgeLight : k.displayLight, 0.6f);
    c.Fill(Grow(panel, 1), k.listEdge);
    c.Fill(panel, [&](float, float y) {
        const int row = int(std::floor((y - kListTop) / kRowH));
        return (row & 1) ? k.listB : k.listA;
    });
    // The gutter holding the scroll slider.
    const Shape gutter = RoundRect(float(kScrollX - 2), t, float(kScrollX + kScrollW + 2), b, 3);
    c.Fill(gutter, k.gutter, 0.6f);
    return c;
}

CDibEdit Grip(const Canvas& back, const Look& k) {
    Canvas c = back.Crop(kGripX, kGripY, kGripSize, kGripSize);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j <= i; ++j) {
            const float x = float(kGripSize) - 2.5f - 4.f * float(j), y = float(kGripSize) - 2.5f - 4.f * float(i - j);
            const Shape dot = Circle(x, y, 1.3f);
            c.Mark(Grow(dot, 2.f));
            c.Fill(Move(dot, 0.8f, 0.8f), k.copper ? k.edgeLight : Hex(0x000000), 0.8f);
            c.Fill(dot, k.copper ? Hex(0x9A5526) : Hex(0x6C93C2));
        }
    return c.ToDib(true);
}

// ---- Out.

bool Write(const std::string& dir, const char* name, CDibEdit dib) {
    const std::string path = dir + "/" + name;
    if (dib.IsEmpty() || dib.WriteBmp(path.c_str()) != DIBERR_NONE) {
        std::fprintf(stderr, "veneer-demo-art: %s: cannot be written\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[2], "midnight") && std::strcmp(argv[2], "copper"))) {
        std::fprintf(stderr, "usage: veneer-demo-art OUTDIR midnight|copper\n");
        return 2;
    }
    const std::string dir = argv[1];
    const Look k = std::strcmp(argv[2], "copper") == 0 ? Copper() : Midnight();

    const Canvas main = MainBackground(k);
    const Canvas list = ListBackground(k);
    const Glyph caption[3] = {SkinGlyph, MinimiseGlyph, CloseGlyph};
    const Glyph transport[3] = {PrevGlyph, StopGlyph, NextGlyph};

    bool ok = Write(dir, "main.bmp", main.ToDib(false));
    // Stacked rows: previous, stop, next (play and pause have bitmaps of their own, so the
    // player can swap them).
    std::vector<CDibEdit> rows;
    const int rowX[3] = {kBtnX[0], kBtnX[2], kBtnX[3]};
    for (int i = 0; i < 3; ++i)
        rows.push_back(PushStrip(main, k, rowX[i], kBtnY, kBtnW, kBtnH, false, transport[i]));
    ok = Write(dir, "transport.bmp", Strip(std::move(rows), true)) && ok;
    ok = Write(dir, "play.bmp",
               PushStrip(main, k, kBtnX[1], kBtnY, kBtnW, kBtnH, false, PlayGlyph)) &&
         ok;
    ok = Write(dir, "pause.bmp",
               PushStrip(main, k, kBtnX[1], kBtnY, kBtnW, kBtnH, false, PauseGlyph)) &&
         ok;
    rows.clear();
    for (int i = 0; i < 3; ++i)
        rows.push_back(
            PushStrip(main, k, kCapX[i], kCapY, kCapSize, kCapSize, true, caption[i], i == 2));
    ok = Write(dir, "caption.bmp", Strip(std::move(rows), true)) && ok;
    rows.clear();
    rows.push_back(CheckStrip(main, k, kTogX[0], kTogY, RepeatGlyph));
    rows.push_back(CheckStrip(main, k, kTogX[1], kTogY, ShuffleGlyph));
    ok = Write(dir, "toggles.bmp", Strip(std::move(rows), true)) && ok;
    ok = Write(dir, "position.bmp", HorzSlider(main, k)) && ok;
    ok =
        Write(dir, "volume.bmp", VertSlider(main, k, kVolX, kVolY, kVolW, kVolH, kVolThumbH)) && ok;
    ok = Write(dir, "activity.bmp", k.copper ? Meter(main, k) : Disc(main, k)) && ok;

    ok = Write(dir, "list.bmp", list.ToDib(false)) && ok;
    ok = Write(dir, "scroll.bmp",
               VertSlider(list, k, kScrollX, kScrollY, kScrollW, kScrollH, kScrollThumbH)) &&
         ok;
    ok = Write(dir, "grip.bmp", Grip(list, k)) && ok;
    return ok ? 0 : 1;
}
