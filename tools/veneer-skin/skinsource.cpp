// Reading a skin's source form. Every field is checked for its type and its range before it
// is stored, every mistake is reported with its line, and reading goes on after one so that
// a single run lists them all.
#include "skinsource.h"

#include <toml++/toml.h>

#include <filesystem>
#include <optional>
#include <set>

#include "controlkinds.h"
#include "images.h"
#include "sourcefields.h"
#include "veneer/resfile/chunktags.h"

namespace fs = std::filesystem;

namespace veneerskin {

// Gives, for example, skin.toml:12: design 3 "Main": field 'z': and then the text. A line of 0 or
// less, an empty place or an empty field is left out with its punctuation.
std::string FormatError(const SourceError& e) {
    std::string s = e.file;
    if (e.line > 0)
        s += ":" + std::to_string(e.line);
    s += ": ";
    if (!e.where.empty())
        s += e.where + ": ";
    if (!e.field.empty())
        s += "field '" + e.field + "': ";
    return s + e.text;
}

namespace {

void ReadInfo(Fields& f, CVMKInfo& info) {
    // Without a version field the three parts stay 0; the other fields are optional too and fall
    // back to 0 or an empty text.
    std::int64_t v[3] = {0, 0, 0};
    if (f.Has("version"))
        f.Ints("version", 3, 0, 0xFFFF, v);
    info.SetMajorVersion(WORD(v[0]));
    info.SetMinorVersion(WORD(v[1]));
    info.SetBuildVersion(WORD(v[2]));
    info.SetLanguageCode(f.Int<WORD>("language", 0, 0xFFFF, 0));
    info.SetLanguageSubCode(f.Int<WORD>("sublanguage", 0, 0xFFFF, 0));
    info.SetEngineDesc(f.Text("engine", 254).c_str());
    info.SetAppDesc(f.Text("application", 254).c_str());
    info.SetDateDesc(f.Text("date", 254).c_str());
    info.SetCopyrightDesc(f.Text("copyright", 254).c_str());
    info.SetDesignerDesc(f.Text("designer", 254).c_str());
    info.SetCommentDesc(f.Text("comment", 65534).c_str());
    f.Unknown();
}

// What the nested readers share. errors is the caller's own list, so mistakes from every level
// land there in the order found; pictures is null when the caller wants no list of paths.
struct Context {
    std::string file;
    fs::path dir;
    std::vector<SourceError>& errors;
    std::vector<std::string>* pictures;
};

// Serves both the global and the design lists. owner is empty for the global one and otherwise a
// prefix such as design 3 "Main", with its comma, so that messages name the design as well as the
// bitmap. A null node means there are no bitmaps, which is no mistake.
void ReadBitmaps(const toml::node* node, const std::string& owner, Context& cx,
                 CDibEditList& list) {
    if (!node)
        return;
    const toml::array* a = node->as_array();
    if (!a) {
        cx.errors.push_back(
            {cx.file, LineOf(*node), owner, "bitmap", "must be an array of tables ([[bitmap]])"});
        return;
    }
    for (const toml::node& item : *a) {
        const toml::table* t = item.as_table();
        if (!t) {
            cx.errors.push_back(
                {cx.file, LineOf(item), owner, "bitmap", "each bitmap must be a table"});
            continue;
        }
        Fields f(*t, owner + "bitmap", cx.file, cx.errors);
        const WORD id = f.Int<WORD>("id", 0, 0xFFFF, 0, true);
        const std::string name = f.Text("name", CDibEditNode::kMaxIDStringLength);
        // From here on messages name the bitmap, as in bitmap 7 "Back". Mistakes in the ID or the
        // name itself come earlier and say only "bitmap".
        f.SetWhere(owner + "bitmap " + std::to_string(id) +
                   (name.empty() ? "" : " \"" + name + "\""));
        const std::string file = f.Text("file", 4096, true);
        Depth depth;
        depth.bits = f.Int<int>("depth", 8, 24, 24);
        // The range above still lets 12 through, so the three real depths are tested again. Going
        // on with 24 lets the picture itself be checked in the same run.
        if (depth.bits != 8 && depth.bits != 16 && depth.bits != 24) {
            f.Error("depth", "must be 8, 16 or 24", f.Get("depth"));
            depth.bits = 24;
        }
        if (const toml::node* l = f.Get("layout")) {
            // WordOf gives the index of the word, so 1 is "565". Everything else ends as 555,
            // which is also what a 16-bit picture without a layout gets.
            const int layout = f.WordOf<int>(*l, "layout", {"555", "565"}, -1, 0);
            if (depth.bits != 16)
                f.Error("layout", "applies to depth 16 only", l);
            depth.layout = layout == 1 ? DIBFMT_RGB565 : DIBFMT_RGB555;
        } else if (depth.bits == 16) {
            depth.layout = DIBFMT_RGB555;
        }
        // The colour a picture's transparent pixels take (a PNG's alpha below 128).
        std::optional<std::uint32_t> key;
        if (const toml::node* k = f.Get("key")) {
            const std::string text = k->is_string() ? k->as_string()->get() : "";
            // Length and digits are tested before stoul, so it cannot throw: "#FF00FF" gives
            // 0xFF00FF. After a mistake key stays empty and LoadPicture gets a null pointer, as if
            // none had been given.
            if (text.size() == 7 && text[0] == '#' &&
                text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos)
                key = static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16));
            else
                f.Error("key", "must be a colour \"#RRGGBB\"", k);
        }
        f.Unknown();
        if (file.empty())
            continue;
        auto* n = new CDibEditNode;
        std::string why;
        const fs::path path = cx.dir / file;
        // Noted before loading, so the list also holds pictures that turn out to be missing or
        // unusable.
        if (cx.pictures)
            cx.pictures->push_back(path.string());
        // The node belongs to this function until it is appended, so the failure path has to
        // delete it. The pointer to the key colour refers to a local and is good only for the
        // length of the call.
        if (!LoadPicture(path.string(), depth, *n, why, key ? &*key : nullptr)) {
            f.Error("file", file + ": " + why, f.Get("file"));
            delete n;
            continue;
        }
        n->SetID(id);
        n->SetIDString(name.c_str());
        list.AppendNode(n);
    }
}

