// Listing the design group. Every field is read inside the bounds its enclosing size gives,
// so a forged size or count stops the listing with where and why instead of reading past a
// record.
#include "designs.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "veneer/resfile/chunktags.h"
#include "veneer/resfile/designrecords.h"
#include "veneer/resfile/dibeditlist.h"
#include "veneer/resfile/internal/chunkio.h"

using veneer::ChunkTagText;
using veneer::detail::ReadLE;

namespace veneerskin {
namespace {

using ull = unsigned long long;

// A count of zero succeeds without touching the file, which covers empty names. Otherwise a short
// read gives false, because Read returns the number of bytes it actually got.
bool ReadExactly(CFile& file, void* out, size_t n) {
    return n == 0 || file.Read(out, static_cast<UINT>(n)) == n;
}

// Reads inside [position, end) only.
class Bounded {
public:
    // end is an absolute file offset, not a length. The file and stop are borrowed, so several
    // Bounded objects can work on one file position, each with its own end, and report into the
    // same stop.
    Bounded(CFile& file, ULONGLONG end, DesignStop* stop) : file_(file), end_(end), stop_(stop) {}

    // The type of the variable decides how many bytes are taken: a WORD consumes two and a DWORD
    // four. Changing the type of a local that is read through here therefore changes the file
    // layout being parsed.
    template <class T>
    bool Int(T& value, const char* where, const char* field) {
        return Fits(sizeof(T), where, field) && ReadLE(file_, value);
    }
    bool Bytes(void* out, size_t n, const char* where, const char* field) {
        return Fits(n, where, field) && ReadExactly(file_, out, n);
    }
    bool Skip(ULONGLONG n, const char* where, const char* field) {
        if (!Fits(n, where, field))
            return false;
        file_.Seek(static_cast<LONGLONG>(n), CFile::current);
        return true;
    }
    // Looks at the next tag and puts the position back, so a chunk reader can decline a tag that
    // is not its own. Fewer than four bytes left is a plain false without a recorded stop, since
    // every chunk is optional.
    bool Peek(DWORD& tag) {
        const ULONGLONG at = file_.GetPosition();
        if (end_ - at < 4 || !ReadLE(file_, tag))
            return false;
        file_.Seek(static_cast<LONGLONG>(at), CFile::begin);
        return true;
    }
    ULONGLONG At() const { return file_.GetPosition(); }
    ULONGLONG End() const { return end_; }
    CFile& File() { return file_; }
    // Returns false in every case so that a caller can record the stop and leave in one statement.
    // The offset stored is the current position, which may lie well inside the record that where
    // names.
    bool Fail(const char* where, const char* field, const std::string& reason) {
        *stop_ = DesignStop{At(), where, field, reason};
        return false;
    }

private:
    bool Fits(ULONGLONG n, const char* where, const char* field) {
        const ULONGLONG at = At();
        // The order matters: the subtraction is unsigned and would wrap if the position were
        // already past the end. Comparing the remainder with n, rather than adding n to the
        // position, also keeps a huge n from overflowing the sum.
        if (at <= end_ && end_ - at >= n)
            return true;
        return Fail(where, field,
                    "needs " + std::to_string(n) + " bytes, but its record holds only " +
                        std::to_string(at <= end_ ? end_ - at : 0));
    }

