// The design group, written the way the library's frames read it and read back with every
// size checked against what it frames, so that a file is reproduced from its source form only
// when nothing in it is lost.
#include "designio.h"

#include <cstring>

#include "veneer/resfile/chunktags.h"
#include "veneer/resfile/vmkformat.h"

using veneer::ChunkReadFailure;
using veneer::VmkDesignReader;
using veneer::VmkSizeField;

namespace veneerskin {

namespace {

// Opens a skin file and walks it in file order, header, info, globals, then designs, with each
// step starting at the position the last one left. The readers report stops through a
// ChunkReadFailure, which is turned into a fatal note, while a stored size that merely disagrees
// with its contents gives a note that is not fatal and reading goes on. Each design is compared
// with its sizes right after it is read, so notes come out in file order. Designs read before a
// stop stay in the skin, so a caller that gets false can hold a partly filled one.
std::string DesignWhere(const veneer::VmkDesign& d) {
    return "design " + std::to_string(d.id) + (d.name.empty() ? "" : " \"" + d.name + "\"");
}

// What a design's sizes say beside what its parts take, in the order the parts come; the
// last two only of a design read whole.
void NoteSizes(const veneer::VmkDesignSizes& s, const veneer::VmkDesign& d, bool whole,
               const std::string& where, std::vector<DesignNote>& notes) {
    // Everything noted through here is a disagreement the reader got past, hence fatal is false;
    // what stopped a design is noted by the caller.
    const auto note = [&](const char* field, std::string text) {
        notes.push_back({where, field, std::move(text), false});
    };
    // A position of 0 marks a size field that was not met, so a design without this chunk gives no
    // note.
    if (s.frame.at && s.frame.stored != s.frame.taken)
        note("frame size", "says " + std::to_string(s.frame.stored) + " bytes, its fields take " +
                               std::to_string(s.frame.taken));
    // The 4 bytes taken off are the step count that precedes the steps; what remains divides
    // evenly into tagRGNDETAIL records.
    if (s.region.at && s.region.stored != s.region.taken)
        note("region size", "says " + std::to_string(s.region.stored) + " bytes, its " +
                                std::to_string((s.region.taken - 4) / sizeof(tagRGNDETAIL)) +
                                " steps take " + std::to_string(s.region.taken));
    if (s.controls.at) {
        // A chunk claiming more than its design holds is taken to end with the design.
        const ULONGLONG left = s.record.StoredEnd() - s.controls.at;
        // The size is clamped before the second comparison so that one wrong number is not
        // reported twice: 500 announced with 120 left gives the first note, and if the records
        // take 120 there is no second one.
        ULONGLONG size = s.controls.stored;
        if (size > left) {
            note("control chunk size", std::to_string(size) + " bytes announced, " +
                                           std::to_string(left) + " left in the design");
            size = left;
        }
        // After a stop, the taken count covers just the records read so far, so comparing it would
        // blame the size for the cut.
        if (whole && size != s.controls.taken)
            note("control chunk size", "says " + std::to_string(size) +
                                           " bytes, its records take " +
                                           std::to_string(s.controls.taken));
    }
    // A record's size below its name and fixed record, which are read all the same.
    if (whole && d.controls)
        for (std::size_t i = 0; i < s.records.size() && i < d.controls->size(); ++i)
            if (s.records[i].stored != s.records[i].taken)
                note("record size", "control " + std::to_string((*d.controls)[i].id) + ": says " +
                                        std::to_string(s.records[i].stored) +
                                        " bytes, its name and record take " +
                                        std::to_string(s.records[i].taken));
    if (whole && s.record.taken != s.record.stored)
        note("design size",
             std::to_string(s.record.stored - s.record.taken) + " bytes after its last chunk");
}

// The design group at the position, up to the end of the file. Designs read whole are
// appended; every disagreement is noted. False when the group could not be read to its end.
bool ReadDesignGroup(CFile& file, std::vector<veneer::VmkDesign>& designs,
                     std::vector<DesignNote>& notes) {
    // This one object is shared by both readers below and by the lambda, so a note built after a
    // failed call carries the field and reason that call left behind.
    ChunkReadFailure failure;
    const auto fatal = [&](const std::string& where) {
        notes.push_back({where, failure.field, failure.reason, true});
        return false;
    };
    VmkDesignReader top(file, &failure);
    DWORD tag = 0, count = 0;
    VmkSizeField size;
    // A false return without a recorded failure means the group's tag was not there; the two cases
    // below tell too few bytes for a tag from a different tag.
    if (!top.GroupHead(count, &size)) {
        if (failure.failed)
            return fatal("design group");
        if (!top.PeekTag(tag)) {
            notes.push_back({"design group", "tag",
                             "needs 4 bytes, but only " + std::to_string(top.Left()) +
                                 " are left of its record",
                             true});
            return false;
        }
        notes.push_back({"design group", "tag",
                         "is \"" + veneer::ChunkTagText(tag) + "\", not \"DSNG\"", true});
        return false;
    }
    // The stored size counts from the position of the size field, so the end is compared with the
    // end of the file, and one reaching beyond it is cut back. Reading then still goes through the
    // designs that are present.
    ULONGLONG end = size.StoredEnd();
    if (end > top.End()) {
        notes.push_back({"design group", "size",
                         std::to_string(size.stored) + " bytes announced, " +
                             std::to_string(top.End() - size.at) + " left in the file",
                         false});
        end = top.End();
    }
    // A second reader with the group's own end keeps the designs from being read out of bytes that
    // follow the group.
    VmkDesignReader group(file, end, &failure);
    for (DWORD i = 0; i < count; ++i) {
        veneer::VmkDesign d;
        VmkSizeField record;
        veneer::VmkDesignSizes sizes;
        bool read = d.ReadHead(group, record);
        if (!read) {
            fatal("design group");
        } else {
            // The sizes are noted even when the parts fail, since those filled in before the stop
            // may show why it happened; the read flag holds back the comparisons that need a
            // complete design.
            read = d.ReadParts(group, record, &sizes);
            NoteSizes(sizes, d, read, DesignWhere(d), notes);
            if (!read)
                fatal(DesignWhere(d));
        }
        // A design that fails ends the group, as the start of the next one is not looked for. With
        // a count of 3 and a failure at i = 1, one design is kept and two fatal notes are added:
        // the reason, then "says 3 designs; only 1 could be read".
        if (!read) {
            notes.push_back({"design group", "count",
                             "says " + std::to_string(count) + " designs; only " +
                                 std::to_string(i) + " could be read",
                             true});
            return false;
        }
        designs.push_back(std::move(d));
    }
    const ULONGLONG taken = file.GetPosition() - size.at;
    // The comparison uses the clamped end, so a group cut back to the end of the file is judged by
    // the bytes it really has.
    if (taken != end - size.at)
        notes.push_back({"design group", "size",
                         "says " + std::to_string(end - size.at) + " bytes, its designs take " +
                             std::to_string(taken),
                         false});
    if (file.GetPosition() != file.GetLength())
        notes.push_back({"design group", "end",
                         std::to_string(file.GetLength() - file.GetPosition()) +
                             " bytes after the design group",
                         false});
    return true;
}

} // namespace

bool ReadSkinFile(const char* path, Skin& skin, std::vector<DesignNote>& notes) {
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead, &error)) {
        notes.push_back({"file", "open", std::strerror(static_cast<int>(error.m_lOsError)), true});
        return false;
    }
    try {
        CVMKFormat format(file);
        if (!format.InitVerifyVMKFFile()) {
            notes.push_back({"header", "magic", "the file does not begin with \"VMKF\"", true});
            return false;
        }
        veneer::ChunkReadFailure failure;
        // A file that ends right after its header is accepted as a skin with neither info nor
        // designs, and the flags record that so it differs from one with empty chunks.
        skin.hasInfo = file.GetPosition() < file.GetLength();
        if (!skin.hasInfo) {
            skin.hasDesignGroup = false;
            return true;
        }
        // Missing info and damaged info both stop the read here, but just the damaged one has a
        // reason recorded, so the other is noted as "missing".
        if (!format.ParseInfo(&skin.info, &failure) || failure.failed) {
            notes.push_back(
                {"info chunk", failure.field, failure.failed ? failure.reason : "missing", true});
            return false;
        }
        veneer::ChunkReadFailure globals;
        // The global group is optional, and whether the position moved is what tells an absent
        // group from one that is present but empty. Nothing may touch the file between these two
        // position reads.
        const ULONGLONG before = file.GetPosition();
        format.ParseGlobalBMP(skin.globals, &globals);
        skin.hasGlobalGroup = file.GetPosition() != before;
        // Tested after the flag is set, and on the failure object alone, since an absent group is
        // no error.
        if (globals.failed) {
            notes.push_back({"global bitmap group", globals.field, globals.reason, true});
            return false;
        }
        // Bytes left at this point are taken as a design group; if they are something else, the
        // tag check in ReadDesignGroup notes it.
        skin.hasDesignGroup = file.GetPosition() < file.GetLength();
        if (!skin.hasDesignGroup)
            return true;
        return ReadDesignGroup(file, skin.designs, notes);
    } catch (const CFileException& e) {
        // The parsers report malformed content through the failure object; what arrives here is an
        // error of the file itself, such as a failed read.
        notes.push_back({"file", "read", std::strerror(static_cast<int>(e.m_lOsError)), true});
        return false;
    }
}

} // namespace veneerskin
