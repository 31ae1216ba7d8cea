// Reading the design group. Every field is read inside [position, end): nothing is allocated
// or skipped beyond what the bound still holds, whatever a count or size claims. A stream
// error counts as a part that could not be read.
#include <algorithm>
#include <string>
#include <utility>

#include "veneer/resfile/chunktags.h"
#include "veneer/resfile/internal/chunkio.h"
#include "veneer/resfile/vmkdesign.h"

namespace veneer {

using resfile::FieldReader;
using resfile::NoteReadError;
using resfile::StreamMark;

namespace {

// Fields one after another inside the reader's end.
class Bounded {
public:
    Bounded(CFile& file, ULONGLONG end, ChunkReadFailure* failure)
        : m_file(file), m_end(end), m_failure(failure) {}

    ULONGLONG At() const { return m_file.GetPosition(); }
    // A position past the end gives 0; the plain unsigned difference would wrap to a huge count
    // and let every bound check pass.
    ULONGLONG Left() const {
        const ULONGLONG at = At();
        return at < m_end ? m_end - at : 0;
    }
    // True when the tag stands at the position inside the end; otherwise the chunk is absent.
    bool Tagged(DWORD tag) {
        // A tag that does not match has still been consumed, so this relies on ReadPart to put the
        // stream back.
        DWORD got = 0;
        return Left() >= 4 && ReadLE(m_file, got) && got == tag;
    }
    template <class T>
    bool Int(T& value, const char* field) {
        // The start is taken before the read so that Short can tell how many bytes arrived. The
        // bound is checked first, so a field that crosses the end is refused without consuming any
        // of it.
        const ULONGLONG start = At();
        if (!Fits(sizeof(T), field))
            return false;
        return ReadLE(m_file, value) || Short(start, field, sizeof(T));
    }
    bool Bytes(void* out, std::uint64_t count, const char* field) {
        const ULONGLONG start = At();
        if (!Fits(count, field))
            return false;
        return resfile::ReadBytes(m_file, out, count) || Short(start, field, count);
    }
    bool Size(VmkSizeField& size, const char* field) {
        DWORD stored = 0;
        if (!Int(stored, field))
            return false;
        // The position is taken after the field has been read, so it is the first byte the size
        // counts. The bytes taken stay 0 until the part's reader has finished.
        size = VmkSizeField{stored, At(), 0};
        return true;
    }
    // Whether count more bytes lie inside the end; reports the field when they do not.
    bool Fits(std::uint64_t count, const char* field) {
        const ULONGLONG left = Left();
        if (count <= left)
            return true;
        if (!m_failure)
            return false;
        const std::string wanted = std::to_string(count), held = std::to_string(left);
        // With 4 bytes left for a field of 10, the report says either that the file ends after 4
        // of its 10 bytes or that the record holds only 4, depending on which of the two set the
        // bound.
        return Refuse(field, EndIsTheFile()
                                 ? "the file ends after " + held + " of its " + wanted + " bytes"
                                 : "needs " + wanted + " bytes, but its record holds only " + held);
    }
    bool Refuse(const char* field, std::string reason) {
        return FieldReader(m_file, m_failure).Refuse(At(), field, std::move(reason));
    }
    bool EndIsTheFile() const { return m_end >= m_file.GetLength(); }

private:
    // The stream gave fewer bytes than its length promised.
    bool Short(ULONGLONG start, const char* field, std::uint64_t wanted) {
        // Reached when the bound allowed the read but the stream ran dry, as when the end given to
        // the reader lies beyond the end of the file.
        if (!m_failure)
            return false;
        return FieldReader(m_file, m_failure)
            .Refuse(start, field,
                    "the file ends after " + std::to_string(At() - start) + " of its " +
                        std::to_string(wanted) + " bytes");
    }