    CFile& file_;
    ULONGLONG end_;
    DesignStop* stop_;
};

const char* List(BYTE local) {
    return local ? "local" : "global";
}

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

// Gives nullptr for a kind it does not know, so the result must be tested before it is printed.
// Having a name does not mean a record can be listed: the movable sprite has one, yet Controls
// skips its body.
const char* KindName(DWORD kind) {
    switch (kind) {
    case VMK_KIND_SPRITE:
        return "sprite";
    case VMK_KIND_MOVABLE:
        return "movable sprite";
    case VMK_KIND_BUTTON:
        return "push button";
    case VMK_KIND_CHECKBUTTON:
        return "check button";
    case VMK_KIND_ANIMATION:
        return "animation";
    case VMK_KIND_TEXT:
        return "text";
    case VMK_KIND_SLIDERH:
        return "horizontal slider";
    case VMK_KIND_SLIDERV:
        return "vertical slider";
    default:
        return nullptr;
    }
}

void PrintDetail(const tagSPRITEDETAIL& d) {
    std::printf("        bitmap           %u (%s)\n", d.wBitmapID, List(d.bLocalList));
    // The X coordinate alone says whether there is a key pixel; Y is not looked at when X holds
    // the marker.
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

// Every listed kind begins with the same sprite fields, so these are printed first and the same
// bytes are then copied again, from the start, into the larger struct of the kind. The caller must
// pass a buffer that holds the whole struct for that kind, as no length is checked here.
void PrintRecord(DWORD kind, const BYTE* bytes) {
    tagSPRITEDETAIL d;
    std::memcpy(&d, bytes, sizeof d);
    PrintDetail(d);
    if (kind == VMK_KIND_ANIMATION) {
        tagANIMATIONEDIT a;
        std::memcpy(&a, bytes, sizeof a);
        std::printf("        frames           %d to %d, starting at %d\n", a.nFirstFrame,
                    a.nLastFrame, a.nStartFrame);
        static const char* const modes[] = {"stop and notify", "back and forth", "start again"};
        // The mode comes straight from the file, so it is compared with the table size before it
        // is used as an index.
        std::printf("        end mode         %u (%s)\n", a.dwEndMode,
                    a.dwEndMode < 3 ? modes[a.dwEndMode] : "unknown");
        std::printf("        strip            %s\n", a.dwOrientation ? "vertical" : "horizontal");
    } else if (kind == VMK_KIND_TEXT) {
        tagTEXTEDIT t;
        std::memcpy(&t, bytes, sizeof t);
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
    } else if (kind == VMK_KIND_SLIDERH || kind == VMK_KIND_SLIDERV) {
        tagSLIDEREDIT s;
        std::memcpy(&s, bytes, sizeof s);
        std::printf("        thumb rect       (%d, %d, %d, %d)\n", s.rcThumb[0], s.rcThumb[1],
                    s.rcThumb[2], s.rcThumb[3]);
        std::printf("        range            %d to %d, position %d\n", s.nRangeMin, s.nRangeMax,
                    s.nPosition);
        // The first bound alone selects the default; the second is printed only when the first is
        // a real value.
        if (s.nMovableFirst == VMK_DEFAULT_BOUND)
            std::printf("        movable          default\n");
        else
            std::printf("        movable          %d to %d\n", s.nMovableFirst, s.nMovableSecond);
        std::printf("        page, line       %d, %d\n", s.nPageSize, s.nLineSize);
    }
}

// Local bitmaps are read by the library's own list reader, which works on the file directly and is
// not given the design's end.
bool Locals(Bounded& in) {
    DWORD tag = 0;
    if (!in.Peek(tag) || tag != veneer::kChunkBMPL) {
        std::printf("    local bitmaps: none\n");
        return true;
    }
    const ULONGLONG at = in.At();
    CDibEditList list;
    veneer::ChunkReadFailure failure;
    list.CreateNewNodeFromFile(in.File(), veneer::kChunkBMPL, FALSE, &failure);
    // The bounds can only be checked after the call here, so a group that ran past its design is
    // caught by comparing the position it left behind.
    if (failure.failed || in.At() > in.End())
        return in.Fail("local bitmap group", failure.field.c_str(), failure.reason);
    std::printf("    local bitmaps at offset %llu: %u\n", ull(at), list.GetCount());
    for (CDibEditNode* n = list.GetFirstNode(); n; n = list.GetNextNode(n))
        std::printf("      bitmap %u \"%s\": %d x %d, %d bits\n", n->GetID(), n->GetIDString(),
                    n->GetWidth(), n->GetHeight(), n->GetBitCount());
    return true;
}

bool Frame(Bounded& in) {
    DWORD tag = 0, size = 0, mode = 0;
    WORD background = 0;
    BYTE local = 0;
    if (!in.Peek(tag) || tag != veneer::kChunkFRMF) {
        std::printf("    frame: none\n");
        return true;
    }
    // Peek left the tag unread, so the chunk is read again from its tag onwards.
    if (!in.Int(tag, "frame chunk", "tag") || !in.Int(size, "frame chunk", "size") ||
        !in.Int(background, "frame chunk", "background") ||
        !in.Int(local, "frame chunk", "background list") ||
        !in.Int(mode, "frame chunk", "tooltip mode"))
        return false;
    static const char* const modes[] = {"none", "shown, hides itself", "shown, stays"};
    // A mode of 3 or more is shown with the text of mode 1, next to its number.
    std::printf("    frame: background %u (%s), tooltip %u (%s)\n", background, List(local), mode,
                mode < 3 ? modes[mode] : "shown, hides itself");
    return true;
}

bool Region(Bounded& in) {
    DWORD tag = 0, size = 0, count = 0;
    if (!in.Peek(tag) || tag != veneer::kChunkREGN) {
        std::printf("    region: none\n");
        return true;
    }
    if (!in.Int(tag, "region chunk", "tag") || !in.Int(size, "region chunk", "size") ||
        !in.Int(count, "region chunk", "count"))
        return false;
    // The product is formed in 64 bits because a large count could wrap in 32 bits and seem to
    // fit. Checking the whole script first means nothing of it is printed when its count is
    // impossible.
    if (std::uint64_t{count} * sizeof(tagRGNDETAIL) > in.End() - in.At())
        return in.Fail("region chunk", "steps",
                       std::to_string(count) + " steps do not fit in the design record");
    std::printf("    region: %u steps\n", count);
    static const char* const modes[] = {"?", "and", "or", "xor", "diff", "copy"};
    for (DWORD i = 0; i < count; ++i) {
        tagRGNDETAIL s;
        if (!in.Bytes(&s, sizeof s, "region chunk", "step"))
            return false;
        const std::int32_t* o = s.nOperand;
        const std::string op = ChunkTagText(s.dwOperation);
        // Operators run from 1 to 5 and index the table directly, so operand 2 prints "or"; slot 0
        // is only a filler. Other values print "?" and never reach the table.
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

// The count is not checked in advance. Each record is held to the design's end as it is read, so a
// count that is too high stops at the first record that does not fit, after the earlier ones have
// been listed.
bool Controls(Bounded& in) {
    DWORD tag = 0, size = 0, count = 0;
    if (!in.Peek(tag) || tag != veneer::kChunkCTRL) {
        std::printf("    controls: none\n");
        return true;
    }
    if (!in.Int(tag, "control chunk", "tag") || !in.Int(size, "control chunk", "size") ||
        !in.Int(count, "control chunk", "count"))
        return false;
    std::printf("    controls: %u\n", count);
    for (DWORD i = 0; i < count; ++i) {
        DWORD kind = 0, recordSize = 0;
        WORD id = 0;
        BYTE nameLength = 0;
        if (!in.Int(kind, "control record", "kind") || !in.Int(id, "control record", "id") ||
            !in.Int(recordSize, "control record", "size"))
            return false;
        const char* name = KindName(kind);
        // Bytes of the fixed record that follows the name, by kind. Zero marks a kind whose body
        // is not listed; every kind with a length here also has a name in KindName, which the
        // error text below relies on.
        const std::size_t length = kind == VMK_KIND_SPRITE                                   ? 57
                                   : kind == VMK_KIND_BUTTON || kind == VMK_KIND_CHECKBUTTON ? 58
                                   : kind == VMK_KIND_ANIMATION                              ? 77
                                   : kind == VMK_KIND_TEXT                                   ? 91
                                   : kind == VMK_KIND_SLIDERH || kind == VMK_KIND_SLIDERV    ? 101
                                                                                             : 0;
        if (!length) {
            std::printf("      %s 0x%04X, id %u: skipped (%u bytes)\n",
                        name ? name : "unknown kind", kind, id, recordSize);
            // The record's own size carries the listing over a body it does not interpret, so the
            // next record is still found.
            if (!in.Skip(recordSize, "control record", "body"))
                return false;
            continue;
        }
        // The size counts the name length byte, the name and the fixed record. This first test
        // assumes an empty name, so a sprite needs at least 58 bytes; the test is repeated once
        // the real name length is known.
        if (recordSize < 1 + length)
            return in.Fail("control record", "size",
                           std::to_string(recordSize) + " bytes cannot hold a " + name + " record");
        if (!in.Int(nameLength, "control record", "name length"))
            return false;
        std::string text(nameLength, '\0');
        if (!in.Bytes(text.data(), nameLength, "control record", "name"))
            return false;
        // This must come before the skip below, whose unsigned subtraction would otherwise wrap.
        // For a sprite with a 4-byte name the least size is 1 + 4 + 57 = 62; a size of 70 leaves 8
        // bytes to skip.
        if (recordSize < 1u + nameLength + length)
            return in.Fail("control record", "size",
                           std::to_string(recordSize) + " bytes cannot hold its name and record");
        std::vector<BYTE> record(length);
        if (!in.Bytes(record.data(), length, "control record", "fixed record") ||
            !in.Skip(recordSize - 1 - nameLength - length, "control record", "rest"))
            return false;
        std::printf("      %s, id %u \"%s\"\n", name, id, text.c_str());
        PrintRecord(kind, record.data());
    }
    return true;
}

} // namespace

// Walks the group with two nested limits: the outer one ends with the group, the inner one with
// the design being read, and both move the same file position. Lines are printed as records are
// read, so a listing that fails has already shown what came before the stop.
bool ListDesigns(CFile& file, DWORD count, ULONGLONG end, DesignStop* stop) {
    Bounded group(file, end, stop);
    for (DWORD i = 0; i < count; ++i) {
        WORD id = 0;
        DWORD size = 0;
        BYTE nameLength = 0;
        const ULONGLONG at = group.At();
        if (!group.Int(id, "design record", "design id") ||
            !group.Int(size, "design record", "size"))
            return false;
        // The size counts from the byte after the size field. A design at offset 1000 has its size
        // field end at 1006, so a size of 50 puts its end at 1056. It is held to the group here,
        // because the inner limit is built from it.
        if (size > group.End() - group.At())
            return group.Fail("design record", "size",
                              "announces " + std::to_string(size) + " bytes, but the group holds " +
                                  std::to_string(group.End() - group.At()));
        Bounded design(file, group.At() + size, stop);
        if (!design.Int(nameLength, "design record", "name length"))
            return false;
        std::string name(nameLength, '\0');
        if (!design.Bytes(name.data(), nameLength, "design record", "name"))
            return false;
        std::printf("  design %u \"%s\" at offset %llu, %u bytes%s\n", id, name.c_str(), ull(at),
                    size, id == 0 ? " (ID 0: never loaded)" : "");
        // The four chunks are expected in this order. Each reader prints "none" and consumes
        // nothing when the next tag is not its own, so a chunk out of order is not found later;
        // its bytes are reported as left over below.
        if (!Locals(design) || !Frame(design) || !Region(design) || !Controls(design))
            return false;
        if (design.At() != design.End())
            std::printf("    (%llu bytes after the last chunk)\n", ull(design.End() - design.At()));
        // Moves to the announced end even when bytes were left unread, so the next design starts
        // where its predecessor's size says.
        file.Seek(static_cast<LONGLONG>(design.End()), CFile::begin);
    }
    return true;
}

} // namespace veneerskin
