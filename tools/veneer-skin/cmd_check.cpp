// veneer-skin check: what in a skin file keeps the library from building its windows as the
// designer meant, found design by design and control by control.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "commands.h"
#include "controlkinds.h"
#include "designio.h"
#include "resources.h"
#include "veneer/resfile/chunktags.h"

namespace veneerskin {
namespace {

// Prints each finding to standard output as it is made and keeps two counts. Check() bases its
// exit status on the errors; warnings appear in the summary but do not fail the check.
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
    // With a field the line reads: FILE: error: design 3 "Main", field 'id': TEXT. With an empty
    // field, the comma, the word and the quotes all drop out.
    void Say(const char* level, const std::string& where, const std::string& field,
             const std::string& text) {
        std::printf("%s: %s: %s%s%s%s: %s\n", file_.c_str(), level, where.c_str(),
                    field.empty() ? "" : ", field '", field.c_str(), field.empty() ? "" : "'",
                    text.c_str());
    }
    // A reference, so the name passed to the constructor must outlive this object; Check() passes
    // its own parameter.
    const std::string& file_;
    int errors_ = 0, warnings_ = 0;
};

// Named("design", 3, "Main") gives design 3 "Main"; with an empty name it gives design 3.
std::string Named(const char* what, unsigned id, const std::string& name) {
    return std::string(what) + " " + std::to_string(id) + (name.empty() ? "" : " \"" + name + "\"");
}

// A nonzero local looks in the design's own list, zero in the skin's global one. There is no
// fallback from one to the other, and callers must expect null for an ID that is not there.
CDibEditNode* Find(const Skin& skin, const veneer::VmkDesign& d, WORD id, BYTE local) {
    return local ? d.locals.FindNode(id) : skin.globals.FindNode(id);
}

std::string Size(const CDib& dib) {
    return std::to_string(dib.GetWidth()) + " x " + std::to_string(dib.GetHeight());
}

void DuplicateBitmaps(const CDibEditList& list, const std::string& where, Findings& out) {
    std::set<WORD> seen;
    // insert() reports false for an ID already seen, so an ID used three times gives two warnings.
    for (CDibEditNode* n = list.GetFirstNode(); n; n = list.GetNextNode(n))
        if (!seen.insert(n->GetID()).second)
            out.Warning(where, "bitmap " + std::to_string(n->GetID()),
                        "the ID is used twice; only the first bitmap is ever drawn");
}

// A shape may lie anywhere: the frames build each one where it meets the window.
void CheckRegion(const std::vector<tagRGNDETAIL>& steps, const std::string& where, Findings& out) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        tagRGNDETAIL s;
        // Works on copies, with the operands as six plain 32-bit integers, so the record's own
        // alignment and field type do not matter to the tests.
        std::memcpy(&s, &steps[i], sizeof s);
        std::int32_t o[6];
        std::memcpy(o, s.nOperand, sizeof o);
        // Steps are numbered from 1 in messages.
        const std::string field = "region step " + std::to_string(i + 1);
        if (s.dwOperation == veneer::kRegionCOMB) {
            // A combine step is judged by its first operand alone; the other five are not looked
            // at.
            if (o[0] < 1 || o[0] > 5)
                out.Error(where, field,
                          "combine mode " + std::to_string(o[0]) +
                              " is not one of 1 (and) to 5 (copy)");
            continue;
        }
        const bool known = s.dwOperation == veneer::kRegionRECT ||
                           s.dwOperation == veneer::kRegionELLP ||
                           s.dwOperation == veneer::kRegionRRCT;
        if (!known)
            out.Error(where, field,
                      std::string("\"") + veneer::ChunkTagText(s.dwOperation) +
                          "\" is not a region step");
    }
}

