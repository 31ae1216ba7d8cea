// What each control kind's own fields mean to each command, and the table that joins them.
// Every fixed record begins with tagSPRITEDETAIL, which the commands handle alike; the
// functions here take the rest. A record type without fields of its own, or with nothing to
// check, has nothing to do.
#include "controlkinds.h"

#include <cstdio>
#include <cstring>
#include <ostream>

#include "sourcefields.h"
#include "sourcetext.h"

namespace veneerskin {

// Expects four values and prints them in the order they are stored, so a rectangle reads (left,
// top, right, bottom).
std::string RectText(const std::int32_t* r) {
    return std::string("(") + std::to_string(r[0]) + ", " + std::to_string(r[1]) + ", " +
           std::to_string(r[2]) + ", " + std::to_string(r[3]) + ")";
}

std::string ControlCheck::BitmapText() const {
    return "bitmap " + std::to_string(m_bitmapID) + " (" + std::to_string(m_bitmap.GetWidth()) +
           " x " + std::to_string(m_bitmap.GetHeight()) + ")";
}

// Warns when a strip of equal images, the first of them at r, runs past the bitmap. Only the
// direction of the strip is tested. An empty or reversed rectangle gives no warning here.
void ControlCheck::Strip(const char* field, const std::int32_t* r, int images,
                         const std::string& what, bool vertical) const {
    // Worked out in 64 bits, since the values come from the file and a 32-bit product could
    // overflow. With left 10, right 60 and four images the strip ends at 10 + 4 * 50 = 210: too
    // far for a bitmap 200 wide, while one of 210 just fits.
    const std::int64_t lo = vertical ? r[1] : r[0], hi = vertical ? r[3] : r[2];
    const int room = vertical ? m_bitmap.GetHeight() : m_bitmap.GetWidth();
    if (hi > lo && lo + std::int64_t{images} * (hi - lo) > room)
        Warning(field, what + " has " + std::to_string(images) + " images " +
                           (vertical ? "stacked" : "side by side") + "; bitmap " +
                           std::to_string(m_bitmapID) + " is too " +
                           (vertical ? "short" : "narrow") + " for them");
}

namespace {

// Reading from the source form.
template <class R>
void ReadRecord(Fields&, R&) {}

// Being no template, this overload and those below win over the empty ReadRecord for their own
// record type. A type without an overload falls back to the empty one with no error, and the same
// holds for EmitRecord, ListRecord, CheckRecord and RecordStrings.
void ReadRecord(Fields& f, tagBUTTONEDIT& b) {
    b.bUnused = f.Int<BYTE>("unused", 0, 255, 0);
}

void ReadRecord(Fields& f, tagANIMATIONEDIT& a) {
    std::int64_t v[2] = {0, 0};
    if (f.Ints("frames", 2, kI32Min, kI32Max, v, true)) {
        a.nFirstFrame = std::int32_t(v[0]);
        a.nLastFrame = std::int32_t(v[1]);
    }
    // The first frame is the fallback, so frames has to be read before start: frames = [3, 9]
    // alone starts at 3.
    a.nStartFrame = f.Int<std::int32_t>("start", kI32Min, kI32Max, a.nFirstFrame);
    a.dwEndMode = f.Word<DWORD>("end", {"stop", "bounce", "repeat"}, 0xFFFFFFFF, 0);
    a.dwOrientation = f.Word<DWORD>("strip", {"horizontal", "vertical"}, 0xFFFFFFFF, 0);
}

void ReadRecord(Fields& f, tagTEXTEDIT& t) {
    std::int64_t v[4] = {0, 0, 0, 0};
    if (f.Ints("margins", 4, kI32Min, kI32Max, v))
        for (int i = 0; i < 4; ++i)
            t.rcMargins[i] = std::int32_t(v[i]);
    t.wFontFaceID = f.Int<WORD>("font", 0, 0xFFFF, 0);
    t.nFontSize = f.Int<std::int32_t>("size", kI32Min, kI32Max, 0);
    t.nFontWeight = f.Int<std::int32_t>("weight", kI32Min, kI32Max, 0);
    t.dwTextID = f.Int<DWORD>("text", 0, 0xFFFFFFFF, 0);
    // All bits set stands for the default colour. It is stored first, so a missing color, the word
    // "default" and a faulty value all leave it in place.
    t.dwTextColor = 0xFFFFFFFF;
    if (const toml::node* col = f.Get("color")) {
        // A node that is not a string gives an empty text, which matches no string form; unless it
        // is an integer, it ends in the error below.
        const std::string s = col->is_string() ? col->as_string()->get() : "";
        if (col->is_integer()) {
            // An integer is taken as the stored value itself, with no change of byte order. This
            // is how a colour with a nonzero top byte, which "#RRGGBB" cannot express, is read
            // back.
            t.dwTextColor = f.IntOf<DWORD>(*col, "color", 0, 0xFFFFFFFF, 0xFFFFFFFF);
        } else if (s == "default") {
        } else if (s.size() == 7 && s[0] == '#' &&
                   s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            // The test above let only six hex digits through, so stoul can neither throw nor
            // overflow.
            const DWORD rgb = DWORD(std::stoul(s.substr(1), nullptr, 16));
            // Swaps red and blue, as the record keeps 0x00BBGGRR: "#123456" is read as 0x123456
            // and stored as 0x563412.
            t.dwTextColor = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
        } else {
            f.Error("color", "must be \"#RRGGBB\" or \"default\"", col);
        }
    }
}

void ReadRecord(Fields& f, tagSLIDEREDIT& s) {
    std::int64_t v[4] = {0, 0, 0, 0};
    if (f.Ints("thumb", 4, kI32Min, kI32Max, v, true))
        for (int i = 0; i < 4; ++i)
            s.rcThumb[i] = std::int32_t(v[i]);
    // The range is 0 to 100 unless the source gives one. It must be settled before value is read,
    // whose fallback is the lower end: range = [5, 20] without value puts the slider at 5.
    s.nRangeMin = 0;
    s.nRangeMax = 100;
    if (f.Ints("range", 2, kI32Min, kI32Max, v)) {
        s.nRangeMin = std::int32_t(v[0]);
        s.nRangeMax = std::int32_t(v[1]);
    }
    s.nPosition = f.Int<std::int32_t>("value", kI32Min, kI32Max, s.nRangeMin);
    // Both bounds start as the default, and they are replaced together, only after a whole pair
    // was read. The word "default" and a faulty value change neither.
    s.nMovableFirst = s.nMovableSecond = VMK_DEFAULT_BOUND;
    if (const toml::node* m = f.Get("movable")) {
        if (m->is_string() && m->as_string()->get() == "default") {
        } else if (!m->is_array()) {
            f.Error("movable", "must be [first, second] or \"default\"", m);
        } else if (f.IntsOf(*m, "movable", 2, kI32Min, kI32Max, v)) {
            s.nMovableFirst = std::int32_t(v[0]);
            s.nMovableSecond = std::int32_t(v[1]);
        }
    }
    s.nPageSize = f.Int<std::int32_t>("page", kI32Min, kI32Max, 10);
    s.nLineSize = f.Int<std::int32_t>("line", kI32Min, kI32Max, 1);
}

// Writing the source form.
template <class R>
void EmitRecord(std::ostream&, const R&) {}

void EmitRecord(std::ostream& out, const tagBUTTONEDIT& b) {
    // A BYTE would go to the stream as a character, so it is widened to print as a number.
    out << "unused = " << int(b.bUnused) << "\n";
}

void EmitRecord(std::ostream& out, const tagANIMATIONEDIT& a) {
    out << "frames = [" << a.nFirstFrame << ", " << a.nLastFrame << "]\n";
    out << "start = " << a.nStartFrame << "\n";
    out << "end = " << Word(a.dwEndMode, {"stop", "bounce", "repeat"}) << "\n";
    out << "strip = " << Word(a.dwOrientation, {"horizontal", "vertical"}) << "\n";
}

void EmitRecord(std::ostream& out, const tagTEXTEDIT& t) {
    out << "margins = " << List(t.rcMargins, 4) << "\n";
    out << "font = " << t.wFontFaceID << "\n";
    out << "size = " << t.nFontSize << "\n";
    out << "weight = " << t.nFontWeight << "\n";
    out << "text = " << t.dwTextID << "\n";
    // Three forms, so that each stored value survives a round trip: the default by name, a value
    // with a nonzero top byte as a plain integer, and the rest as "#RRGGBB". 0x01563412 has no
    // such form and is written as 22426642.
    if (t.dwTextColor == 0xFFFFFFFF) {
        out << "color = \"default\"\n";
    } else if (t.dwTextColor >> 24) {
        out << "color = " << t.dwTextColor << "\n";
    } else {
        char buf[16];
        // The low byte is red and is printed first, which undoes the swap made when reading:
        // 0x563412 gives "#123456".
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", t.dwTextColor & 0xFF,
                      t.dwTextColor >> 8 & 0xFF, t.dwTextColor >> 16 & 0xFF);
        out << "color = " << Quote(buf) << "\n";
    }
}

void EmitRecord(std::ostream& out, const tagSLIDEREDIT& s) {
    out << "thumb = " << List(s.rcThumb, 4) << "\n";
    out << "range = [" << s.nRangeMin << ", " << s.nRangeMax << "]\n";
    out << "value = " << s.nPosition << "\n";
    // The word is written only when both bounds are the default. If just one is, the pair is
    // written as numbers, so that the other is not lost.
    if (s.nMovableFirst == VMK_DEFAULT_BOUND && s.nMovableSecond == VMK_DEFAULT_BOUND)
        out << "movable = \"default\"\n";
    else
        out << "movable = [" << s.nMovableFirst << ", " << s.nMovableSecond << "]\n";
    out << "page = " << s.nPageSize << "\n";
    out << "line = " << s.nLineSize << "\n";
}

// veneer-skin info.
template <class R>
void ListRecord(const R&) {}

void ListRecord(const tagANIMATIONEDIT& a) {
    std::printf("        frames           %d to %d, starting at %d\n", a.nFirstFrame, a.nLastFrame,
                a.nStartFrame);
    // In the order of the stored numbers, as in the source form's word list. The mode comes from
    // the file, so it is tested against 3 before it is used as an index.
    static const char* const modes[] = {"stop and notify", "back and forth", "start again"};
    std::printf("        end mode         %u (%s)\n", a.dwEndMode,
                a.dwEndMode < 3 ? modes[a.dwEndMode] : "unknown");
    std::printf("        strip            %s\n", a.dwOrientation ? "vertical" : "horizontal");
}

void ListRecord(const tagTEXTEDIT& t) {
    std::printf("        text margins     (%d, %d, %d, %d)\n", t.rcMargins[0], t.rcMargins[1],
                t.rcMargins[2], t.rcMargins[3]);
    std::printf("        font face        %u%s\n", t.wFontFaceID,
                t.wFontFaceID ? "" : " (default font)");
    std::printf("        font             %d pt, weight %d\n", t.nFontSize, t.nFontWeight);
    std::printf("        text             %u\n", t.dwTextID);
    if (t.dwTextColor == 0xFFFFFFFF)
        std::printf("        colour           default\n");
    else
        std::printf("        colour           0x%06X (0x00BBGGRR)\n", t.dwTextColor);
}

void ListRecord(const tagSLIDEREDIT& s) {
    std::printf("        thumb rect       (%d, %d, %d, %d)\n", s.rcThumb[0], s.rcThumb[1],
                s.rcThumb[2], s.rcThumb[3]);
    std::printf("        range            %d to %d, position %d\n", s.nRangeMin, s.nRangeMax,
                s.nPosition);
    if (s.nMovableFirst == VMK_DEFAULT_BOUND)
        std::printf("        movable          default\n");
    else
        std::printf("        movable          %d to %d\n", s.nMovableFirst, s.nMovableSecond);
    std::printf("        page, line       %d, %d\n", s.nPageSize, s.nLineSize);
}

// veneer-skin check, against the bitmap.
template <class R>
void CheckRecord(const ControlCheck&, const R&) {}

// A button's strip: four images (normal, over, pressed, disabled), a check button's six.
void CheckRecord(const ControlCheck& c, const tagBUTTONEDIT& b) {
    // Strip takes a pointer to std::int32_t, and a field of a byte-packed record need not be
    // aligned for one; the copy is.
    std::int32_t rc[4];
    std::memcpy(rc, b.detail.rcBitmap, sizeof rc);
    c.Strip("rect", rc, c.Kind().code == VMK_KIND_BUTTON ? 4 : 6,
            std::string("a ") + c.Kind().keyword + " strip", false);
}

// A slider's body has two images and its thumb four, stacked on a vertical slider.
void CheckRecord(const ControlCheck& c, const tagSLIDEREDIT& s) {
    std::int32_t rc[4], th[4];
    std::memcpy(rc, s.detail.rcBitmap, sizeof rc);
    std::memcpy(th, s.rcThumb, sizeof th);
    const CDib& bmp = c.Bitmap();
    // The right and bottom edges may equal the bitmap's width and height, as they lie just past
    // the last pixel. An empty or reversed thumb is an error as well.
    if (th[0] < 0 || th[1] < 0 || th[2] > bmp.GetWidth() || th[3] > bmp.GetHeight() ||
        th[2] <= th[0] || th[3] <= th[1])
        c.Error("thumb", RectText(th) + " is not inside " + c.BitmapText());
    const bool vertical = c.Kind().code == VMK_KIND_SLIDERV;
    c.Strip("rect", rc, 2, "a slider's body strip", vertical);
    // In a bitmap 40 wide, a horizontal thumb from 0 to 10 fits exactly with its four images, and
    // one from 0 to 11 needs 44 and brings a warning. A thumb reported above as empty along the
    // strip gets no second message here.
    c.Strip("thumb", th, 4, "a slider's thumb strip", vertical);
}

// veneer-skin check, against the resources.
template <class R>
void RecordStrings(const R&, const StringNeed&) {}

// Passes on both IDs as stored, 0 included; what an ID of 0 calls for is up to need.
void RecordStrings(const tagTEXTEDIT& t, const StringNeed& need) {
    need("font", t.wFontFaceID);
    need("text", t.dwTextID);
}

// The fields come from byte-packed records, so a record is copied out before it is read.
template <class R>
R Copy(const BYTE* bytes) {
    // Copies sizeof(R) bytes without a check, so the caller must have made sure that the record is
    // whole.
    R r;
    std::memcpy(&r, bytes, sizeof r);
    return r;
}

// Builds one table row, binding the five overload sets to record type R behind functions that take
// plain bytes. Ordinary lookup here sees only what is declared above, so a new overload belongs
// before this template; placed after it, the empty version could be chosen without a word.
template <DWORD Code, class R>
constexpr ControlKind Kind(const char* keyword, bool bitmapOptional = false) {
    // Stops the build when a code is paired with a record type of another length. Two types of the
    // same length would pass.
    static_assert(sizeof(R) == VmkControlRecordLength(Code));
    return {Code,
            keyword,
            sizeof(R),
            bitmapOptional,
            [](Fields& f) {
                // Starts zeroed, so fields that no ReadRecord sets are 0. That includes the
                // leading tagSPRITEDETAIL, which is not filled in here.
                R r{};
                ReadRecord(f, r);
                std::vector<BYTE> out(sizeof r);
                std::memcpy(out.data(), &r, sizeof r);
                return out;
            },
            [](std::ostream& out, const BYTE* p) { EmitRecord(out, Copy<R>(p)); },
            [](const BYTE* p) { ListRecord(Copy<R>(p)); },
            [](const ControlCheck& c, const BYTE* p) { CheckRecord(c, Copy<R>(p)); },
            [](const BYTE* p, const StringNeed& need) { RecordStrings(Copy<R>(p), need); }};
}

// The one list of kinds: a new row is found by all three functions below. Codes and keywords must
// stay unique, as the first match wins. Rows may share a record type, as the two buttons and the
// two sliders do; CheckRecord then tells them apart by code.
constexpr ControlKind kKinds[] = {
    Kind<VMK_KIND_SPRITE, tagSPRITEDETAIL>("sprite"),
    Kind<VMK_KIND_BUTTON, tagBUTTONEDIT>("button"),
    Kind<VMK_KIND_CHECKBUTTON, tagBUTTONEDIT>("checkbutton"),
    Kind<VMK_KIND_ANIMATION, tagANIMATIONEDIT>("animation"),
    Kind<VMK_KIND_TEXT, tagTEXTEDIT>("text", true),
    Kind<VMK_KIND_SLIDERH, tagSLIDEREDIT>("hslider"),
    Kind<VMK_KIND_SLIDERV, tagSLIDEREDIT>("vslider"),
};

} // namespace

// The table is static, so the span and the pointers returned below stay valid for the whole run.
std::span<const ControlKind> ControlKinds() {
    return kKinds;
}

// Gives a null pointer for an unknown code, which a file may well contain, so callers must test
// the result.
const ControlKind* FindControlKind(DWORD code) {
    for (const ControlKind& k : kKinds)
        if (k.code == code)
            return &k;
    return nullptr;
}

// Compares the whole text and its case: "Button" finds nothing and gives a null pointer.
const ControlKind* FindControlKind(std::string_view keyword) {
    for (const ControlKind& k : kKinds)
        if (keyword == k.keyword)
            return &k;
    return nullptr;
}

} // namespace veneerskin
