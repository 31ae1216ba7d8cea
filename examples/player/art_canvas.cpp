/*
 * Drawing works by evaluating functions at pixel centres: a Shape returns a signed distance,
 * Coverage turns that into a blend weight, and a Paint supplies the colour mixed in. Shapes and
 * paints are closures that hold copies of their inputs, so they can be nested and outlive their
 * arguments. Canvas keeps float colours plus a separate mask that painting leaves alone, so a
 * sprite has to be marked as well as filled before a keyed ToDib. Text takes a detour through an
 * 8-bit surface and GDI calls, and later calls paint over earlier ones.
 */
#include "art_canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "veneer/platform/gdi/dc.h"
#include "veneer/platform/gdi/font.h"
#include "veneer/platform/gdi/text.h"

namespace art {
namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

BYTE ToByte(float v) {
    // Clamping comes first so an overshooting channel saturates instead of wrapping in the cast;
    // 0.5 gives 127.5, which rounds to 128.
    return static_cast<BYTE>(std::lround(Clamp01(v) * 255.f));
}

std::uint32_t Pack(Color c) {
    return std::uint32_t(ToByte(c.r)) << 16 | std::uint32_t(ToByte(c.g)) << 8 | ToByte(c.b);
}

Color Unpack(std::uint32_t p) {
    return Hex(p & 0xFFFFFF);
}

// The coverage of a pixel whose centre lies d pixels from an outline.
float Coverage(float d) {
    // The ramp is one pixel wide: d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.5 gives 0.
    return Clamp01(0.5f - d);
}

HFONT MakeFont(const Font& font) {
    // The negative height asks GDI for character height rather than cell height. The caller owns
    // the handle and must delete it.
    return CreateFontA(-font.pixels, 0, 0, 0, font.weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                       ANTIALIASED_QUALITY, 0, font.face);
}

} // namespace

Color Mix(Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Color Lighter(Color c, float t) {
    return Mix(c, Color{1, 1, 1}, t);
}

Color Darker(Color c, float t) {
    return Mix(c, Color{0, 0, 0}, t);
}

Color Sample(const std::vector<Stop>& stops, float t) {
    if (stops.empty())
        return {};
    if (t <= stops.front().at)
        return stops.front().color;
    // The search stops at the first stop at or past t, which is why the stops must ascend. Two
    // stops at the same position make a hard step.
    for (std::size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].at) {
            const float span = stops[i].at - stops[i - 1].at;
            // With stops at 0 and 0.5, t = 0.125 gives u = 0.25, which the smoothstep turns into a
            // weight of about 0.156.
            const float u = span > 0 ? (t - stops[i - 1].at) / span : 1.f;
            // Smoothstep between stops: no visible kink where two meet.
            return Mix(stops[i - 1].color, stops[i].color, u * u * (3 - 2 * u));
        }
    return stops.back().color;
}

Shape RoundRect(float l, float t, float r, float b, float radius) {
    const float cx = (l + r) / 2, cy = (t + b) / 2;
    const float hx = (r - l) / 2, hy = (b - t) / 2;
    // A radius larger than half the shorter side is cut down to it, so a 20 by 10 box asked for
    // radius 8 gets 5 and becomes a capsule.
    radius = std::min({radius, hx, hy});
    return [=](float x, float y) {
        // Symmetry folds the point into one quadrant, measured from the centre of the corner arc.
        // For a box 20 by 10 with radius 2, a point one pixel right of the middle of the right
        // side has qx = 3 and qy = -3, giving 3 + 0 - 2 = 1. Inside, the min term takes over: the
        // centre gives -3 - 2 = -5.
        const float qx = std::fabs(x - cx) - hx + radius;
        const float qy = std::fabs(y - cy) - hy + radius;
        const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
    };
}

Shape Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Shape Segment(float ax, float ay, float bx, float by, float halfWidth) {
    return [=](float x, float y) {
        const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        const float len = dx * dx + dy * dy;
        // len is the squared length, so this is the fraction along the segment of the nearest
        // point. The clamp makes the round ends, and a zero-length segment becomes a circle around
        // a.
        const float h = len > 0 ? std::clamp((px * dx + py * dy) / len, 0.f, 1.f) : 0.f;
        return std::hypot(px - dx * h, py - dy * h) - halfWidth;
    };
}

