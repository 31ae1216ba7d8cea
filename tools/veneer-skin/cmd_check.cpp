// veneer-skin check: what in a skin file keeps the library from building its windows as the
// designer meant, found design by design and control by control.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "commands.h"
#include "designio.h"
#include "resources.h"
#include "veneer/resfile/chunktags.h"

namespace veneerskin {
namespace {

// Prints each finding to stdout as it is made and counts it by level; the counts decide the
// summary line and the exit status. It keeps a reference to the file name, so that string must
// outlive it.
class Findings {
public:
    explicit Findings(const std::string& file) : file_(file) {}
    void Error(const std::string& where, const std::string& field, const std::string& text) {
        Say("error", where, field, text);
        ++errors_;
    }
    void Warning(const std::string& where, const std::string& field, const std::string& text) {
        Say("warning", where, field, text);
        ++warnings_;
    }
    int Errors() const { return errors_; }
    int Warnings() const { return warnings_; }

private:
    void Say(const char* level, const std::string& where, const std::string& field,
             const std::string& text) {
        // An empty field drops the whole field part, so the line goes straight from the place to
        // the text.
        std::printf("%s: %s: %s%s%s%s: %s\n", file_.c_str(), level, where.c_str(),
                    field.empty() ? "" : ", field '", field.c_str(), field.empty() ? "" : "'",
                    text.c_str());
    }
    const std::string& file_;
    int errors_ = 0, warnings_ = 0;
};

std::string Rect(const std::int32_t* r) {
    return std::string("(") + std::to_string(r[0]) + ", " + std::to_string(r[1]) + ", " +
           std::to_string(r[2]) + ", " + std::to_string(r[3]) + ")";
}

// Gives design 3 "Main", or just design 3 when the name is empty.
std::string Named(const char* what, unsigned id, const std::string& name) {
    return std::string(what) + " " + std::to_string(id) + (name.empty() ? "" : " \"" + name + "\"");
}

// A nonzero local picks the design's own list, zero the skin's global one, with no fallback
// between them. Null means the list has no such ID.
CDibEditNode* Find(const Skin& skin, const Design& d, WORD id, BYTE local) {
    return local ? d.locals.FindNode(id) : skin.globals.FindNode(id);
}

std::string Size(const CDib& dib) {
    return std::to_string(dib.GetWidth()) + " x " + std::to_string(dib.GetHeight());
}

// The set refuses an ID it already holds, so each repeat after the first gives a warning: three
// bitmaps with one ID give two.
void DuplicateBitmaps(const CDibEditList& list, const std::string& where, Findings& out) {
    std::set<WORD> seen;
    for (CDibEditNode* n = list.GetFirstNode(); n; n = list.GetNextNode(n))
        if (!seen.insert(n->GetID()).second)
            out.Warning(where, "bitmap " + std::to_string(n->GetID()),
                        "the ID is used twice; only the first bitmap is ever drawn");
}

// Checks each step alone: combine steps for their mode, shapes for how far their operands reach.
// Without a background the limit is 1024; with one of 800 x 600 it is 800 + 1024 = 1824, and it
// never exceeds 32767.
void CheckRegion(const std::vector<tagRGNDETAIL>& steps, const CDib* back, const std::string& where,
                 Findings& out) {
    // The frames refuse a whole outline with any point this far outside the background.
    const std::int64_t extent = std::min<std::int64_t>(
        32767, (back ? std::max(back->GetWidth(), back->GetHeight()) : 0) + 1024);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        tagRGNDETAIL s;
        std::memcpy(&s, &steps[i], sizeof s);
        std::int32_t o[6];
        std::memcpy(o, s.nOperand, sizeof o);
        const std::string field = "region step " + std::to_string(i + 1);
        if (s.dwOperation == veneer::kRegionCOMB) {
            if (o[0] < 1 || o[0] > 5)
                out.Error(where, field,
                          "combine mode " + std::to_string(o[0]) +
                              " is not one of 1 (and) to 5 (copy)");
            continue;
        }
        const bool known = s.dwOperation == veneer::kRegionRECT ||
                           s.dwOperation == veneer::kRegionELLP ||
                           s.dwOperation == veneer::kRegionRRCT;
        if (!known) {
            out.Error(where, field,
                      std::string("\"") + veneer::ChunkTagText(s.dwOperation) +
                          "\" is not a region step");
            continue;
        }
        // kRegionRRCT uses six operands and the other shapes four; the rest are not checked. The
        // break keeps it to one error a step.
        const int n = s.dwOperation == veneer::kRegionRRCT ? 6 : 4;
        for (int k = 0; k < n; ++k)
            if (o[k] < -extent || o[k] > extent) {
                out.Error(where, field,
                          std::to_string(o[k]) +
                              " is so far outside the window that the library drops the whole "
                              "outline");
                break;
            }
    }
}

// Checks one control against its bitmap, the background and the string table. A null back skips
// the bit depth and position checks, a null res the string checks. ids collects the design's
// control IDs over successive calls, so a repeat is reported at the later control.
void CheckControl(const Skin& skin, const Design& d, const Control& c, const CDib* back,
                  const ResourceIDs* res, std::set<WORD>& ids, Findings& out) {
    const std::string where = Named("design", d.id, d.name) + ", " + Named("control", c.id, c.name);
    if (!ids.insert(c.id).second)
        out.Error(where, "id", "another control of the design has this ID");
    // A length of 0 marks an unknown kind; its record layout is then unknown too, so nothing after
    // this point can be read from it.
    const std::size_t fixed = VmkControlRecordLength(c.kind);
    if (!fixed) {
        char kind[16];
        std::snprintf(kind, sizeof kind, "0x%04X", c.kind);
        out.Warning(where, "kind",
                    std::string("kind ") + kind + " is not one the library builds; skipped");
        return;
    }
    if (c.record.size() > fixed)
        out.Warning(where, "size",
                    std::to_string(c.record.size() - fixed) +
                        " bytes after the record are never read");
    tagSPRITEDETAIL dt;
    // Every known kind is read through this common leading part; sliders and text controls copy
    // the same bytes again below into their own structures.
    std::memcpy(&dt, c.record.data(), sizeof dt);
    std::int32_t rc[4], pos[2];
    std::memcpy(rc, dt.rcBitmap, sizeof rc);
    std::memcpy(pos, dt.ptPosition, sizeof pos);
    const CDibEditNode* bmp = Find(skin, d, dt.wBitmapID, dt.bLocalList);
    const bool text = c.kind == VMK_KIND_TEXT;
    if (!bmp) {
        // A text control with bitmap ID 0 has no bitmap, which is allowed; a nonzero ID must exist
        // even there.
        if (!text || dt.wBitmapID)
            out.Error(where, "bitmap",
                      std::string(dt.bLocalList ? "local" : "global") + " bitmap " +
                          std::to_string(dt.wBitmapID) + " is not in the file");
    } else {
        if (back && bmp->GetBitCount() != back->GetBitCount())
            out.Error(where, "bitmap",
                      "bitmap " + std::to_string(dt.wBitmapID) + " has " +
                          std::to_string(bmp->GetBitCount()) + " bits per pixel, the background " +
                          std::to_string(back->GetBitCount()) + ": the library draws neither");
        // Right and bottom are excluded edges, so they may equal the size: (0, 0, 100, 20) fits a
        // 100 x 20 bitmap.
        if (rc[0] < 0 || rc[1] < 0 || rc[2] > bmp->GetWidth() || rc[3] > bmp->GetHeight())
            out.Error(where, "rect",
                      Rect(rc) + " is outside bitmap " + std::to_string(dt.wBitmapID) + " (" +
                          Size(*bmp) + ")");
        // A key pixel is a position, not an edge, so in a bitmap 100 wide the last valid x is 99.
        // The marker value means no key and skips the test.
        if (dt.dwKeyX != VMK_NO_KEY_PIXEL &&
            (dt.dwKeyX >= DWORD(bmp->GetWidth()) || dt.dwKeyY >= DWORD(bmp->GetHeight())))
            out.Error(where, "key",
                      std::string("(") + std::to_string(dt.dwKeyX) + ", " +
                          std::to_string(dt.dwKeyY) + ") is outside bitmap " +
                          std::to_string(dt.wBitmapID) + " (" + Size(*bmp) + ")");
        if (c.kind == VMK_KIND_SLIDERH || c.kind == VMK_KIND_SLIDERV) {
            tagSLIDEREDIT s;
            std::memcpy(&s, c.record.data(), sizeof s);
            std::int32_t th[4];
            std::memcpy(th, s.rcThumb, sizeof th);
            if (th[0] < 0 || th[1] < 0 || th[2] > bmp->GetWidth() || th[3] > bmp->GetHeight() ||
                th[2] <= th[0] || th[3] <= th[1])
                out.Error(where, "thumb",
                          Rect(th) + " is not inside bitmap " + std::to_string(dt.wBitmapID) +
                              " (" + Size(*bmp) + ")");
        }
        // Strips: buttons and horizontal sliders lay their images side by side, vertical
        // sliders stack them; a slider's body has two images and its thumb four.
        const bool vertical = c.kind == VMK_KIND_SLIDERV;
        // The rectangle gives the first image, and the others follow at the same size. A button
        // rectangle from 10 to 40 with 4 images needs 10 + 4 x 30 = 130 pixels, so a width of 120
        // gives a warning. The product is taken in 64 bits to avoid overflow, and an empty span is
        // left to the other checks.
        const auto strip = [&](const char* field, const std::int32_t* r, int images,
                               const char* what) {
            const std::int64_t lo = vertical ? r[1] : r[0], hi = vertical ? r[3] : r[2];
            const int room = vertical ? bmp->GetHeight() : bmp->GetWidth();
            if (hi > lo && lo + std::int64_t{images} * (hi - lo) > room)
                out.Warning(where, field,
                            std::string(what) + " has " + std::to_string(images) + " images " +
                                (vertical ? "stacked" : "side by side") + "; bitmap " +
                                std::to_string(dt.wBitmapID) + " is too " +
                                (vertical ? "short" : "narrow") + " for them");
        };
        if (c.kind == VMK_KIND_BUTTON || c.kind == VMK_KIND_CHECKBUTTON)
            strip("rect", rc, c.kind == VMK_KIND_BUTTON ? 4 : 6,
                  (std::string("a ") + KindName(c.kind) + " strip").c_str());
        if (c.kind == VMK_KIND_SLIDERH || vertical) {
            tagSLIDEREDIT s;
            std::memcpy(&s, c.record.data(), sizeof s);
            std::int32_t th[4];
            std::memcpy(th, s.rcThumb, sizeof th);
            strip("rect", rc, 2, "a slider's body strip");
            strip("thumb", th, 4, "a slider's thumb strip");
        }
    }
    // Runs with or without a bitmap. Position is tested only for a rectangle that is not empty,
    // since its size gives the far edges.
    if (rc[2] <= rc[0] || rc[3] <= rc[1])
        out.Error(where, "rect", Rect(rc) + " is empty");
    else if (back) {
        // With a width of 50, a left position of -20 puts the right edge at 30, which is a
        // warning; -50 puts it at 0, so nothing shows and it is an error.
        const std::int64_t l = pos[0], t = pos[1], r = l + (rc[2] - rc[0]), b = t + (rc[3] - rc[1]);
        if (r <= 0 || b <= 0 || l >= back->GetWidth() || t >= back->GetHeight())
            out.Error(where, "position",
                      "the control lies wholly outside the background (" + Size(*back) + ")");
        else if (l < 0 || t < 0 || r > back->GetWidth() || b > back->GetHeight())
            out.Warning(where, "position",
                        "the control reaches outside the background (" + Size(*back) + ")");
    }
    if (res) {
        // An ID of 0 means no string and passes.
        const auto need = [&](const char* field, DWORD id) {
            if (id && !res->strings.count(id))
                out.Error(where, field,
                          "string " + std::to_string(id) + " is not in the resources");
        };
        need("tooltip", dt.wToolTipID);
        if (text) {
            tagTEXTEDIT t;
            std::memcpy(&t, c.record.data(), sizeof t);
            need("font", t.wFontFaceID);
            need("text", t.dwTextID);
        }
    }
}

} // namespace