// Steps are kept in source order. A bad step is reported and left out, and the ones after it are
// still read.
void ReadRegion(Fields& f, const toml::node& node, std::vector<tagRGNDETAIL>& steps) {
    const toml::array* a = node.as_array();
    if (!a) {
        f.Error("region", "must be an array of steps", &node);
        return;
    }
    for (const toml::node& item : *a) {
        const toml::table* t = item.as_table();
        // A step has one key, or is the raw form with op. This also refuses an empty table, which
        // the use of begin() below depends on.
        if (!t || (t->size() != 1 && !t->contains("op"))) {
            f.Error("region",
                    "each step must be one of { rect = [...] }, { ellipse = [...] }, "
                    "{ roundrect = [...] } or { combine = \"...\" }",
                    &item);
            continue;
        }
        tagRGNDETAIL s{};
        std::int64_t v[6] = {0, 0, 0, 0, 0, 0};
        const auto first = t->begin();
        const std::string k(first->first.str());
        const toml::node& value = first->second;
        if (t->contains("op")) {
            // The raw form a file's unknown steps come back as.
            const toml::node* op = t->get("op");
            const toml::node* operands = t->get("operands");
            // op and operands must both be there and alone, and op must be exactly four bytes,
            // since the copy below takes four without looking further.
            if (!op || !op->is_string() || op->as_string()->get().size() != 4 || !operands ||
                t->size() != 2) {
                f.Error("region", "a raw step is { op = \"ABCD\", operands = [6 integers] }",
                        &item);
                continue;
            }
            // The characters are copied in memory order, not built into a number, so the tag's
            // bytes are those of the text on any byte order.
            std::memcpy(&s.dwOperation, op->as_string()->get().data(), 4);
            if (!f.IntsOf(*operands, "region", 6, kI32Min, kI32Max, v))
                continue;
        } else if (k == "rect" || k == "ellipse") {
            s.dwOperation = k == "rect" ? veneer::kRegionRECT : veneer::kRegionELLP;
            if (!f.IntsOf(value, "region", 4, kI32Min, kI32Max, v))
                continue;
        } else if (k == "roundrect") {
            s.dwOperation = veneer::kRegionRRCT;
            if (!f.IntsOf(value, "region", 6, kI32Min, kI32Max, v))
                continue;
        } else if (k == "combine") {
            s.dwOperation = veneer::kRegionCOMB;
            // WordOf falls back to -1 here, so a bad word gives 0 after the 1 is added and the
            // step is dropped. "and" gives 1 and "copy" gives 5, the stored modes.
            v[0] = 1 + f.WordOf<int>(value, "region", {"and", "or", "xor", "diff", "copy"}, 0, -1);
            if (v[0] == 0)
                continue;
        } else {
            f.Error("region", "unknown step '" + k + "': use rect, ellipse, roundrect or combine",
                    &item);
            continue;
        }
        // v began as zeros, so rect, ellipse and combine leave the operands they do not name at 0.
        // That is what Region looks for when it chooses the short form.
        for (int i = 0; i < 6; ++i)
            s.nOperand[i] = static_cast<std::int32_t>(v[i]);
        steps.push_back(s);
    }
}

