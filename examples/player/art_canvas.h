// The drawing kit of the skin art: a floating-point RGB canvas, shapes given as signed distance
// functions (so every edge is anti-aliased by its exact coverage), paints, text drawn by the
// library's own font engine, and the way out to the library's bitmaps.
//
// A canvas also keeps a coverage mask: what the shapes marked as the sprite's own pixels.
// Written out keyed, every pixel the mask leaves at zero becomes the key colour, so a sprite
// drawn over a crop of the background it will stand on keeps smooth edges against it.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "veneer/bitmap/dibedit.h"

namespace art {

struct Color {
    float r = 0, g = 0, b = 0;
};

// 0xRRGGBB.
constexpr Color Hex(std::uint32_t rgb) {
    return Color{float(rgb >> 16 & 0xFF) / 255.f, float(rgb >> 8 & 0xFF) / 255.f,
                 float(rgb & 0xFF) / 255.f};
}
Color Mix(Color a, Color b, float t);
Color Lighter(Color c, float t); // toward white
Color Darker(Color c, float t);  // toward black

// The key colour: magenta, which no picture here uses otherwise.
constexpr std::uint32_t kKeyRgb = 0xFF00FF;

struct Stop {
    float at;
    Color color;
};
// The colour at t (0 … 1) of stops in ascending order.
Color Sample(const std::vector<Stop>& stops, float t);

// Signed distance in pixels from a point to the shape's outline; negative inside.
using Shape = std::function<float(float x, float y)>;
Shape RoundRect(float left, float top, float right, float bottom, float radius);
Shape Circle(float cx, float cy, float r);
// A capsule: the segment widened by halfWidth on every side.
Shape Segment(float ax, float ay, float bx, float by, float halfWidth);
// A capsule chain through the points.
Shape Polyline(const std::vector<std::pair<float, float>>& points, float halfWidth);
// A convex polygon, either winding.
Shape Polygon(const std::vector<std::pair<float, float>>& points);
Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
// The band of the given width centred on the outline.
Shape Outline(Shape a, float width);
// Grown (positive) or shrunk (negative) by d.
Shape Grow(Shape a, float d);
Shape Move(Shape a, float dx, float dy);

using Paint = std::function<Color(float x, float y)>;
Paint Solid(Color c);
// From the first stop at y0 to the last at y1, clamped beyond.
Paint Vertical(float y0, float y1, std::vector<Stop> stops);
Paint Radial(float cx, float cy, float r, std::vector<Stop> stops);

struct Font {
    const char* face = "DejaVu Sans";
    int pixels = 11; // character height
    int weight = 400;
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, Color fill = {});

    int Width() const { return w_; }
    int Height() const { return h_; }
    Color At(int x, int y) const { return px_[Index(x, y)]; }
    void Set(int x, int y, Color c) { px_[Index(x, y)] = c; }

    // Lays the paint over every pixel by the shape's coverage times the opacity.
    void Fill(const Shape& shape, const Paint& paint, float opacity = 1);
    void Fill(const Shape& shape, Color color, float opacity = 1) {
        Fill(shape, Solid(color), opacity);
    }
    // A soft glow: the colour laid where the shape is within `radius`, fading outward.
    void Glow(const Shape& shape, Color color, float radius, float opacity);
    // Adds the shape to the coverage mask (the pixels a keyed picture keeps).
    void Mark(const Shape& shape);
    void MarkAll();
    // Text in the box with the library's DrawText (format: DT_* flags).
    void Text(int left, int top, int right, int bottom, const char* text, const Font& font,
              Color color, unsigned format);
    // One line from (x, y), its top-left corner, with `tracking` pixels more between letters.
    void Spaced(float x, int y, const char* text, const Font& font, Color color, float tracking);
    // The width DrawText gives the text in this font.
    static int TextWidth(const char* text, const Font& font);

    // A part of the canvas, mask included; what lies outside the canvas is black.
    Canvas Crop(int x, int y, int width, int height) const;

    // A 24-bit bitmap; keyed, every pixel outside the mask becomes the key colour, and a
    // painted pixel that happens to be the key is nudged off it.
    CDibEdit ToDib(bool keyed) const;

private:
    std::size_t Index(int x, int y) const { return std::size_t(y) * w_ + x; }
    int w_ = 0, h_ = 0;
    std::vector<Color> px_;
    std::vector<float> mask_;
};

// Image strips as the sprites read them: each picture of the list side by side (or stacked).
CDibEdit Strip(std::vector<CDibEdit> images, bool stacked);

} // namespace art
