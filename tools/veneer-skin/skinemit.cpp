// Writing a skin's source form: the TOML file names every stored field, so that compiling it
// again gives the same bytes; pictures go out as BMP files holding the stored blocks.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>

#include "controlkinds.h"
#include "images.h"
#include "skinsource.h"
#include "sourcetext.h"
#include "veneer/resfile/chunktags.h"
#include "writefailure.h"

namespace fs = std::filesystem;

namespace veneerskin {
namespace {

// Makes a stored name fit for a file name: "Main bg/1" becomes "Main_bg_1". It works byte by byte,
// so a character of several bytes can give several underscores, and the cut at 40 bounds the
// length. Different names can come out equal; Bitmaps sorts that out.
std::string Safe(const std::string& s) {
    std::string out;
    for (char c : s)
        out += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    return out.substr(0, 40);
}

// Builds the TOML text in memory, while Bitmaps writes its BMP files at once. used_ spans every
// call on one Emitter, so file names stay distinct across the global list and all designs.
class Emitter {
public:
    explicit Emitter(const fs::path& dir) : dir_(dir) {}

    // Writes each bitmap of a list and its table in list order. A failure returns at once: BMP
    // files already written stay, but WriteSource then stops before it writes skin.toml.
    bool Bitmaps(const CDibEditList& list, const std::string& table, const std::string& prefix,
                 std::string& why) {
        for (CDibEditNode* n = list.GetFirstNode(); n; n = list.GetNextNode(n)) {
            std::string base = prefix + std::to_string(n->GetID());
            if (*n->GetIDString())
                base.append("-").append(Safe(n->GetIDString()));
            std::string name = "bitmaps/" + base + ".bmp";
            // insert reports whether the name was new. Two global bitmaps with ID 5 and no name
            // become global-5.bmp and global-5-2.bmp; a third gets -3.
            for (int i = 2; !used_.insert(name).second; ++i)
                name = "bitmaps/" + base + "-" + std::to_string(i) + ".bmp";
            const fs::path file = dir_ / name;
            if (n->WriteBmp(file.string().c_str()) != DIBERR_NONE) {
                why = file.string() + ": cannot be written: " + WriteFailure(errno);
                return false;
            }
            // Stating the stored depth and layout lets LoadPicture keep the blocks exactly when
            // the source is compiled, instead of converting to the default 24 bits.
            const Depth d = DepthOf(*n);
            out_ << "\n[[" << table << "]]\n";
            out_ << "id = " << n->GetID() << "\n";
            out_ << "name = " << Quote(n->GetIDString()) << "\n";
            out_ << "file = " << Quote(name) << "\n";
            out_ << "depth = " << d.bits << "\n";
            if (d.bits == 16)
                out_ << "layout = " << (d.layout == DIBFMT_RGB565 ? "\"565\"" : "\"555\"") << "\n";
        }
        return true;
    }

    void Detail(const tagSPRITEDETAIL& d) {
        out_ << "bitmap = " << d.wBitmapID << "\n";
        out_ << "list = " << Word(d.bLocalList, {"global", "local"}) << "\n";
        // Only this exact pair is "none", because ReadDetail restores exactly these two values for
        // it. VMK_NO_KEY_PIXEL with another Y goes out as numbers, so nothing is lost.
        if (d.dwKeyX == VMK_NO_KEY_PIXEL && d.dwKeyY == 0)
            out_ << "key = \"none\"\n";
        else
            out_ << "key = [" << d.dwKeyX << ", " << d.dwKeyY << "]\n";
        out_ << "rect = " << List(d.rcBitmap, 4) << "\n";
        out_ << "position = " << List(d.ptPosition, 2) << "\n";
        out_ << "z = " << d.dwZOrder << "\n";
        out_ << "tooltip = " << d.wToolTipID << "\n";
        // One bit of the style has its own field and the others go out as a number, only when any
        // is set: 0x10000003 gives visible = true and style = 3. ReadDetail joins them again.
        out_ << "visible = " << (d.dwStyle & 0x10000000 ? "true" : "false") << "\n";
        if (d.dwStyle & ~0x10000000u)
            out_ << "style = " << (d.dwStyle & ~0x10000000u) << "\n";
        // Split in the same way: a state of 7 gives enabled = true, checked = true and state = 4.
        out_ << "enabled = " << (d.dwState & 1 ? "true" : "false") << "\n";
        out_ << "checked = " << (d.dwState & 2 ? "true" : "false") << "\n";
        if (d.dwState & ~3u)
            out_ << "state = " << (d.dwState & ~3u) << "\n";
        out_ << "align = [" << Word(d.dwAlignX, {"none", "left", "center", "right"}) << ", "
             << Word(d.dwAlignY, {"none", "top", "center", "bottom"}) << "]\n";
    }