// A control's findings, each with its design and control.
class Checking : public ControlCheck {
public:
    // Keeps references to where and out, so it must not outlive them; CheckControl() makes one as
    // a local for a single control.
    Checking(const ControlKind& kind, const CDib& bitmap, WORD bitmapID, const std::string& where,
             Findings& out)
        : ControlCheck(kind, bitmap, bitmapID), where_(where), out_(out) {}
    void Error(const char* field, const std::string& text) const override {
        out_.Error(where_, field, text);
    }
    void Warning(const char* field, const std::string& text) const override {
        out_.Warning(where_, field, text);
    }

private:
    const std::string& where_;
    Findings& out_;
};

// Goes from the ID and kind to the record's bitmap, rectangle, position and strings. back is null
// when the design has no usable background, and res when no resources were given; the tests that
// need them are then skipped. ids gathers the control IDs of one design across calls.
void CheckControl(const Skin& skin, const veneer::VmkDesign& d, const veneer::VmkControl& c,
                  const CDib* back, const ResourceIDs* res, std::set<WORD>& ids, Findings& out) {
    const std::string where = Named("design", d.id, d.name) + ", " + Named("control", c.id, c.name);
    // Entered before the kind is looked up, so a control of an unknown kind still takes part in
    // the duplicate test.
    if (!ids.insert(c.id).second)
        out.Error(where, "id", "another control of the design has this ID");
    const ControlKind* kind = FindControlKind(c.kind);
    if (!kind) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", c.kind);
        out.Warning(where, "kind",
                    std::string("kind ") + code + " is not one the library builds; skipped");
        // Without a known kind there is no telling how to read the record, so none of the later
        // tests apply.
        return;
    }
    // Compared before subtracting, as the difference is unsigned and would wrap for a shorter
    // record.
    if (c.record.size() > kind->length)
        out.Warning(where, "size",
                    std::to_string(c.record.size() - kind->length) +
                        " bytes after the record are never read");
    const tagSPRITEDETAIL dt = c.Fixed<tagSPRITEDETAIL>();
    // rc holds left, top, right and bottom within the bitmap; pos holds the control's left and top
    // on the background.
    std::int32_t rc[4], pos[2];
    std::memcpy(rc, dt.rcBitmap, sizeof rc);
    std::memcpy(pos, dt.ptPosition, sizeof pos);
    const CDibEditNode* bmp = Find(skin, d, dt.wBitmapID, dt.bLocalList);
    if (!bmp) {
        // No bitmap is acceptable in one case: the kind allows it and the ID is 0. An optional
        // bitmap with a nonzero ID that cannot be found is still an error.
        if (!kind->bitmapOptional || dt.wBitmapID)
            out.Error(where, "bitmap",
                      std::string(dt.bLocalList ? "local" : "global") + " bitmap " +
                          std::to_string(dt.wBitmapID) + " is not in the file");
    } else {
        const Checking check(*kind, *bmp, dt.wBitmapID, where, out);
        if (back && bmp->GetBitCount() != back->GetBitCount())
            out.Error(where, "bitmap",
                      "bitmap " + std::to_string(dt.wBitmapID) + " has " +
                          std::to_string(bmp->GetBitCount()) + " bits per pixel, the background " +
                          std::to_string(back->GetBitCount()) + ": the library draws neither");
        // Right and bottom are exclusive, so in a bitmap 200 wide a right edge of 200 passes and
        // 201 does not.
        if (rc[0] < 0 || rc[1] < 0 || rc[2] > bmp->GetWidth() || rc[3] > bmp->GetHeight())
            out.Error(where, "rect", RectText(rc) + " is outside " + check.BitmapText());
        // The marker in dwKeyX alone means no key pixel. Otherwise both are zero-based and
        // unsigned, so a value equal to the width or height is already outside.
        if (dt.dwKeyX != VMK_NO_KEY_PIXEL &&
            (dt.dwKeyX >= DWORD(bmp->GetWidth()) || dt.dwKeyY >= DWORD(bmp->GetHeight())))
            out.Error(where, "key",
                      std::string("(") + std::to_string(dt.dwKeyX) + ", " +
                          std::to_string(dt.dwKeyY) + ") is outside " + check.BitmapText());
        // The kind's own tests measure against the bitmap, so they run only when one was found.
        kind->check(check, c.record.data());
    }
    // Needs no bitmap, so it is tested even when that is missing. An empty rectangle skips the
    // position tests, which would have no area to place.
    if (rc[2] <= rc[0] || rc[3] <= rc[1])
        out.Error(where, "rect", RectText(rc) + " is empty");
    else if (back) {
        // A rectangle's width takes 33 bits when its edges are far apart.
        const std::int64_t l = pos[0], t = pos[1];
        const std::int64_t r = l + (std::int64_t{rc[2]} - rc[0]);
        const std::int64_t b = t + (std::int64_t{rc[3]} - rc[1]);
        // r and b are exclusive edges. A control 50 wide at x = -50 ends at r = 0 and is wholly
        // outside, an error; at x = -20 it ends at 30 and merely sticks out, a warning.
        if (r <= 0 || b <= 0 || l >= back->GetWidth() || t >= back->GetHeight())
            out.Error(where, "position",
                      "the control lies wholly outside the background (" + Size(*back) + ")");
        else if (l < 0 || t < 0 || r > back->GetWidth() || b > back->GetHeight())
            out.Warning(where, "position",
                        "the control reaches outside the background (" + Size(*back) + ")");
    }
    if (res) {
        // String ID 0 means that there is no string, so it is not looked up.
        const StringNeed need = [&](const char* field, DWORD id) {
            if (id && !res->strings.count(id))
                out.Error(where, field,
                          "string " + std::to_string(id) + " is not in the resources");
        };
        // The tooltip is in the part of the record read for every kind; the kind's own function
        // passes its further string IDs to the same test.
        need("tooltip", dt.wToolTipID);
        kind->strings(c.record.data(), need);
    }
}

} // namespace