Shape Polyline(const std::vector<std::pair<float, float>>& points, float halfWidth) {
    std::vector<Shape> parts;
    for (std::size_t i = 1; i < points.size(); ++i)
        parts.push_back(Segment(points[i - 1].first, points[i - 1].second, points[i].first,
                                points[i].second, halfWidth));
    return [parts](float x, float y) {
        // With fewer than two points there are no parts, and this huge distance means nothing is
        // painted. Taking the minimum keeps overlapping joints from being blended twice.
        float d = 1e9f;
        for (const Shape& s : parts)
            d = std::min(d, s(x, y));
        return d;
    };
}

Shape Polygon(const std::vector<std::pair<float, float>>& points) {
    // The signed area tells the winding, so every edge normal points outward.
    float area = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % points.size()];
        area += a.first * b.second - b.first * a.second;
    }
    const float sign = area > 0 ? 1.f : -1.f;
    return [points, sign](float x, float y) {
        float d = -1e9f;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto& a = points[i];
            const auto& b = points[(i + 1) % points.size()];
            const float ex = b.first - a.first, ey = b.second - a.second;
            const float len = std::hypot(ex, ey);
            if (len == 0)
                continue;
            // Outward normal of a counter-clockwise (in y-down terms, positive area) edge.
            const float nx = ey / len * sign, ny = -ex / len * sign;
            // The largest distance over the edge lines wins, which works only for convex outlines.
            // Beyond a corner it is less than the true distance, so Grow keeps corners pointed
            // rather than rounding them.
            d = std::max(d, (x - a.first) * nx + (y - a.second) * ny);
        }
        return d;
    };
}

Shape Union(Shape a, Shape b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Shape Intersect(Shape a, Shape b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Shape Subtract(Shape a, Shape b) {
    // Negating b swaps its inside and outside, so this intersects a with everything outside b.
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Shape Outline(Shape a, float width) {
    return [=](float x, float y) { return std::fabs(a(x, y)) - width / 2; };
}

Shape Grow(Shape a, float d) {
    return [=](float x, float y) { return a(x, y) - d; };
}

Shape Move(Shape a, float dx, float dy) {
    // The sample point is shifted back, which moves the shape forward by (dx, dy).
    return [=](float x, float y) { return a(x - dx, y - dy); };
}

Paint Solid(Color c) {
    return [c](float, float) { return c; };
}

Paint Vertical(float y0, float y1, std::vector<Stop> stops) {
    return [=](float, float y) { return Sample(stops, (y - y0) / (y1 - y0)); };
}

Paint Radial(float cx, float cy, float r, std::vector<Stop> stops) {
    return [=](float x, float y) { return Sample(stops, std::hypot(x - cx, y - cy) / r); };
}

// The mask starts at zero, so a keyed picture is all key colour until Mark or MarkAll is called.
Canvas::Canvas(int width, int height, Color fill)
    : w_(width), h_(height), px_(std::size_t(width) * height, fill),
      mask_(std::size_t(width) * height, 0.f) {}

void Canvas::Fill(const Shape& shape, const Paint& paint, float opacity) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            const float a = Coverage(shape(fx, fy)) * opacity;
            if (a <= 0)
                continue;
            Color& p = px_[Index(x, y)];
            p = Mix(p, paint(fx, fy), a);
        }
}

void Canvas::Glow(const Shape& shape, Color color, float radius, float opacity) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const float d = shape(float(x) + 0.5f, float(y) + 0.5f);
            if (d >= radius)
                continue;
            // Full strength inside the shape, then a squared falloff: with radius 8, a pixel 4
            // away gets a quarter of the opacity.
            const float u = d <= 0 ? 1.f : 1.f - d / radius;
            Color& p = px_[Index(x, y)];
            p = Mix(p, color, u * u * opacity);
        }
}

void Canvas::Mark(const Shape& shape) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            float& m = mask_[Index(x, y)];
            // The maximum, not a sum, so marking the same edge twice does not thicken it.
            m = std::max(m, Coverage(shape(float(x) + 0.5f, float(y) + 0.5f)));
        }
}

void Canvas::MarkAll() {
    std::fill(mask_.begin(), mask_.end(), 1.f);
}

