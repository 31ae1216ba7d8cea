/*
 * Turns the bytes given to a text call into measured lines. LayOut decodes them, splits them into
 * paragraphs, takes out the prefix marks, wraps, shortens with an ellipsis and finally records
 * each line's width, in that order, as each step works on the characters the one before it left.
 * Widths come from Measure, which adds up the glyph advances of the face it names.
 */
#include "veneer/platform/gdi/internal/textlayout.h"

#include "veneer/platform/gdi/internal/textengine.h"
#include "veneer/platform/gdi/text.h"

namespace veneer::gdi::text {
namespace {

constexpr std::u32string_view kEllipsis = U"...";

bool IsBreak(char32_t c) {
    return c == U'\r' || c == U'\n';
}

// Takes the prefix marks out: "&x" underlines x, "&&" is '&', a final '&' goes.
Line StripPrefixes(std::u32string_view chars) {
    Line line;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == U'&') {
            if (++i >= chars.size())
                break;
            // The index is taken before the character is appended, so it counts in the stripped
            // text: "a&&b&c" becomes "a&bc" with 3 underlined.
            if (chars[i] != U'&')
                line.underlined.push_back(line.chars.size());
        }
        line.chars.push_back(chars[i]);
    }
    return line;
}

// Splits one paragraph where a word would pass maxWidth; the spaces at a break go.
void Wrap(Line paragraph, int maxWidth, const Measure& measure, std::vector<Line>& out) {
    const std::u32string& s = paragraph.chars;
    std::size_t start = 0;
    while (true) {
        // fit only tells whether the line already has a word. Taking the first one whatever its
        // width guarantees progress, so a word wider than maxWidth gets a line to itself. With
        // 10-pixel characters and maxWidth 55, "aa bb cc" gives "aa bb" and "cc".
        std::size_t end = start, fit = std::u32string::npos;
        // Extend word by word while the line still fits; the first word always stays.
        while (end < s.size()) {
            std::size_t next = end;
            while (next < s.size() && s[next] == U' ')
                ++next;
            while (next < s.size() && s[next] != U' ')
                ++next;
            // Measured from the start of the line rather than by adding word widths, because a
            // tab's width depends on where it falls.
            if (fit != std::u32string::npos &&
                measure.Width(std::u32string_view(s).substr(start, next - start)) > maxWidth)
                break;
            fit = end = next;
        }
        Line line;
        line.chars = s.substr(start, end - start);
        // Underline positions count from the start of the paragraph; each line takes those in its
        // range and makes them relative to itself.
        for (std::size_t u : paragraph.underlined)
            if (u >= start && u < end)
                line.underlined.push_back(u - start);
        // An empty paragraph also gets here once, which keeps blank lines in the output.
        out.push_back(std::move(line));
        start = end;
        while (start < s.size() && s[start] == U' ')
            ++start;
        if (start >= s.size())
            break;
    }
}

void Ellipsize(Line& line, int maxWidth, const Measure& measure) {
    if (measure.Width(line.chars) <= maxWidth)
        return;
    // Drops characters from the end until the rest fits with the dots. Ten 7-pixel characters with
    // 3-pixel dots and maxWidth 50 keep five: 35 + 9 = 44. When nothing fits, the dots alone
    // remain, even if too wide.
    std::size_t keep = line.chars.size();
    while (keep > 0 &&
           measure.Width(line.chars.substr(0, keep) + std::u32string(kEllipsis)) > maxWidth)
        --keep;
    line.chars = line.chars.substr(0, keep) + std::u32string(kEllipsis);
    std::erase_if(line.underlined, [keep](std::size_t u) { return u >= keep; });
}

bool DecodeUtf8(std::string_view bytes, std::u32string& out) {
    // The smallest value that needs each sequence length, indexed by the number of continuation
    // bytes.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const std::size_t extra = b < 0x80             ? 0
                                  : (b & 0xE0) == 0xC0 ? 1
                                  : (b & 0xF0) == 0xE0 ? 2
                                  : (b & 0xF8) == 0xF0 ? 3
                                                       : 4;
        // The last continuation byte must lie inside the input; the added 1 lets a single-byte
        // character at the very end pass.
        if (extra == 4 || i + extra >= bytes.size() + (extra == 0))
            return false;
        // Keeps the lead byte's payload: five, four or three bits for one, two or three
        // continuation bytes. E2 82 AC starts with 2, then becomes 0x82 and 0x20AC.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(bytes[i + k]);
            if ((cont & 0xC0) != 0x80)
                return false;
            c = c << 6 | (cont & 0x3F);
        }
        // Overlong forms and surrogates are not UTF-8.
        if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        out.push_back(c);
        i += extra + 1;
    }
    return true;
}

} // namespace

// x is the distance from the start of the line, which only tabs use. With an average width of 7
// the stops are 56 apart: a tab at 60 advances 52, and one at 56 a full 56.
int Measure::Advance(char32_t c, int x) const {
    if (c == U'\t') {
        if (!expandTabs)
            return 0;
        const int stop = 8 * FaceMetrics(face).aveCharWidth;
        return stop > 0 ? (x / stop + 1) * stop - x : 0;
    }
    return FaceGlyph(face, c).advance;
}

int Measure::Width(std::u32string_view chars) const {
    int x = 0;
    for (char32_t c : chars)
        x += Advance(c, x);
    return x;
}

std::u32string Decode(std::string_view bytes) {
    std::u32string out;
    if (DecodeUtf8(bytes, out))
        return out;
    // One malformed sequence makes the whole text count as one character per byte, so the part
    // already decoded has to go.
    out.clear();
    for (char ch : bytes)
        out.push_back(static_cast<unsigned char>(ch));
    return out;
}

std::vector<Line> LayOut(std::string_view bytes, UINT format, int maxWidth,
                         const Measure& measure) {
    const std::u32string all = Decode(bytes);
    std::vector<std::u32string> paragraphs;
    if (format & DT_SINGLELINE) {
        std::u32string joined;
        // Breaks are removed without a space in their place: "a", CR LF, "b" becomes "ab".
        for (char32_t c : all)
            if (!IsBreak(c))
                joined.push_back(c);
        paragraphs.push_back(std::move(joined));
    } else {
        std::size_t start = 0;
        // Runs one past the last character so that the end of the text closes the final paragraph.
        // Empty text therefore still gives one empty line.
        for (std::size_t i = 0; i <= all.size(); ++i) {
            if (i < all.size() && !IsBreak(all[i]))
                continue;
            paragraphs.push_back(all.substr(start, i - start));
            if (i + 1 < all.size() && all[i] == U'\r' && all[i + 1] == U'\n')
                ++i;
            start = i + 1;
        }
        // A final line break starts no further line.
        if (paragraphs.size() > 1 && paragraphs.back().empty())
            paragraphs.pop_back();
    }
    std::vector<Line> lines;
    const bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    for (const std::u32string& p : paragraphs) {
        // Marks go before any measuring, since a '&' that is not drawn must not count towards the
        // width.
        Line line = (format & DT_NOPREFIX) ? Line{p, {}, 0} : StripPrefixes(p);
        if (wrap)
            Wrap(std::move(line), maxWidth, measure, lines);
        else
            lines.push_back(std::move(line));
    }
    // Applied to each line after wrapping, so with both flags a single overlong word is shortened
    // too. The width is taken last and includes the dots.
    for (Line& line : lines) {
        if (format & DT_END_ELLIPSIS)
            Ellipsize(line, maxWidth, measure);
        line.width = measure.Width(line.chars);
    }
    return lines;
}

} // namespace veneer::gdi::text
