/*
 * Turns a LOGFONTA into a small integer face id and serves that face's metrics and glyph bitmaps
 * by id. Fontconfig picks the font file, FreeType opens and renders it, and the results are cached
 * in one engine built on first use. ResolveFace has to come first: ids index the engine's face
 * list and the two lookups do not check them, so the -1 of a failed resolve must not be passed on.
 * Glyphs are rendered when first asked for and then kept.
 */
#include "veneer/platform/gdi/internal/textengine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

namespace veneer::gdi::text {
namespace {

// The face taken when fontconfig finds nothing usable.
constexpr const char* kFallbackFamily = "DejaVu Sans";
constexpr const char* kFallbackFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Characters larger than this are drawn at this size: beyond any window's text, and it bounds
// the glyph bitmaps a caller's font height can ask for.
constexpr int kMaxPixels = 1024;
constexpr int kDefaultPixels = 12;

// bold says whether the matched file is itself bold; when it is not and bold was wanted, the
// glyphs are thickened instead.
struct FaceFile {
    std::string path;
    int index = 0;
    bool bold = false;
};

// Owns its FT_Face, hence no copying: a second copy would free the face twice. The destructor also
// cleans up after an Open that fails halfway.
struct SizedFace {
    FT_Face face = nullptr;
    bool embolden = false;
    Metrics metrics;
    std::unordered_map<char32_t, Glyph> glyphs;