// Reads hex text with spaces allowed anywhere: "0A ff" gives the bytes 10 and 255. A missing key
// gives an empty result without an error, which suits the optional "trailing".
std::vector<BYTE> FromHex(Fields& f, const char* key) {
    const toml::node* n = f.Get(key);
    std::vector<BYTE> out;
    if (!n)
        return out;
    // A value that is not a string becomes "?", whose odd length fails the test below, so it gets
    // the same message as bad digits.
    const std::string s = n->is_string() ? n->as_string()->get() : std::string("?");
    std::string digits;
    for (char c : s)
        if (c != ' ')
            digits += c;
    const auto nibble = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    bool ok = digits.size() % 2 == 0;
    for (std::size_t i = 0; ok && i < digits.size(); i += 2) {
        const int hi = nibble(digits[i]), lo = nibble(digits[i + 1]);
        ok = hi >= 0 && lo >= 0;
        out.push_back(BYTE(hi << 4 | lo));
    }
    // Bytes gathered before the bad pair are thrown away, so a caller gets the whole value or
    // nothing.
    if (!ok) {
        f.Error(key, "must be a string of hexadecimal byte pairs", n);
        out.clear();
    }
    return out;
}

// The reverse of Emitter::Detail: reads the fields that every typed control starts with. Mistakes
// go into f and the defaults stay in place, so d can be used by the caller either way.
void ReadDetail(Fields& f, tagSPRITEDETAIL& d) {
    d.wBitmapID = f.Int<WORD>("bitmap", 0, 0xFFFF, 0, true);
    d.bLocalList = BYTE(f.Word<int>("list", {"global", "local"}, 255, 1));
    d.dwKeyX = VMK_NO_KEY_PIXEL;
    d.dwKeyY = 0;
    if (const toml::node* k = f.Get("key")) {
        std::int64_t v[2];
        // Nothing to do for "none": the two values set above already mean it, and they also stay
        // when the key is wrong or left out.
        if (k->is_string() && k->as_string()->get() == "none") {
        } else if (!k->is_array()) {
            f.Error("key", "must be [x, y] or \"none\"", k);
        } else if (f.IntsOf(*k, "key", 2, 0, 0xFFFFFFFF, v)) {
            d.dwKeyX = DWORD(v[0]);
            d.dwKeyY = DWORD(v[1]);
        }
    }
    // One buffer serves both fields; values are copied out only after a successful read, so a bad
    // rect does not leak into position.
    std::int64_t v[4] = {0, 0, 0, 0};
    if (f.Ints("rect", 4, kI32Min, kI32Max, v, true))
        for (int i = 0; i < 4; ++i)
            d.rcBitmap[i] = std::int32_t(v[i]);
    if (f.Ints("position", 2, kI32Min, kI32Max, v, true))
        for (int i = 0; i < 2; ++i)
            d.ptPosition[i] = std::int32_t(v[i]);
    d.dwZOrder = f.Int<DWORD>("z", 0, 0xFFFFFFFF, 0);
    d.wToolTipID = f.Int<WORD>("tooltip", 0, 0xFFFF, 0);
    // The bit that visible decides is masked out of style, so the two cannot disagree: visible =
    // false with style = 0x10000001 gives 1.
    d.dwStyle = (f.Bool("visible", true) ? 0x10000000u : 0u) |
                (f.Int<DWORD>("style", 0, 0xFFFFFFFF, 0) & ~0x10000000u);
    // Here too the named fields win: enabled = false with state = 7 keeps only 4.
    d.dwState = (f.Bool("enabled", true) ? 1u : 0u) | (f.Bool("checked", false) ? 2u : 0u) |
                (f.Int<DWORD>("state", 0, 0xFFFFFFFF, 0) & ~3u);
    // 1 is the index of "left" and "top", the default for each axis. A bad word on one axis falls
    // back to it without touching the other.
    d.dwAlignX = d.dwAlignY = DWORD{1};
    if (const toml::node* a = f.Get("align")) {
        const toml::array* arr = a->as_array();
        if (!arr || arr->size() != 2) {
            f.Error("align", "must be [x, y], such as [\"left\", \"top\"]", a);
        } else {
            d.dwAlignX = f.WordOf<DWORD>((*arr)[0], "align", {"none", "left", "center", "right"},
                                         0xFFFFFFFF, DWORD{1});
            d.dwAlignY = f.WordOf<DWORD>((*arr)[1], "align", {"none", "top", "center", "bottom"},
                                         0xFFFFFFFF, DWORD{1});
        }
    }
}

