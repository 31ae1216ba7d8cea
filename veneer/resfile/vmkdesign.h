// The design group of a skin file: one record per window design, each holding its name, its
// local bitmaps, a frame record (background and tooltip mode), a region script and the
// control records. This is the group's one reader and one writer: frames read the design they
// are built from straight from the application's open file, part by part (CGMWERFrame), and
// tools read, explain and write whole groups.
//
// VmkDesignReader reads the parts at the stream's position, never past an end offset: a
// frame reads up to the end of the file, as the sizes of the parts are not needed to read
// them; a tool bounds each design by the size its record gives, so that a size which
// disagrees with its record shows. The records of a control chunk are read inside the
// chunk's size, by frames and tools alike. Every reader returns 1 when its part stood there whole
// and 0 otherwise, leaving its output as it was and the position where the part began. Another
// tag where a chunk belongs means the chunk is absent: nothing is reported. A part cut short or
// refused is reported through the failure the reader was given, which then says where and
// why, with its field named as "part, field" ("control record, size").
#pragma once

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/file.h"
#include "veneer/resfile/designrecords.h"
#include "veneer/resfile/dibeditlist.h"
#include "veneer/resfile/readfailure.h"

namespace veneer {

// The frame chunk's fields.
struct VmkFrameRecord {
    WORD background = 0;
    BYTE local = 1; // nonzero: the design's own bitmaps; 0: the global ones
    DWORD toolTip = VMK_TOOLTIP_NONE;

    bool operator==(const VmkFrameRecord&) const = default;
};

// One control record. For a kind of kVmkControlKinds with a fixed record, record holds that
// record followed by any bytes the record's size gives beyond it. A record of any other kind
// frames nothing but its size, so record holds its whole body and name stays empty.
struct VmkControl {
    DWORD kind = VMK_KIND_SPRITE;
    WORD id = 0;
    std::string name;
    std::vector<BYTE> record;

    // The fixed record, copied out of the byte-packed bytes; fields record does not reach
    // are zero.
    template <class R>
    R Fixed() const {
        R r{};
        if (!record.empty())
            std::memcpy(&r, record.data(), std::min(sizeof r, record.size()));
        return r;
    }
    bool operator==(const VmkControl&) const = default;
};

// A size field as the file stores it, beside what the reader found it to frame: for tools
// that explain a file whose sizes disagree with their contents. at is 0 for a part not read.
struct VmkSizeField {
    DWORD stored = 0;
    ULONGLONG at = 0;    // offset of the first byte the size counts (just after the field)
    ULONGLONG taken = 0; // bytes the part's fields were found to take from there

    ULONGLONG StoredEnd() const { return at + stored; }
};

// The size fields of one design record, as far as it was read; records holds one for each
// control record read.
struct VmkDesignSizes {
    VmkSizeField record, frame, region, controls;
    std::vector<VmkSizeField> records;
};

class VENEER_API VmkDesignReader {
public:
    // Reads from the stream's position up to the end of the file.
    explicit VmkDesignReader(CFile& file, ChunkReadFailure* failure = nullptr) noexcept;
    // Reads from the stream's position, never past end.
    VmkDesignReader(CFile& file, ULONGLONG end, ChunkReadFailure* failure = nullptr) noexcept;

    CFile& File() const { return m_file; }
    ULONGLONG End() const { return m_end; }
    ChunkReadFailure* Failure() const { return m_failure; }
    // Bytes between the position and the end; 0 past it or when the stream cannot say.
    ULONGLONG Left() const noexcept;
    // A reader of what size frames, never past this reader's end.
    VmkDesignReader Inside(const VmkSizeField& size) const noexcept;
    // The four bytes at the position as a tag, the position unchanged; false when fewer
    // are left before the end.
    bool PeekTag(DWORD& tag) const noexcept;

    // "DSNG", its size and its count of design records.
    int GroupHead(DWORD& count, VmkSizeField* size = nullptr);
    // A design record's ID and size, leaving the position on its name.
    int DesignHead(WORD& id, VmkSizeField& size);
    // The name that follows a design record's head, leaving the position on its first chunk.
    int DesignName(std::string& name);
    // Appends the local bitmap group ("BMPL") to list; 0 when none stands there, or when the
    // group cannot be read whole inside the end (the list then keeps what it held).
    int LocalBitmaps(CDibEditList& list);
    // The frame chunk ("FRMF"). A chunk that ends inside its tooltip mode still names its
    // background: frame then takes the background and its list, backgroundRead is set, and 0
    // is returned.
    int Frame(VmkFrameRecord& frame, VmkSizeField* size = nullptr, bool* backgroundRead = nullptr);
    // The region chunk ("REGN"): every step, or none when its count claims more than is left.
    int Region(std::vector<tagRGNDETAIL>& steps, VmkSizeField* size = nullptr);
    // The control chunk's head ("CTRL", size, count). Its records follow, read by Control
    // with a reader Inside the chunk's size: a record running past the chunk ends it.
    int ControlsHead(DWORD& count, VmkSizeField* size = nullptr);
    // One control record. A kind with a fixed record has its name and that record read
    // whatever its size says; the record ends where its size says when that is further, any
    // bytes between kept after the fixed record, and after the fixed record otherwise. size,
    // when given, holds the stored size beside the bytes the record took.
    int Control(VmkControl& control, VmkSizeField* size = nullptr);

private:
    CFile& m_file;
    ULONGLONG m_end = 0;
    ChunkReadFailure* m_failure;
};

class VENEER_API VmkDesign {
public:
    WORD id = 0;
    std::string name; // stored as at most 255 bytes
    CDibEditList locals;
    // Each part is absent from the record when not set; an empty region or control list is
    // a chunk that holds nothing.
    std::optional<VmkFrameRecord> frame;
    std::optional<std::vector<tagRGNDETAIL>> region;
    std::optional<std::vector<VmkControl>> controls;

    // The record's ID, size and name. A size claiming more than the group holds before the
    // group reader's end is refused. Leaves the position on the first chunk.
    int ReadHead(VmkDesignReader& group, VmkSizeField& record);
    // The chunks of the record whose head was just read, none of them past the end its size
    // gives, in place of the design's parts; then moves to that end. sizes, when given, says
    // what each size field stored beside what its part took, as far as reading got.
    int ReadParts(VmkDesignReader& group, const VmkSizeField& record,
                  VmkDesignSizes* sizes = nullptr);
    // Both of them: the whole design in place of this one.
    int Read(VmkDesignReader& group, VmkDesignSizes* sizes = nullptr);

    // Writes the record at the position, every size exact; returns its length, or 0 when a
    // write fails (error, when given, then holds the stream's exception) or the record cannot
    // be framed in 32 bits. A failed write leaves part of the record in the stream: a named
    // file is written atomically by its caller.
    DWORD Write(CFile& file, CFileException* error = nullptr) const;
};

// Writes the design group ("DSNG", size, count, the records) at the position; returns its
// length, or 0 as VmkDesign::Write does.
VENEER_API DWORD WriteVmkDesignGroup(CFile& file, const std::vector<VmkDesign>& designs,
                                     CFileException* error = nullptr);

} // namespace veneer