void Canvas::Text(int left, int top, int right, int bottom, const char* text, const Font& font,
                  Color color, unsigned format) {
    // The whole canvas is copied out first so the antialiased glyphs blend with what is already
    // painted beneath them.
    veneer::Surface surface(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            surface.Row(y)[x] = Pack(At(x, y));
    const veneer::Surface before = surface;
    HDC dc = veneer::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr);
    HFONT handle = MakeFont(font);
    HGDIOBJ old = SelectObject(dc, handle);
    SetBkMode(dc, TRANSPARENT);
    // RGB puts red in the low byte, the reverse of Pack, so the two are not interchangeable.
    SetTextColor(dc, RGB(ToByte(color.r), ToByte(color.g), ToByte(color.b)));
    RECT box{left, top, right, bottom};
    DrawTextA(dc, text, -1, &box, format | DT_NOPREFIX);
    // The font must be deselected before DeleteObject, since GDI does not delete an object
    // properly while it is selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(handle);
    // Only the pixels the text touched come back, so the rest keeps its full precision.
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (surface.At(x, y) != before.At(x, y))
                Set(x, y, Unpack(surface.At(x, y)));
}

int Canvas::TextWidth(const char* text, const Font& font) {
    // One pixel is enough, as the text is measured and not drawn.
    veneer::Surface scratch(1, 1);
    HDC dc = veneer::CreateSurfaceDC(&scratch, POINT{0, 0}, nullptr);
    HFONT handle = MakeFont(font);
    HGDIOBJ old = SelectObject(dc, handle);
    SIZE size{};
    GetTextExtentPoint32A(dc, text, -1, &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(handle);
    return size.cx;
}

void Canvas::Spaced(float x, int y, const char* text, const Font& font, Color color,
                    float tracking) {
    // Each letter goes where the text before it ends, plus the tracking so far.
    std::string before;
    for (const char* p = text; *p; ++p) {
        const char letter[2] = {*p, 0};
        // Measuring the whole prefix and rounding only the final position keeps rounding errors
        // from piling up. With x = 10, a two-letter prefix 12 wide and tracking 0.5, the third
        // letter lands at 23.
        const float advance =
            float(TextWidth(before.c_str(), font)) + tracking * float(before.size());
        const int at = static_cast<int>(std::lround(x + advance));
        // DT_NOCLIP lets glyphs run past the box, so with left and top alignment the box mainly
        // fixes the letter's origin.
        Text(at, y, at + 4 * font.pixels, y + 2 * font.pixels, letter, font, color,
             DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
        before += *p;
    }
}

Canvas Canvas::Crop(int x, int y, int width, int height) const {
    Canvas c(width, height);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            if (x + i >= 0 && y + j >= 0 && x + i < w_ && y + j < h_) {
                // Positions outside the source are skipped and keep a zero mask, so they come out
                // as key colour when written keyed.
                c.Set(i, j, At(x + i, y + j));
                c.mask_[c.Index(i, j)] = mask_[Index(x + i, y + j)];
            }
    return c;
}

CDibEdit Canvas::ToDib(bool keyed) const {
    CDibEdit dib;
    if (dib.Create(w_, h_, 24, 0, 0) != DIBERR_NONE)
        return dib;
    BYTE* bits = dib.GetBmpBitsAddress();
    const int stride = dib.GetStride();
    for (int y = 0; y < h_; ++y) {
        BYTE* row = bits + std::size_t(h_ - 1 - y) * stride; // stored bottom-up
        for (int x = 0; x < w_; ++x) {
            std::uint32_t p = Pack(At(x, y));
            // The mask is a yes-or-no test here: a pixel with slight coverage is kept fully, with
            // its blended colour. The nudge below applies to unkeyed pictures too.
            if (keyed && mask_[Index(x, y)] <= 0)
                p = kKeyRgb;
            else if (p == kKeyRgb)
                p = 0xFE00FF;
            // Bytes go out blue, green, red, the order of 24-bit DIBs.
            row[3 * x + 0] = BYTE(p);
            row[3 * x + 1] = BYTE(p >> 8);
            row[3 * x + 2] = BYTE(p >> 16);
        }
    }
    return dib;
}

CDibEdit Strip(std::vector<CDibEdit> images, bool stacked) {
    if (images.empty())
        return {};
    CDibEdit strip;
    // The first picture starts the strip and the rest are joined in list order, which fixes each
    // picture's place in it.
    strip.CopyDib(images.front());
    for (std::size_t i = 1; i < images.size(); ++i) {
        if (stacked)
            strip.JoinVert(images[i], kKeyRgb);
        else
            strip.JoinHorz(images[i], kKeyRgb);
    }
    return strip;
}

} // namespace art