// False means that the kind cannot be told, so nothing else can be read. Other mistakes are only
// recorded in f and still return true; ReadSource fails in the end because its errors list is not
// empty.
bool ReadControl(Fields& f, veneer::VmkControl& c) {
    const toml::node* kindNode = f.Get("kind");
    if (!kindNode) {
        f.Error("kind", "is required");
        return false;
    }
    const ControlKind* kind = nullptr;
    // A number may be a kind that FindControlKind does not know, which leads to the raw form
    // below. A word must be known, because there would be no code to store for it.
    if (kindNode->is_integer()) {
        c.kind = f.IntOf<DWORD>(*kindNode, "kind", 0, 0xFFFFFFFF, 0);
        kind = FindControlKind(c.kind);
    } else {
        const std::string word = kindNode->is_string() ? kindNode->as_string()->get() : "";
        kind = FindControlKind(word);
        if (!kind) {
            std::string list;
            for (const ControlKind& k : ControlKinds())
                list += std::string(list.empty() ? "" : ", ") + "\"" + k.keyword + "\"";
            f.Error("kind", "must be one of " + list, kindNode);
            return false;
        }
        c.kind = kind->code;
    }
    c.id = f.Int<WORD>("id", 0, 0xFFFF, 0, true);
    c.name = f.Text("name", 255);
    // Later messages then read like design 3 "Main", control 12 "OK".
    f.SetWhere(f.Where() + " " + std::to_string(c.id) +
               (c.name.empty() ? "" : " \"" + c.name + "\""));
    // The raw bytes are the whole record, so a separate name would have nowhere to go; it is
    // refused rather than dropped.
    if (!kind) {
        c.record = FromHex(f, "data");
        if (!c.name.empty())
            f.Error("name", "a control of an unknown kind keeps its name inside 'data'");
        f.Unknown();
        return true;
    }
    tagSPRITEDETAIL detail{};
    ReadDetail(f, detail);
    // read returns the kind's full record, and the shared detail is then copied over its start.
    // The record must therefore be at least as long as tagSPRITEDETAIL, and the trailing bytes may
    // be added only after this.
    c.record = kind->read(f);
    std::memcpy(c.record.data(), &detail, sizeof detail);
    const std::vector<BYTE> extra = FromHex(f, "trailing");
    c.record.insert(c.record.end(), extra.begin(), extra.end());
    f.Unknown();
    return true;
}

// d is already in the skin's list when this runs, so a design with mistakes stays there, filled as
// far as it could be read.
void ReadDesign(const toml::table& t, Context& cx, veneer::VmkDesign& d) {
    Fields f(t, "design", cx.file, cx.errors);
    d.id = f.Int<WORD>("id", 0, 0xFFFF, 0, true);
    d.name = f.Text("name", 255);
    const std::string where =
        "design " + std::to_string(d.id) + (d.name.empty() ? "" : " \"" + d.name + "\"");
    f.SetWhere(where);
    ReadBitmaps(f.Get("bitmap"), where + ", ", cx, d.locals);
    // The presence of background alone decides whether the design has a frame chunk, so 0 given
    // outright still makes one.
    if (f.Has("background")) {
        veneer::VmkFrameRecord fr;
        fr.background = f.Int<WORD>("background", 0, 0xFFFF, 0);
        fr.local = BYTE(f.Word<int>("background_list", {"global", "local"}, 255, 1));
        fr.toolTip = f.Word<DWORD>("tooltip", {"none", "autohide", "stays"}, 0xFFFFFFFF, 0);
        d.frame = fr;
    } else {
        // Without a frame these two have no place to be stored, so they are reported instead of
        // being lost.
        for (const char* k : {"background_list", "tooltip"})
            if (const toml::node* n = f.Get(k))
                f.Error(k, "needs a background: the frame chunk holds them together", n);
    }
    if (const toml::node* r = f.Get("region")) {
        // Made before the steps are read, so region = [] yields a region with no steps, which is
        // not the same as no region. The controls below follow the same rule.
        d.region.emplace();
        ReadRegion(f, *r, *d.region);
    }
    if (const toml::node* cs = f.Get("control")) {
        d.controls.emplace();
        const toml::array* a = cs->as_array();
        if (!a) {
            f.Error("control", "must be an array of tables ([[design.control]])", cs);
        } else {
            for (const toml::node& item : *a) {
                const toml::table* ct = item.as_table();
                if (!ct) {
                    f.Error("control", "each control must be a table", &item);
                    continue;
                }
                // Each control has its own Fields, so its messages and its unknown keys are kept
                // apart from the design's.
                Fields cf(*ct, where + ", control", cx.file, cx.errors);
                veneer::VmkControl c;
                if (ReadControl(cf, c))
                    d.controls->push_back(std::move(c));
            }
        }
    }
    f.Unknown();
}

} // namespace

