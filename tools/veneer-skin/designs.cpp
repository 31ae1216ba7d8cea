// Listing the design group. The group's reader reads every part inside the bounds its
// enclosing size gives, so a forged size or count stops the listing with where and why
// instead of reading past a record.
#include "designs.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "controlkinds.h"
#include "veneer/resfile/chunktags.h"
#include "veneer/resfile/designrecords.h"
#include "veneer/resfile/dibeditlist.h"
#include "veneer/resfile/vmkdesign.h"

using veneer::ChunkReadFailure;
using veneer::ChunkTagText;
using veneer::VmkDesignReader;

namespace veneerskin {
namespace {

using ull = unsigned long long;

// Prints a design group while reading it, so whatever was listed before a stop stays on the
// output. For each design the helpers run in the order its chunks are stored, local bitmaps,
// frame, region and controls, and each continues from the file position the last one left. They
// share one failure object with the readers: a reader call that returns false without setting it
// means an absent chunk, printed as "none", whereas a set one ends the listing. Controls are
// looked up in the table of kinds, which supplies the printing of the fields beyond the common
// ones.
const char* List(BYTE local) {
    return local ? "local" : "global";
}

// Any value but 2 and 3, 0 included, is listed as the near edge, so an odd value in a file does
// not show up as odd here.
const char* Align(DWORD v) {
    switch (v) {
    case 2:
        return "centre";
    case 3:
        return "far edge";
    default:
        return "near edge";
    }
}

void PrintDetail(const tagSPRITEDETAIL& d) {
    std::printf("        bitmap           %u (%s)\n", d.wBitmapID, List(d.bLocalList));
    // The missing key is marked in the X field alone; Y is not looked at then.
    if (d.dwKeyX == VMK_NO_KEY_PIXEL)
        std::printf("        key              none\n");
    else
        std::printf("        key              pixel (%u, %u)\n", d.dwKeyX, d.dwKeyY);
    std::printf("        bitmap rect      (%d, %d, %d, %d)\n", d.rcBitmap[0], d.rcBitmap[1],
                d.rcBitmap[2], d.rcBitmap[3]);
    std::printf("        position         (%d, %d)\n", d.ptPosition[0], d.ptPosition[1]);
    std::printf("        z-order          %u\n", d.dwZOrder);
    std::printf("        tooltip          %u\n", d.wToolTipID);
    std::printf("        style            0x%08X%s\n", d.dwStyle,
                d.dwStyle & 0x10000000 ? " (visible)" : "");
    std::printf("        state            0x%X\n", d.dwState);
    std::printf("        align            %s / %s\n", Align(d.dwAlignX), Align(d.dwAlignY));
}

bool Locals(VmkDesignReader& in, ChunkReadFailure& stop) {
    // Taken before the read, which moves the position, so that the offset printed is where the
    // chunk starts.
    const ULONGLONG at = in.File().GetPosition();
    CDibEditList list;
    if (!in.LocalBitmaps(list)) {
        // The order of the tests matters: a false return is an error when a failure was recorded
        // and an absent chunk otherwise. Frame, Region and Controls make the same distinction.
        if (stop.failed)
            return false;
        std::printf("    local bitmaps: none\n");
        return true;
    }
    std::printf("    local bitmaps at offset %llu: %u\n", ull(at), list.GetCount());
    for (CDibEditNode* n = list.GetFirstNode(); n; n = list.GetNextNode(n))
        std::printf("      bitmap %u \"%s\": %d x %d, %d bits\n", n->GetID(), n->GetIDString(),
                    n->GetWidth(), n->GetHeight(), n->GetBitCount());
    return true;
}

bool Frame(VmkDesignReader& in, ChunkReadFailure& stop) {
    veneer::VmkFrameRecord f;
    if (!in.Frame(f)) {
        if (stop.failed)
            return false;
        std::printf("    frame: none\n");
        return true;
    }
    // Indexed by the record's tooltip value after a range check; 3 and above are listed with the
    // meaning of 1, though the number itself is printed as stored.
    static const char* const modes[] = {"none", "shown, hides itself", "shown, stays"};
    std::printf("    frame: background %u (%s), tooltip %u (%s)\n", f.background, List(f.local),
                f.toolTip, f.toolTip < 3 ? modes[f.toolTip] : "shown, hides itself");
    return true;
}

bool Region(VmkDesignReader& in, ChunkReadFailure& stop) {
    std::vector<tagRGNDETAIL> steps;
    if (!in.Region(steps)) {
        if (stop.failed)
            return false;
        std::printf("    region: none\n");
        return true;
    }
    std::printf("    region: %zu steps\n", steps.size());
    // Entry 0 is just a filler that lines the names up with modes 1 to 5.
    static const char* const modes[] = {"?", "and", "or", "xor", "diff", "copy"};
    for (const tagRGNDETAIL& step : steps) {
        tagRGNDETAIL s;
        std::memcpy(&s, &step, sizeof s);
        const std::int32_t* o = s.nOperand;
        const std::string op = ChunkTagText(s.dwOperation);
        // For COMB the first operand is a mode and not a coordinate, and it comes from the file,
        // so it is checked before it indexes the names: 4 prints "diff", while 0, 6 or -1 print
        // "?".
        if (s.dwOperation == veneer::kRegionCOMB)
            std::printf("      COMB %d (%s)\n", o[0], o[0] >= 1 && o[0] <= 5 ? modes[o[0]] : "?");
        else if (s.dwOperation == veneer::kRegionRRCT)
            std::printf("      RRCT (%d, %d, %d, %d) corners %d x %d\n", o[0], o[1], o[2], o[3],
                        o[4], o[5]);
        else
            std::printf("      %s (%d, %d, %d, %d)\n", op.c_str(), o[0], o[1], o[2], o[3]);
    }
    return true;
}

bool Controls(VmkDesignReader& in, ChunkReadFailure& stop) {
    DWORD count = 0;
    veneer::VmkSizeField size;
    if (!in.ControlsHead(count, &size)) {
        if (stop.failed)
            return false;
        std::printf("    controls: none\n");
        return true;
    }
    std::printf("    controls: %u\n", count);
    // The records are read through a reader bounded by the chunk's own size, so a count that is
    // too large fails inside the chunk and does not run on into the next design.
    VmkDesignReader records = in.Inside(size);
    for (DWORD i = 0; i < count; ++i) {
        veneer::VmkControl c;
        // No test for an absent record here: the count promised one, so false is an error in any
        // case.
        if (!records.Control(c))
            return false;
        // The record has been read in full by now, so skipping a kind outside the table leaves the
        // position at the next record. The name may still be known to the library, or be null,
        // which must not reach printf.
        const ControlKind* kind = FindControlKind(c.kind);
        if (!kind) {
            const char* name = VmkControlKindName(c.kind);
            std::printf("      %s 0x%04X, id %u: skipped (%zu bytes)\n",
                        name ? name : "unknown kind", c.kind, c.id, c.record.size());
            continue;
        }
        std::printf("      %s, id %u \"%s\"\n", VmkControlKindName(c.kind), c.id, c.name.c_str());
        // The common detail is printed first; the kind's own function gets the start of the whole
        // record, not the part behind the detail.
        PrintDetail(c.Fixed<tagSPRITEDETAIL>());
        kind->list(c.record.data());
    }
    return true;
}

} // namespace

bool ListDesigns(CFile& file, DWORD count, ULONGLONG end, ChunkReadFailure& stop) {
    VmkDesignReader group(file, end, &stop);
    for (DWORD i = 0; i < count; ++i) {
        const ULONGLONG at = file.GetPosition();
        veneer::VmkDesign design;
        veneer::VmkSizeField size;
        // The head must be read through the group's reader, as its size field supplies the bound
        // for everything below.
        if (!design.ReadHead(group, size))
            return false;
        std::printf("  design %u \"%s\" at offset %llu, %u bytes%s\n", design.id,
                    design.name.c_str(), ull(at), size.stored,
                    design.id == 0 ? " (ID 0: never loaded)" : "");
        VmkDesignReader in(file, size.StoredEnd(), &stop);
        // The order is the order of the chunks in the file and must not change; the first false
        // skips the calls after it.
        if (!Locals(in, stop) || !Frame(in, stop) || !Region(in, stop) || !Controls(in, stop))
            return false;
        if (file.GetPosition() != size.StoredEnd())
            std::printf("    (%llu bytes after the last chunk)\n",
                        ull(size.StoredEnd() - file.GetPosition()));
        // The next design begins where this one's stored size ends, wherever its chunks stopped.
        // If they stop at 940 and the size ends at 948, the 8 bytes are mentioned above and passed
        // over here; without the seek they would be read as the next design's head.
        file.Seek(static_cast<LONGLONG>(size.StoredEnd()), CFile::begin);
    }
    return true;
}

} // namespace veneerskin