    void Control(const veneer::VmkControl& c) {
        out_ << "\n[[design.control]]\n";
        const ControlKind* kind = FindControlKind(c.kind);
        // emit receives a bare pointer without a length, so the record must hold at least
        // kind->length bytes before the typed path may be taken. The raw form writes no name,
        // since ReadControl refuses one for an unknown kind.
        if (!kind || c.record.size() < kind->length) {
            out_ << "kind = " << c.kind << "\n";
            out_ << "id = " << c.id << "\n";
            out_ << "data = " << Hex(c.record.data(), c.record.size()) << "\n";
            return;
        }
        out_ << "kind = " << Quote(kind->keyword) << "\n";
        out_ << "id = " << c.id << "\n";
        out_ << "name = " << Quote(c.name) << "\n";
        Detail(c.Fixed<tagSPRITEDETAIL>());
        kind->emit(out_, c.record.data());
        // Bytes past the kind's own length are kept as hex, and ReadControl appends them again
        // after the typed part.
        if (c.record.size() > kind->length)
            out_ << "trailing = "
                 << Hex(c.record.data() + kind->length, c.record.size() - kind->length) << "\n";
    }

    // A step gets its short form only if the operands that form leaves out are zero. 0, 0, 100,
    // 50, 0, 0 under kRegionRECT becomes { rect = [0, 0, 100, 50] }; with a 7 in the fifth place
    // it takes the raw op form, which keeps all six.
    void Region(const std::vector<tagRGNDETAIL>& steps) {
        out_ << "region = [\n";
        for (const tagRGNDETAIL& s : steps) {
            std::int32_t o[6];
            std::memcpy(o, s.nOperand, sizeof o);
            const bool zeroFrom4 = !o[4] && !o[5];
            const bool onlyFirst = zeroFrom4 && !o[1] && !o[2] && !o[3];
            if ((s.dwOperation == veneer::kRegionRECT || s.dwOperation == veneer::kRegionELLP) &&
                zeroFrom4)
                out_ << "  { " << (s.dwOperation == veneer::kRegionRECT ? "rect" : "ellipse")
                     << " = " << List(o, 4) << " },\n";
            else if (s.dwOperation == veneer::kRegionRRCT)
                out_ << "  { roundrect = " << List(o, 6) << " },\n";
            else if (s.dwOperation == veneer::kRegionCOMB && onlyFirst && o[0] >= 1 && o[0] <= 5)
                out_ << "  { combine = "
                     << Word(DWORD(o[0] - 1), {"and", "or", "xor", "diff", "copy"}) << " },\n";
            else
                out_ << "  { op = " << Quote(veneer::ChunkTagText(s.dwOperation))
                     << ", operands = " << List(o, 6) << " },\n";
        }
        out_ << "]\n";
    }