// Only a file that is not valid TOML stops the reading early. On false, skin may be partly filled.
// Entries already in errors also make the result false, so callers start with an empty list.
bool ReadSource(const std::string& path, Skin& skin, std::vector<SourceError>& errors,
                std::vector<std::string>* pictures) {
    toml::table root;
    try {
        root = toml::parse_file(path);
    } catch (const toml::parse_error& e) {
        errors.push_back(
            {path, static_cast<int>(e.source().begin.line), "", "", std::string(e.description())});
        return false;
    }
    // Pictures are looked up from the directory of the source file, wherever the tool is started.
    Context cx{path, fs::path(path).parent_path(), errors, pictures};
    Fields top(root, "", path, errors);
    // Which chunks the file has where it is not what the compiler writes by itself: checked
    // against the rest of the source once that is read.
    const toml::table* chunks = nullptr;
    if (const toml::node* c = top.Get("chunks")) {
        chunks = c->as_table();
        if (!chunks)
            top.Error("chunks", "must be a table ([chunks])", c);
    }
    if (const toml::node* info = top.Get("info")) {
        if (const toml::table* t = info->as_table()) {
            Fields f(*t, "info", path, errors);
            ReadInfo(f, skin.info);
        } else {
            top.Error("info", "must be a table ([info])", info);
        }
    }
    ReadBitmaps(top.Get("bitmap"), "", cx, skin.globals);
    if (const toml::node* ds = top.Get("design")) {
        const toml::array* a = ds->as_array();
        if (!a) {
            top.Error("design", "must be an array of tables ([[design]])", ds);
        } else {
            for (const toml::node& item : *a) {
                if (const toml::table* t = item.as_table()) {
                    // The new design is filled in place. The reference stays good because nothing
                    // else is added to the list until ReadDesign returns.
                    ReadDesign(*t, cx, skin.designs.emplace_back());
                } else {
                    top.Error("design", "each design must be a table", &item);
                }
            }
        }
    }
    // Without a [chunks] table the defaults in Skin stand: info and design group present, and no
    // empty global group.
    if (chunks) {
        Fields f(*chunks, "chunks", path, errors);
        skin.hasInfo = f.Bool("info", true);
        // Defaults follow what was read: a source with global bitmaps has the group unless it says
        // otherwise, and info = false alone also turns the design group off.
        skin.hasGlobalGroup = f.Bool("global_bitmaps", skin.globals.GetCount() > 0);
        skin.hasDesignGroup = f.Bool("design_group", skin.hasInfo);
        // Root keys are tested as well as the flags, so even an empty [info] beside info = false
        // is a contradiction. The chain reports only the first one it meets, as the later tests
        // make sense only for a file that has its info chunk.
        if (!skin.hasInfo &&
            (root.contains("info") || root.contains("bitmap") || root.contains("design") ||
             skin.hasGlobalGroup || skin.hasDesignGroup))
            f.Error("info",
                    "a file without its info chunk ends after its header: it has no [info], "
                    "bitmaps, designs or groups",
                    f.Get("info"));
        else if (!skin.hasGlobalGroup && skin.globals.GetCount())
            f.Error("global_bitmaps", "is false, yet the source has global bitmaps",
                    f.Get("global_bitmaps"));
        else if (!skin.hasDesignGroup && !skin.designs.empty())
            f.Error("design_group", "is false, yet the source has designs", f.Get("design_group"));
        f.Unknown();
    }
    top.Unknown();
    return errors.empty();
}

} // namespace veneerskin