// Runs all checks on one skin file. Returns 1 for any error, or if either file cannot be read, and
// 0 when there are only warnings or nothing to report. An empty resources name turns the string
// checks off.
int Check(const std::string& file, const std::string& resources) {
    Findings out(file);
    ResourceIDs ids;
    const ResourceIDs* res = nullptr;
    if (!resources.empty()) {
        std::vector<std::string> errors;
        if (!ReadResources(resources, nullptr, ids, errors)) {
            for (const std::string& e : errors)
                std::fprintf(stderr, "veneer-skin: %s\n", e.c_str());
            return 1;
        }
        res = &ids;
    }
    Skin skin;
    std::vector<DesignNote> notes;
    const bool read = ReadSkinFile(file.c_str(), skin, notes);
    // Notes are reported before the read result is tested, so they are shown even when reading
    // failed; after a successful read they still count as errors.
    for (const DesignNote& n : notes)
        out.Error(n.where, n.field, n.text);
    if (!read) {
        std::printf("%s: the checks stop where the file stops being readable\n", file.c_str());
        return 1;
    }
    DuplicateBitmaps(skin.globals, "global bitmaps", out);
    // Holds the first design of each ID. A later duplicate is reported but still checked in full
    // like the others.
    std::map<WORD, const Design*> designs;
    for (const auto& dp : skin.designs) {
        const Design& d = *dp;
        const std::string where = Named("design", d.id, d.name);
        if (d.id == 0)
            out.Error(where, "id", "a design with ID 0 is never loaded");
        else if (!designs.emplace(d.id, &d).second)
            out.Error(where, "id", "an earlier design has this ID, so this one is never loaded");
        DuplicateBitmaps(d.locals, where, out);
        const CDib* back = nullptr;
        if (!d.frame) {
            out.Warning(where, "background", "none: the window has no picture and no size");
        } else {
            // If the bitmap is missing, back stays null, and the region and control checks go on
            // without it.
            back = Find(skin, d, d.frame->background, d.frame->local);
            if (!back)
                out.Error(where, "background",
                          std::string(d.frame->local ? "local" : "global") + " bitmap " +
                              std::to_string(d.frame->background) + " is not in the file");
            if (d.frame->toolTip > VMK_TOOLTIP_STAYS)
                out.Warning(where, "tooltip",
                            "mode " + std::to_string(d.frame->toolTip) +
                                " is taken as \"autohide\"");
        }
        if (d.region)
            CheckRegion(*d.region, back, where, out);
        if (d.controls) {
            // Made anew for each design, so two designs may use the same control ID.
            std::set<WORD> controlIds;
            for (const Control& c : *d.controls)
                CheckControl(skin, d, c, back, res, controlIds, out);
        }
    }
    std::printf("%s: %d error%s, %d warning%s\n", file.c_str(), out.Errors(),
                out.Errors() == 1 ? "" : "s", out.Warnings(), out.Warnings() == 1 ? "" : "s");
    return out.Errors() ? 1 : 0;
}

} // namespace veneerskin
