/*
 * Draws and measures text on a device context with the font selected in it. The drawing calls turn
 * bytes into lines of characters, convert each line's position to surface coordinates and hand it
 * to DrawLine, which paints background, glyphs and underlines through a clipping Painter. The
 * measuring calls rely on the same face metrics. Each entry point fails early when the DC, its
 * font or the font's face is unavailable.
 */
#include "veneer/platform/gdi/text.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

#include "veneer/platform/gdi/internal/gdiimpl.h"
#include "veneer/platform/gdi/internal/textengine.h"
#include "veneer/platform/gdi/internal/textlayout.h"

namespace veneer::gdi {
namespace {

// A negative count means NUL-terminated text. Null gives an empty view whatever the count.
std::string_view Bytes(LPCSTR text, int count) {
    if (!text)
        return {};
    return count < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(count));
}

// The text colour laid over a pixel with the glyph's coverage.
std::uint32_t Blend(std::uint32_t under, std::uint32_t color, unsigned coverage) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = static_cast<int>(under >> shift & 0xFF);
        const int c = static_cast<int>(color >> shift & 0xFF);
        // The 127 bias takes the sign of the difference, because integer division truncates toward
        // zero; this rounds to nearest both ways. From 200 to 100 at coverage 64: (-6400 - 127) /
        // 255 = -25, giving 175. Coverage 0 returns d and 255 returns c exactly.
        const int v = d + ((c - d) * static_cast<int>(coverage) + (c >= d ? 127 : -127)) / 255;
        out |= static_cast<std::uint32_t>(v) << shift;
    }
    return out;
}

// Works in surface coordinates and keeps a reference to the DC, which must outlive it.
class Painter {
public:
    Painter(HDC__& dc, const RECT& clip) : dc_(dc), clip_(clip) {}

    void Fill(const RECT& area, std::uint32_t pixel) {
        RECT r;
        if (IntersectRect(&r, &area, &clip_))
            FillSurfaceRect(dc_, r, pixel);
    }

    // The glyph with its pen at (x, baseline), surface coordinates.
    void Glyph(const text::Glyph& g, LONG x, LONG baseline, std::uint32_t color) {
        const RECT box{x + g.left, baseline - g.top, x + g.left + g.width,
                       baseline - g.top + g.rows};
        RECT area;
        if (!IntersectRect(&area, &box, &clip_))
            return;
        ForEachClipped(dc_, area, [&](const RECT& piece) {
            for (LONG y = piece.top; y < piece.bottom; ++y) {
                // Offset by box.left so that cov is indexed by surface column, like row:
                // cov[box.left] is the first coverage byte of this glyph row.
                const BYTE* cov =
                    g.coverage.data() + static_cast<size_t>(y - box.top) * g.width - box.left;
                std::uint32_t* row = dc_.surface->Row(y);
                for (LONG px = piece.left; px < piece.right; ++px)
                    if (cov[px])
                        row[px] = Blend(row[px], color, cov[px]);
            }
        });
        QuantizeArea(dc_, area);
    }

private:
    HDC__& dc_;
    RECT clip_;
};

void DrawLine(HDC__& dc, Painter& painter, const text::Line& line, const text::Measure& measure,
              LONG x, LONG top, bool underlineAll) {
    const text::Metrics& m = text::FaceMetrics(measure.face);
    const std::uint32_t color = ToPixel(dc.textColor);
    // The background goes down before the glyphs, since Blend mixes them with the pixels already
    // there; without OPAQUE those are whatever the surface held.
    if (dc.bkMode == OPAQUE)
        painter.Fill(RECT{x, top, x + line.width, top + m.height}, ToPixel(dc.bkColor));
    const LONG baseline = top + m.ascent;
    // Underlines sit one pixel below the baseline, a pixel thick (two for bold faces).
    const LONG underTop = baseline + 1, underBottom = underTop + (m.bold ? 2 : 1);
    int pen = 0;
    for (std::size_t i = 0; i < line.chars.size(); ++i) {
        const char32_t c = line.chars[i];
        const int advance = measure.Advance(c, pen);
        if (c != U'\t')
            painter.Glyph(text::FaceGlyph(measure.face, c), x + pen, baseline, color);
        if (underlineAll ||
            std::find(line.underlined.begin(), line.underlined.end(), i) != line.underlined.end())
            painter.Fill(RECT{x + pen, underTop, x + pen + advance, underBottom}, color);
        pen += advance;
    }
}

} // namespace
} // namespace veneer::gdi

using veneer::gdi::LookupDC;