// Returns 1 if the resources or the skin cannot be read or any error was found, and 0 if there are
// at most warnings. Resources are read first, so a failure there ends the check before the skin is
// opened.
int Check(const std::string& file, const std::string& resources) {
    Findings out(file);
    ResourceIDs ids;
    // Stays null without a resource file, which turns the string tests off instead of reporting
    // every string as missing.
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
    // Reported before read is tested, so that a file that could only be read in part still shows
    // what was found in it.
    for (const DesignNote& n : notes)
        out.Error(n.where, n.field, n.text);
    if (!read) {
        std::printf("%s: the checks stop where the file stops being readable\n", file.c_str());
        return 1;
    }
    DuplicateBitmaps(skin.globals, "global bitmaps", out);
    std::map<WORD, const veneer::VmkDesign*> designs;
    for (const veneer::VmkDesign& d : skin.designs) {
        const std::string where = Named("design", d.id, d.name);
        // ID 0 is handled first and stays out of the map, so several such designs are not reported
        // as duplicates as well. For other IDs emplace() keeps the entry already there, so the
        // first design wins.
        if (d.id == 0)
            out.Error(where, "id", "a design with ID 0 is never loaded");
        else if (!designs.emplace(d.id, &d).second)
            out.Error(where, "id", "an earlier design has this ID, so this one is never loaded");
        DuplicateBitmaps(d.locals, where, out);
        // Stays null if the design has no frame or its bitmap is not found; CheckControl() then
        // leaves out the depth and position tests, so one missing background does not bring an
        // error for each control.
        const CDib* back = nullptr;
        if (!d.frame) {
            out.Warning(where, "background", "none: the window has no picture and no size");
        } else {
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
            CheckRegion(*d.region, where, out);
        if (d.controls) {
            // Fresh for each design: control IDs must differ within a design, but two designs may
            // use the same ones.
            std::set<WORD> controlIds;
            for (const veneer::VmkControl& c : *d.controls)
                CheckControl(skin, d, c, back, res, controlIds, out);
        }
    }
    std::printf("%s: %d error%s, %d warning%s\n", file.c_str(), out.Errors(),
                out.Errors() == 1 ? "" : "s", out.Warnings(), out.Warnings() == 1 ? "" : "s");
    return out.Errors() ? 1 : 0;
}

} // namespace veneerskin