    std::ostringstream& Out() { return out_; }

private:
    fs::path dir_;
    std::set<std::string> used_;
    std::ostringstream out_;
};

// skin.toml, written whole or not at all.
bool WriteToml(const fs::path& dir, const std::string& text, std::string& why) {
    const fs::path toml = dir / "skin.toml";
    try {
        veneer::CAtomicFile file;
        CFileException error;
        // Open reports failure through error, while Write and Commit throw; both end in the same
        // message. Commit must come last, once all the text is in the file.
        if (!file.Open(toml.string().c_str(), CFile::modeCreate | CFile::modeWrite, &error)) {
            why = toml.string() + ": cannot be written: " + WriteFailure(error);
            return false;
        }
        file.Write(text.data(), static_cast<UINT>(text.size()));
        file.Commit();
    } catch (const CFileException& x) {
        why = toml.string() + ": cannot be written: " + WriteFailure(x);
        return false;
    }
    return true;
}

} // namespace

// Pictures are written as their tables are built and skin.toml goes last, so a newly written
// source names only pictures that were saved.
bool WriteSource(Skin& skin, const std::string& dirName, std::string& why) {
    const fs::path dir(dirName);
    std::error_code ec;
    fs::create_directories(dir / "bitmaps", ec);
    if (ec) {
        why = (dir / "bitmaps").string() + ": cannot be made: " + WriteFailure(ec.value());
        return false;
    }
    Emitter e(dir);
    // The same stream the Emitter writes to, so the lines written here and its tables fall in the
    // right order.
    auto& out = e.Out();
    const CVMKInfo& i = skin.info;
    out << "# A skin's source form: compile it with `veneer-skin compile skin.toml -o FILE`.\n";
    // Only a file whose chunks differ from what compile writes by itself says which it has.
    const bool emptyGlobals = skin.hasGlobalGroup && !skin.globals.GetCount();
    if (!skin.hasInfo || emptyGlobals || !skin.hasDesignGroup) {
        out << "[chunks]\n";
        if (!skin.hasInfo)
            out << "info = false\n";
        else if (emptyGlobals)
            out << "global_bitmaps = true\n";
        // Without an info chunk this line is not needed: ReadSource takes design_group from info
        // when it is left out.
        if (skin.hasInfo && !skin.hasDesignGroup)
            out << "design_group = false\n";
        // A file that ends after its header has nothing more to say, and ReadSource refuses an
        // [info] table beside info = false.
        if (!skin.hasInfo)
            return WriteToml(dir, out.str(), why);
    }
    out << "[info]\n";
    out << "version = [" << i.GetMajorVersion() << ", " << i.GetMinorVersion() << ", "
        << i.GetBuildVersion() << "]\n";
    out << "language = " << i.GetLanguageCode() << "\n";
    out << "sublanguage = " << i.GetLanguageSubCode() << "\n";
    out << "engine = " << Quote(i.GetEngineDesc()) << "\n";
    out << "application = " << Quote(i.GetAppDesc()) << "\n";
    out << "date = " << Quote(i.GetDateDesc()) << "\n";
    out << "copyright = " << Quote(i.GetCopyrightDesc()) << "\n";
    out << "designer = " << Quote(i.GetDesignerDesc()) << "\n";
    out << "comment = " << Quote(i.GetCommentDesc()) << "\n";
    if (!e.Bitmaps(skin.globals, "bitmap", "global-", why))
        return false;
    for (const veneer::VmkDesign& d : skin.designs) {
        out << "\n[[design]]\n";
        out << "id = " << d.id << "\n";
        out << "name = " << Quote(d.name) << "\n";
        // background is written only for a design with a frame chunk; its presence is what makes
        // ReadDesign create one.
        if (d.frame) {
            out << "background = " << d.frame->background << "\n";
            out << "background_list = " << Word(d.frame->local, {"global", "local"}) << "\n";
            out << "tooltip = " << Word(d.frame->toolTip, {"none", "autohide", "stays"}) << "\n";
        }
        if (d.region)
            e.Region(*d.region);
        // An empty control chunk differs from none at all, so it is written out. It must come
        // before the bitmaps: after a [[design.bitmap]] header, a plain key would belong to that
        // bitmap. The region above stands early for the same reason.
        if (d.controls && d.controls->empty())
            out << "control = []\n";
        if (!e.Bitmaps(d.locals, "design.bitmap", "design" + std::to_string(d.id) + "-", why))
            return false;
        if (d.controls)
            for (const veneer::VmkControl& c : *d.controls)
                e.Control(c);
    }
    return WriteToml(dir, out.str(), why);
}

} // namespace veneerskin