int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
    HDC__* d = LookupDC(dc);
    if (!d || !rect || !text || !d->font || d->font->faceId < 0)
        return 0;
    const veneer::gdi::text::Measure measure{d->font->faceId, (format & DT_EXPANDTABS) != 0};
    const veneer::gdi::text::Metrics& m = veneer::gdi::text::FaceMetrics(measure.face);
    // Computed wide: a caller's rectangle may span more than a LONG.
    const std::int64_t width = std::int64_t{rect->right} - rect->left;
    // An inverted rectangle is laid out with width 0, while the signed width is kept for the
    // alignment below.
    const auto lines = veneer::gdi::text::LayOut(
        veneer::gdi::Bytes(text, count), format,
        static_cast<int>(std::clamp<std::int64_t>(width, 0, INT_MAX)), measure);
    const int height = static_cast<int>(lines.size()) * m.height;

    // Measuring only: right and bottom are rewritten from left and top, capped at INT_MAX, and
    // nothing is painted.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const auto& line : lines)
            widest = std::max(widest, line.width);
        rect->right =
            static_cast<LONG>(std::min<std::int64_t>(std::int64_t{rect->left} + widest, INT_MAX));
        rect->bottom =
            static_cast<LONG>(std::min<std::int64_t>(std::int64_t{rect->top} + height, INT_MAX));
        return height;
    }

    std::int64_t top = rect->top;
    const bool single = (format & DT_SINGLELINE) != 0;
    // Vertical alignment applies to single-line text only, with DT_VCENTER winning over DT_BOTTOM.
    // In a rectangle from 10 to 50 with line height 16, top is 10 + (40 - 16) / 2 = 22.
    if (single && (format & DT_VCENTER))
        top = rect->top + (std::int64_t{rect->bottom} - rect->top - m.height) / 2;
    else if (single && (format & DT_BOTTOM))
        top = std::int64_t{rect->bottom} - m.height;

    RECT clip{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
    if (!(format & DT_NOCLIP))
        clip = veneer::gdi::ToSurface(*d, *rect);
    veneer::gdi::Painter painter(*d, clip);
    std::int64_t y = top;
    for (const auto& line : lines) {
        std::int64_t x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (width - line.width) / 2;
        else if (format & DT_RIGHT)
            x = std::int64_t{rect->right} - line.width;
        // A zero-size rectangle carries the point through ToSurface; x and y are 64-bit and may
        // not fit a LONG until clamped.
        const RECT at = veneer::gdi::ToSurface(*d, veneer::gdi::ClampedRect(x, y, x, y));
        veneer::gdi::DrawLine(*d, painter, line, measure, at.left, at.top,
                              d->font->logFont.lfUnderline);
        y += m.height;
    }
    // Aligned text reports the distance from the rectangle's top to the text's bottom, not the
    // text height: 22 - 10 + 16 = 28 in the example above.
    if (single && (format & (DT_VCENTER | DT_BOTTOM)))
        return static_cast<int>(
            std::clamp<std::int64_t>(top - rect->top + m.height, INT_MIN, INT_MAX));
    return height;
}

// Measures one line without expanding tabs. Null text is accepted only with a count of 0; the
// height is still a full line.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE* size) {
    HDC__* d = LookupDC(dc);
    if (!d || !size || (!text && count != 0) || !d->font || d->font->faceId < 0)
        return FALSE;
    const veneer::gdi::text::Measure measure{d->font->faceId, false};
    const std::u32string chars = veneer::gdi::text::Decode(veneer::gdi::Bytes(text, count));
    size->cx = measure.Width(chars);
    size->cy = veneer::gdi::text::FaceMetrics(measure.face).height;
    return TRUE;
}

// Builds a single Line by hand instead of calling LayOut, so nothing wraps and no single
// characters are marked for underlining; only the font's own underline applies. (x, y) is the top
// left of the line, not its baseline.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
    HDC__* d = LookupDC(dc);
    if (!d || !text || !d->font || d->font->faceId < 0)
        return FALSE;
    const veneer::gdi::text::Measure measure{d->font->faceId, false};
    veneer::gdi::text::Line line;
    line.chars = veneer::gdi::text::Decode(veneer::gdi::Bytes(text, count));
    line.width = measure.Width(line.chars);
    veneer::gdi::Painter painter(*d, RECT{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30});
    const RECT at = veneer::gdi::ToSurface(*d, RECT{x, y, x, y});
    veneer::gdi::DrawLine(*d, painter, line, measure, at.left, at.top,
                          d->font->logFont.lfUnderline);
    return TRUE;
}

// Sizes and weight come from the face's metrics; italic, underline, pitch and character set are
// copied from the LOGFONTA. Fields not assigned here stay zero.
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
    HDC__* d = LookupDC(dc);
    if (!d || !metrics || !d->font || d->font->faceId < 0)
        return FALSE;
    const veneer::gdi::text::Metrics& m = veneer::gdi::text::FaceMetrics(d->font->faceId);
    const LOGFONTA& lf = d->font->logFont;
    *metrics = TEXTMETRICA{};
    metrics->tmHeight = m.height;
    metrics->tmAscent = m.ascent;
    metrics->tmDescent = m.descent;
    metrics->tmAveCharWidth = m.aveCharWidth;
    metrics->tmMaxCharWidth = m.maxCharWidth;
    metrics->tmWeight = m.bold ? FW_BOLD : FW_NORMAL;
    metrics->tmDigitizedAspectX = metrics->tmDigitizedAspectY = 96;
    metrics->tmFirstChar = 0x20;
    metrics->tmLastChar = 0xFF;
    metrics->tmDefaultChar = '?';
    metrics->tmBreakChar = ' ';
    metrics->tmItalic = lf.lfItalic;
    metrics->tmUnderlined = lf.lfUnderline;
    metrics->tmPitchAndFamily = lf.lfPitchAndFamily;
    metrics->tmCharSet = lf.lfCharSet;
    return TRUE;
}