    SizedFace() = default;
    SizedFace(const SizedFace&) = delete;
    SizedFace& operator=(const SizedFace&) = delete;
    ~SizedFace() {
        if (face)
            FT_Done_Face(face);
    }
};

class Engine {
public:
    Engine() {
        if (FT_Init_FreeType(&library_) != 0)
            library_ = nullptr;
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine() {
        // Faces go before the library: FT_Done_FreeType frees every face still open, and a later
        // FT_Done_Face would then act on freed memory.
        faces_.clear();
        if (library_)
            FT_Done_FreeType(library_);
        // Fontconfig keeps its configuration until told to let go; at exit nothing else here
        // uses it.
        FcFini();
    }

    int Resolve(const LOGFONTA& font);
    SizedFace& Face(int id) { return *faces_[static_cast<std::size_t>(id)]; }

private:
    const FaceFile& Match(const std::string& family, bool bold, bool italic);
    int Open(const FaceFile& file, LONG height, bool embolden);

    FT_Library library_ = nullptr;
    // Keyed by family, bold and italic. A map keeps its elements in place, so the reference Match
    // returns outlives later insertions.
    std::map<std::tuple<std::string, bool, bool>, FaceFile> matches_;
    // Keyed by path, index, requested height and embolden. Heights 16 and -16 are separate entries
    // because they mean cell height and character height.
    std::map<std::tuple<std::string, int, LONG, bool>, int> ids_;
    // A face's id is its position here, so entries are only appended. The pointers keep each
    // SizedFace at one address while the vector grows.
    std::vector<std::unique_ptr<SizedFace>> faces_;
};

Engine& TheEngine() {
    static Engine engine;
    return engine;
}

const FaceFile& Engine::Match(const std::string& family, bool bold, bool italic) {
    auto key = std::make_tuple(family, bold, italic);
    auto it = matches_.find(key);
    if (it != matches_.end())
        return it->second;
    // Stays with an empty path when fontconfig gives no file. That result is cached too, and Open
    // answers it with -1.
    FaceFile found;
    if (FcPattern* pattern = FcPatternCreate()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // FcFontMatch expects both substitutions to have been applied to the pattern first.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            // Points into match, so the path has to be copied before match is destroyed.
            FcChar8* file = nullptr;
            int index = 0, weight = FC_WEIGHT_REGULAR;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
                found.path = reinterpret_cast<const char*>(file);
                if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
                    found.index = index;
                if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch)
                    found.bold = weight >= FC_WEIGHT_DEMIBOLD;
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    return matches_.emplace(key, std::move(found)).first->second;
}

int Engine::Open(const FaceFile& file, LONG height, bool embolden) {
    auto key = std::make_tuple(file.path, file.index, height, embolden);
    if (auto it = ids_.find(key); it != ids_.end())
        return it->second;
    auto sized = std::make_unique<SizedFace>();
    // A failure is not entered in ids_, so the same request tries the file again next time.
    if (file.path.empty() ||
        FT_New_Face(library_, file.path.c_str(), file.index, &sized->face) != 0) {
        sized->face = nullptr;
        return -1;
    }
    FT_Face face = sized->face;
    // A positive height is the cell (ascent + descent); scale it to the character height.
    long pixels = height < 0 ? -static_cast<long>(height) : height;
    // Example for a positive height: 20 with 2048 units per em, ascender 1900 and descender -500
    // gives (20 * 2048 + 1200) / 2400 = 17 pixels.
    if (height == 0)
        pixels = kDefaultPixels;
    else if (height > 0 && FT_IS_SCALABLE(face) && face->ascender - face->descender > 0)
        pixels = (static_cast<long>(height) * face->units_per_EM +
                  (face->ascender - face->descender) / 2) /
                 (face->ascender - face->descender);
    pixels = std::clamp<long>(pixels, 1, kMaxPixels);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0)
        return -1;
    sized->embolden = embolden;
    Metrics& m = sized->metrics;
    const long design = face->ascender - face->descender;
    if (height > 0 && FT_IS_SCALABLE(face) && design > 0) {
        // The cell asked for is the cell given, whatever the face's proportions: rounding
        // ascent and descent up apart would make it a pixel or two taller.
        m.height = static_cast<int>(std::min<long>(height, kMaxPixels * 4));
        // Descent is what ascent leaves over, so the two always add up to the cell. With the
        // numbers above, ascent is (20 * 1900 + 1200) / 2400 = 16 and descent 4.
        m.ascent = static_cast<int>((m.height * static_cast<long>(face->ascender) + design / 2) /
                                    design);
        m.descent = m.height - m.ascent;
    } else {
        // FreeType's sizes are in 1/64 pixel; adding 63 before the shift rounds up, so 705 becomes
        // 12. The descender is negative below the baseline, hence the sign change.
        m.ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
        m.descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
        m.height = m.ascent + m.descent;
    }
    m.maxCharWidth = static_cast<int>((face->size->metrics.max_advance + 63) >> 6);
    m.bold = embolden || file.bold;
    const int id = static_cast<int>(faces_.size());
    faces_.push_back(std::move(sized));
    ids_.emplace(key, id);
    // Has to follow the push_back: FaceGlyph looks the new id up in faces_. The width of 'x'
    // stands for the average, and tab stops are computed from it.
    faces_.back()->metrics.aveCharWidth = FaceGlyph(id, U'x').advance;
    return id;
}

int Engine::Resolve(const LOGFONTA& font) {
    if (!library_)
        return -1;
    // The search stops at LF_FACESIZE, so a name that fills the whole array without a NUL is still
    // read within bounds.
    const std::size_t length =
        std::find(font.lfFaceName, font.lfFaceName + LF_FACESIZE, '\0') - font.lfFaceName;
    std::string family(font.lfFaceName, length);
    if (family.empty())
        family = "sans-serif";
    const bool bold = font.lfWeight >= FW_SEMIBOLD;
    // Tries the requested family, then the fallback family, and after the loop the fallback file
    // by path, without fontconfig. Bold is synthesized only where the file found is not bold
    // already.
    for (const std::string& name : {family, std::string(kFallbackFamily)}) {
        const FaceFile& file = Match(name, bold, font.lfItalic != 0);
        const int id = Open(file, font.lfHeight, bold && !file.bold);
        if (id >= 0)
            return id;
    }
    return Open(FaceFile{kFallbackFile, 0, false}, font.lfHeight, bold);
}

Glyph Render(SizedFace& sized, char32_t c) {
    Glyph g;
    FT_Face face = sized.face;
    // A character that cannot be loaded yields a default Glyph, which FaceGlyph caches like any
    // other.
    if (FT_Load_Char(face, c, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0)
        return g;
    FT_GlyphSlot slot = face->glyph;
    if (sized.embolden)
        FT_GlyphSlot_Embolden(slot);
    // Rounded to the nearest pixel, and read after emboldening because that widens the advance. It
    // is set before rendering, so a glyph whose rendering fails still takes up its space.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return g;
    const FT_Bitmap& bm = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    g.coverage.assign(static_cast<std::size_t>(g.width) * g.rows, 0);
    // FreeType's rows may be padded, so they are stepped by pitch, while coverage is packed at
    // exactly width bytes per row.
    const int pitch = std::abs(bm.pitch);
    for (int y = 0; y < g.rows; ++y) {
        const unsigned char* row = bm.buffer + static_cast<std::size_t>(y) * pitch;
        BYTE* out = g.coverage.data() + static_cast<std::size_t>(y) * g.width;
        // One-bit bitmaps hold eight pixels a byte, leftmost in the highest bit: x = 10 is bit 5
        // of byte 1. They are widened to 0 or 255 to match the grey ones.
        for (int x = 0; x < g.width; ++x)
            out[x] = bm.pixel_mode == FT_PIXEL_MODE_MONO
                         ? ((row[x >> 3] >> (7 - (x & 7)) & 1) ? 255 : 0)
                         : row[x];
    }
    return g;
}

} // namespace

int ResolveFace(const LOGFONTA& font) {
    return TheEngine().Resolve(font);
}

const Metrics& FaceMetrics(int face) {
    return TheEngine().Face(face).metrics;
}

// The reference stays valid as more glyphs are added, since an unordered_map does not move its
// elements when it rehashes.
const Glyph& FaceGlyph(int face, char32_t c) {
    SizedFace& sized = TheEngine().Face(face);
    auto it = sized.glyphs.find(c);
    if (it == sized.glyphs.end())
        it = sized.glyphs.emplace(c, Render(sized, c)).first;
    return it->second;
}

} // namespace veneer::gdi::text