    CFile& m_file;
    ULONGLONG m_end;
    ChunkReadFailure* m_failure;
};

// Runs a part's reader. A part that is absent, cut short, refused or broken by a stream
// error puts the stream back where the part began.
template <class Body>
int ReadPart(CFile& file, ChunkReadFailure* failure, const char* part, Body body) {
    // The bodies run here signal failure by returning false and leave the position to this
    // function. They fill their outputs after the last check, since only the stream is put back,
    // not what a body has already assigned.
    const StreamMark mark(file);
    try {
        if (body())
            return 1;
    } catch (const CFileException& error) {
        NoteReadError(failure, mark.Offset(), part, error);
    }
    mark.Restore();
    return 0;
}

// The head of a chunk of counted records (the design group, the control chunk): tag, size
// and count, the count taken so far.
int CountedHead(CFile& file, ULONGLONG end, ChunkReadFailure* failure, DWORD tag,
                const std::string& part, DWORD& count, VmkSizeField* size) {
    return ReadPart(file, failure, part.c_str(), [&] {
        Bounded in(file, end, failure);
        VmkSizeField s;
        DWORD n = 0;
        // The joined field names are temporaries that live until the whole condition has been
        // evaluated, which covers the calls that use them.
        if (!in.Tagged(tag) || !in.Size(s, (part + ", size").c_str()) ||
            !in.Int(n, (part + ", count").c_str()))
            return false;
        // This is 4 at this point, the count alone. ReadParts replaces it for the control chunk
        // once the records have been read.
        s.taken = in.At() - s.at;
        count = n;
        if (size)
            *size = s;
        return true;
    });
}

} // namespace

VmkDesignReader::VmkDesignReader(CFile& file, ChunkReadFailure* failure) noexcept
    : m_file(file), m_failure(failure) {
    try {
        // If this throws, the end stays 0, so Left gives 0 and each part fails its first bound
        // check.
        m_end = file.GetLength();
    } catch (const CFileException&) {
        // A stream that cannot say its length holds nothing to read.
    }
}

VmkDesignReader::VmkDesignReader(CFile& file, ULONGLONG end, ChunkReadFailure* failure) noexcept
    : m_file(file), m_end(end), m_failure(failure) {}

ULONGLONG VmkDesignReader::Left() const noexcept {
    try {
        return Bounded(m_file, m_end, nullptr).Left();
    } catch (const CFileException&) {
        return 0;
    }
}

VmkDesignReader VmkDesignReader::Inside(const VmkSizeField& size) const noexcept {
    // The smaller end wins: a size of 500 starting at offset 100, inside a reader that ends at
    // 300, gives a reader that ends at 300. The new reader shares this one's stream and failure
    // record, so reading through it moves the position of both.
    return VmkDesignReader(m_file, std::min(size.StoredEnd(), m_end), m_failure);
}

bool VmkDesignReader::PeekTag(DWORD& tag) const noexcept {
    bool got = false;
    // No failure record is passed, so peeking reports nothing, not even a stream error.
    ReadPart(m_file, nullptr, "tag", [&] {
        DWORD value = 0;
        got = Left() >= 4 && ReadLE(m_file, value);
        if (got)
            tag = value;
        return false; // the position goes back either way
    });
    return got;
}

int VmkDesignReader::GroupHead(DWORD& count, VmkSizeField* size) {
    return CountedHead(m_file, m_end, m_failure, kChunkDSNG, "design group", count, size);
}

// The size is handed on unchecked; ReadHead compares it with what the group still holds.
int VmkDesignReader::DesignHead(WORD& id, VmkSizeField& size) {
    return ReadPart(m_file, m_failure, "design record", [&] {
        Bounded in(m_file, m_end, m_failure);
        WORD readId = 0;
        VmkSizeField s;
        if (!in.Int(readId, "design record, design id") || !in.Size(s, "design record, size"))
            return false;
        id = readId;
        size = s;
        return true;
    });
}

int VmkDesignReader::DesignName(std::string& name) {
    return ReadPart(m_file, m_failure, "design record", [&] {
        Bounded in(m_file, m_end, m_failure);
        BYTE length = 0;
        if (!in.Int(length, "design record, name length"))
            return false;
        // The length byte alone delimits the name: no terminating zero is expected, and zero bytes
        // inside it are kept. A length of 0 gives an empty name.
        std::string text(length, '\0');
        if (!in.Bytes(text.data(), length, "design record, name"))
            return false;
        name = std::move(text);
        return true;
    });
}

int VmkDesignReader::LocalBitmaps(CDibEditList& list) {
    DWORD tag = 0;
    // Looking at the tag first lets an absent group return without a report or a move of the
    // stream.
    if (!PeekTag(tag) || tag != kChunkBMPL)
        return 0;
    return ReadPart(m_file, m_failure, "local bitmap group", [&] {
        // The list reader knows no end of its own, so the group is checked against ours once
        // it has been read.
        CDibEditList read;
        ChunkReadFailure why;
        // The returned count is not used, as 0 may also mean an empty group; the separate failure
        // record tells whether reading broke. The stream stays open for the parts that follow.
        read.CreateNewNodeFromFile(m_file, kChunkBMPL, FALSE, &why);
        if (why.failed) {
            if (m_failure) {
                *m_failure = std::move(why);
                // A field such as "header block length" is reported as "local bitmap group, header
                // block length".
                m_failure->field = "local bitmap group, " + m_failure->field;
            }
            return false;
        }
        Bounded in(m_file, m_end, m_failure);
        if (m_file.GetPosition() > m_end)
            return in.Refuse("local bitmap group", "reaches past the end of its record");
        // The nodes are moved over after both checks, so a broken or overlong group adds nothing
        // to the caller's list.
        list.Splice(read);
        return true;
    });
}

int VmkDesignReader::Frame(VmkFrameRecord& frame, VmkSizeField* size, bool* backgroundRead) {
    return ReadPart(m_file, m_failure, "frame chunk", [&] {
        Bounded in(m_file, m_end, m_failure);
        VmkSizeField s;
        VmkFrameRecord f;
        if (!in.Tagged(kChunkFRMF) || !in.Size(s, "frame chunk, size") ||
            !in.Int(f.background, "frame chunk, background") ||
            !in.Int(f.local, "frame chunk, background list"))
            return false;
        // Given before the tooltip mode is read: a window built from a chunk cut there still
        // takes its background.
        frame.background = f.background;
        frame.local = f.local;
        // The flag is not cleared when the chunk ends earlier, so the caller must set it to false
        // before the call.
        if (backgroundRead)
            *backgroundRead = true;
        if (!in.Int(f.toolTip, "frame chunk, tooltip mode"))
            return false;
        frame = f;
        // A whole chunk takes 2 + 1 + 4 = 7 bytes. The stored size does not limit the fields; it
        // is passed back for comparison.
        s.taken = in.At() - s.at;
        if (size)
            *size = s;
        return true;
    });
}

int VmkDesignReader::Region(std::vector<tagRGNDETAIL>& steps, VmkSizeField* size) {
    return ReadPart(m_file, m_failure, "region chunk", [&] {
        Bounded in(m_file, m_end, m_failure);
        VmkSizeField s;
        DWORD count = 0;
        if (!in.Tagged(kChunkREGN) || !in.Size(s, "region chunk, size") ||
            !in.Int(count, "region chunk, count"))
            return false;
        // The product is taken in 64 bits because a large count could wrap in 32 bits to a small
        // number and pass the check. Comparing it with what is left before the vector is made
        // keeps a forged count from reserving memory.
        const std::uint64_t bytes = std::uint64_t{count} * sizeof(tagRGNDETAIL);
        if (bytes > in.Left())
            return in.Refuse("region chunk, steps",
                             std::to_string(count) + " steps do not fit in " +
                                 (in.EndIsTheFile() ? "the file" : "the design record"));
        std::vector<tagRGNDETAIL> read(count);
        if (!in.Bytes(read.data(), bytes, "region chunk, steps"))
            return false;
        // A count of 0 arrives here as an empty list and still returns 1, which sets it apart from
        // an absent chunk.
        steps = std::move(read);
        s.taken = in.At() - s.at;
        if (size)
            *size = s;
        return true;
    });
}

int VmkDesignReader::ControlsHead(DWORD& count, VmkSizeField* size) {
    return CountedHead(m_file, m_end, m_failure, kChunkCTRL, "control chunk", count, size);
}

int VmkDesignReader::Control(VmkControl& control, VmkSizeField* size) {
    return ReadPart(m_file, m_failure, "control record", [&] {
        Bounded in(m_file, m_end, m_failure);
        VmkControl c;
        VmkSizeField s;
        if (!in.Int(c.kind, "control record, kind") || !in.Int(c.id, "control record, id") ||
            !in.Size(s, "control record, size"))
            return false;
        // A length of 0 means the kind has no fixed record, and the stored size then decides how
        // much is read.
        const std::size_t length = VmkControlRecordLength(c.kind);
        if (!length) {
            // Nothing but the size frames a kind without a fixed record.
            if (!in.Fits(s.stored, "control record, body"))
                return false;
            c.record.resize(s.stored);
            if (!in.Bytes(c.record.data(), s.stored, "control record, body"))
                return false;
        } else {
            // The name and the fixed record come whatever the size says, as long as they lie
            // inside the chunk; bytes the size gives beyond them stay with the record.
            BYTE nameLength = 0;
            if (!in.Int(nameLength, "control record, name length"))
                return false;
            c.name.resize(nameLength);
            if (!in.Bytes(c.name.data(), nameLength, "control record, name") ||
                !in.Fits(length, "control record, fixed record"))
                return false;
            c.record.resize(length);
            if (!in.Bytes(c.record.data(), length, "control record, fixed record"))
                return false;
            // The count starts at the name length byte. A 5-byte name and a 20-byte fixed record
            // take 1 + 5 + 20 = 26 bytes: a stored size of 30 adds 4 more and makes the record 24
            // bytes long, while a stored size of 10 adds none and the record still ends after 26.
            const std::uint64_t taken = in.At() - s.at;
            if (s.stored > taken) {
                const std::uint64_t rest = s.stored - taken;
                if (!in.Fits(rest, "control record, rest"))
                    return false;
                c.record.resize(length + rest);
                if (!in.Bytes(c.record.data() + length, rest, "control record, rest"))
                    return false;
            }
        }
        s.taken = in.At() - s.at;
        // The caller's record is replaced here, after the last read, so a failure part-way leaves
        // it as it was.
        control = std::move(c);
        if (size)
            *size = s;
        return true;
    });
}

int VmkDesign::ReadHead(VmkDesignReader& group, VmkSizeField& record) {
    CFile& file = group.File();
    const StreamMark mark(file);
    WORD readId = 0;
    VmkSizeField size;
    if (!group.DesignHead(readId, size))
        return 0;
    std::string readName;
    // Tested before subtracting, so a size field that ends at or past the group's end gives no
    // room instead of a wrapped value. With 40 bytes of room a stored size of 40 passes and 41 is
    // refused.
    const ULONGLONG room = group.End() > size.at ? group.End() - size.at : 0;
    if (size.stored > room) {
        FieldReader(file, group.Failure())
            .Refuse(size.at, "design record, size",
                    "announces " + std::to_string(size.stored) + " bytes, but the group holds " +
                        std::to_string(room));
        mark.Restore();
        return 0;
    }
    // The name is bound by the record's own size, not the group's. That size has just been
    // checked, so this end does not lie past the group's.
    VmkDesignReader inside(file, size.StoredEnd(), group.Failure());
    if (!inside.DesignName(readName)) {
        // DesignName goes back no further than the name; this returns to the ID, where the record
        // began.
        mark.Restore();
        return 0;
    }
    id = readId;
    name = std::move(readName);
    record = size;
    return 1;
}

// The position must be on the first chunk, where ReadHead leaves it. The chunks are tried in one
// fixed order: bitmaps, frame, region, controls. A chunk that stands out of that order counts as
// absent, and the closing seek passes over it.
int VmkDesign::ReadParts(VmkDesignReader& group, const VmkSizeField& record,
                         VmkDesignSizes* sizes) {
    CFile& file = group.File();
    const StreamMark mark(file);
    // A part's own failure tells a broken part from an absent one.
    ChunkReadFailure why;
    VmkDesignReader in(file, record.StoredEnd(), &why);
    VmkDesignSizes found;
    found.record = record;
    CDibEditList readLocals;
    std::optional<VmkFrameRecord> readFrame;
    std::optional<std::vector<tagRGNDETAIL>> readRegion;
    std::optional<std::vector<VmkControl>> readControls;
    const auto read = [&] {
        if (!in.LocalBitmaps(readLocals) && why.failed)
            return false;
        VmkFrameRecord f;
        if (in.Frame(f, &found.frame))
            readFrame = f;
        else if (why.failed)
            return false;
        std::vector<tagRGNDETAIL> steps;
        if (in.Region(steps, &found.region))
            readRegion = std::move(steps);
        else if (why.failed)
            return false;
        DWORD count = 0;
        if (in.ControlsHead(count, &found.controls)) {
            VmkDesignReader records = in.Inside(found.controls);
            // The list is set before the loop, so a control chunk with a count of 0 gives an empty
            // list and not an absent one.
            readControls.emplace();
            // Nothing is reserved for the count. Each record needs at least 10 bytes for its kind,
            // ID and size, so a forged count ends the loop when the chunk runs out.
            for (DWORD i = 0; i < count; ++i) {
                VmkControl c;
                VmkSizeField size;
                // A control record has no tag and so cannot be absent: a 0 here is a failure, and
                // it fails the whole design.
                if (!records.Control(c, &size))
                    return false;
                readControls->push_back(std::move(c));
                found.records.push_back(size);
            }
            found.controls.taken = file.GetPosition() - found.controls.at;
        } else if (why.failed) {
            return false;
        }
        // Measured before the seek, which would otherwise make it equal to the stored size each
        // time. It includes the name, since the record's size counts from there.
        found.record.taken = file.GetPosition() - record.at;
        file.Seek(static_cast<LONGLONG>(record.StoredEnd()), CFile::begin);
        return true;
    };
    bool ok = false;
    try {
        ok = read();
    } catch (const CFileException& error) {
        NoteReadError(&why, mark.Offset(), "design record", error);
    }
    // Handed over on failure too, so a tool can show the sizes up to the point where reading
    // stopped.
    if (sizes)
        *sizes = found;
    if (!ok) {
        if (group.Failure())
            *group.Failure() = std::move(why);
        mark.Restore();
        return 0;
    }
    // Each part is replaced, so one the record does not hold is cleared from this design.
    locals = std::move(readLocals);
    frame = readFrame;
    region = std::move(readRegion);
    controls = std::move(readControls);
    return 1;
}

int VmkDesign::Read(VmkDesignReader& group, VmkDesignSizes* sizes) {
    const StreamMark mark(group.File());
    VmkDesign read;
    VmkSizeField record;
    if (!read.ReadHead(group, record))
        return 0;
    // A failure in the parts goes back no further than the first chunk, so the mark taken above
    // returns the stream to the record's ID. The work is done on a separate design, which leaves
    // this one unchanged until both steps succeed.
    if (!read.ReadParts(group, record, sizes)) {
        mark.Restore();
        return 0;
    }
    *this = std::move(read);
    return 1;
}

} // namespace veneer
