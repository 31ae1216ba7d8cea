/*
 * Moves one bitmap entry between a stream and a node: an ID, a size, a counted ID string, then a
 * header block and a pixel block, each behind its own length. ReadChunk and RefreshChunk catch a
 * stream exception and put the stream back, while ReadEntry and RefreshEntry let it pass, so that
 * a group reader can undo the whole group. Both paths end in ReadBlocks, which checks each length
 * before allocating for it and replaces the node's bitmap as its last step.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "veneer/bitmap/dibsize.h"
#include "veneer/resfile/dibeditlist.h"
#include "veneer/resfile/internal/chunkio.h"

using namespace veneer::resfile;
using veneer::AllocBlock;
using veneer::HeapBlock;

namespace {

std::string Printf(const char* fmt, auto... args) {
    char text[160];
    std::snprintf(text, sizeof text, fmt, args...);
    return text;
}

using ull = unsigned long long;

// A block length the stream cannot supply is a short read; the stream is moved to its end,
// where reading the block would have left it, without reserving memory for it.
bool FitsInStream(FieldReader& in, ULONGLONG start, DWORD length, const char* field) {
    const std::uint64_t left = Remaining(in.File());
    if (length <= left)
        return true;
    in.File().Seek(0, CFile::end);
    return in.Refuse(start, field,
                     Printf("announces %u bytes, but only %llu remain", length, ull(left)));
}

} // namespace

int CDibEditNode::ReadChunk(CFile& file) {
    return ReadChunk(file, nullptr);
}

int CDibEditNode::ReadChunk(CFile& file, veneer::ChunkReadFailure* failure) {
    const StreamMark mark(file);
    // ReadEntry sets the ID and the ID string before it reaches the blocks, so both are kept for
    // the exception path. The bitmap needs no copy, since ReadBlocks attaches a new one last. An
    // entry refused without an exception returns 0 with whatever ID and string were read, and the
    // stream is not put back.
    const WORD id = m_wID;
    const CString idString = m_strID;
    try {
        return ReadEntry(file, failure);
    } catch (const CFileException& error) {
        m_wID = id;
        m_strID = idString;
        mark.Restore();
        NoteReadError(failure, mark.Offset(), "bitmap entry", error);
        return 0;
    }
}

int CDibEditNode::ReadEntry(CFile& file, veneer::ChunkReadFailure* failure) {
    FieldReader in(file, failure);
    WORD id = 0;
    if (!in.Int(id, "ID"))
        return 0;
    m_wID = id;
    DWORD size = 0;
    BYTE idLength = 0;
    if (!in.Int(size, "size") || !in.Int(idLength, "ID string length"))
        return 0;
    if (!in.Text(idLength, m_strID, "ID string"))
        return 0;
    return ReadBlocks(file, failure);
}

int CDibEditNode::RefreshChunk(CFile& file) {
    return RefreshChunk(file, nullptr);
}

// The stream must stand at the size field, just after the ID, because RefreshEntry does not read
// one. The node's own ID and ID string are not touched.
int CDibEditNode::RefreshChunk(CFile& file, veneer::ChunkReadFailure* failure) {
    const StreamMark mark(file);
    try {
        return RefreshEntry(file, failure);
    } catch (const CFileException& error) {
        mark.Restore();
        NoteReadError(failure, mark.Offset(), "bitmap entry", error);
        return 0;
    }
}

// The bitmap is attached only once both blocks are read, so a stream error before that
// leaves the node's bitmap as it was.
int CDibEditNode::RefreshEntry(CFile& file, veneer::ChunkReadFailure* failure) {
    FieldReader in(file, failure);
    DWORD size = 0;
    BYTE idLength = 0;
    if (!in.Int(size, "size") || !in.Int(idLength, "ID string length"))
        return 0;
    file.Seek(idLength, CFile::current);
    return ReadBlocks(file, failure);
}

int CDibEditNode::ReadBlocks(CFile& file, veneer::ChunkReadFailure* failure) {
    FieldReader in(file, failure);

    ULONGLONG start = in.Start();
    DWORD headerLength = 0;
    if (!in.Int(headerLength, "header block length"))
        return 0;
    // The memcpy and the subtraction from headerLength below rely on this minimum: a shorter block
    // would be read past its end, and the unsigned difference would wrap.
    if (headerLength < sizeof(BITMAPINFOHEADER))
        return in.Refuse(start, "header block length",
                         Printf("is %u, too short for the 40-byte header", headerLength));
    if (!FitsInStream(in, start, headerLength, "header block length"))
        return 0;
    HeapBlock info = AllocBlock(headerLength);
    if (!info)
        return in.Refuse(start, "header block length",
                         Printf("%u bytes cannot be allocated", headerLength));

    start = in.Start();
    if (!in.Bytes(info.get(), headerLength, "header block"))
        return 0;
    BITMAPINFOHEADER header;
    std::memcpy(&header, info.get(), sizeof header);
    if (header.biSize != sizeof(BITMAPINFOHEADER))
        return in.Refuse(
            start, "header block",
            Printf("does not start with a 40-byte header (its size field is %u)", header.biSize));
    const std::uint64_t entryBytes = veneer::DibColorEntryBytes(header);
    // With 1024 bytes of colour entries the header block must hold at least 40 + 1024 = 1064
    // bytes; a longer one is accepted.
    if (entryBytes > headerLength - sizeof(BITMAPINFOHEADER))
        return in.Refuse(start, "header block",
                         Printf("colour entries of %llu bytes do not fit in its %u bytes",
                                ull(entryBytes), headerLength));
    // A negative height, which marks a top-down bitmap, is refused along with zero.
    if (header.biWidth <= 0 || header.biHeight <= 0)
        return in.Refuse(
            start, "header block",
            Printf("size %d x %d is not positive", int(header.biWidth), int(header.biHeight)));
    const std::uint64_t pixelBytes =
        veneer::DibBitsSize(header.biWidth, header.biHeight, header.biBitCount);
    if (pixelBytes == 0)
        return in.Refuse(start, "header block",
                         Printf("%d x %d at %u bits per pixel has no pixel block the library "
                                "can hold",
                                int(header.biWidth), int(header.biHeight),
                                unsigned(header.biBitCount)));

    start = in.Start();
    DWORD pixelLength = 0;
    if (!in.Int(pixelLength, "pixel block length"))
        return 0;
    // A longer pixel block is accepted and read whole, so the stream ends up behind it.
    if (pixelLength < pixelBytes)
        return in.Refuse(
            start, "pixel block length",
            Printf("is %u, less than stride x height = %llu", pixelLength, ull(pixelBytes)));
    if (!FitsInStream(in, start, pixelLength, "pixel block length"))
        return 0;
    HeapBlock bits = AllocBlock(pixelLength);
    if (!bits)
        return in.Refuse(start, "pixel block length",
                         Printf("%u bytes cannot be allocated", pixelLength));
    if (!in.Bytes(bits.get(), pixelLength, "pixel block"))
        return 0;

    Attach(reinterpret_cast<BITMAPINFO*>(info.release()), bits.release());
    return 1;
}

DWORD CDibEditNode::WriteChunk(CFile& file) {
    if (IsEmpty())
        return 0;
    const BITMAPINFOHEADER& header = m_pInfo->bmiHeader;
    const std::uint64_t headerLength =
        sizeof(BITMAPINFOHEADER) + veneer::DibColorEntryBytes(header);
    const std::uint64_t pixelLength =
        veneer::DibBitsSize(header.biWidth, header.biHeight, header.biBitCount);
    const std::string id = StoredText(m_strID, kMaxIDStringLength);
    // The 9 is the ID length byte plus two four-byte block lengths; the 6 added later is the ID
    // and the size field, which the size does not count. Four stored ID bytes, a 40-byte header
    // and 64 pixel bytes give a size of 117 and a returned length of 123. The sum is 64-bit, so it
    // does not wrap before the limit is checked.
    const std::uint64_t size = id.size() + headerLength + pixelLength + 9;
    if (pixelLength == 0 || size + 6 > 0xFFFFFFFFull)
        return 0;
    // A failure here can leave part of the entry in the stream; CDibEditList::SaveFile takes a 0
    // as the failure of the whole group.
    try {
        WriteLE(file, m_wID);
        WriteLE(file, static_cast<DWORD>(size));
        WriteLE(file, static_cast<BYTE>(id.size()));
        WriteBytes(file, id.data(), id.size());
        WriteLE(file, static_cast<DWORD>(headerLength));
        WriteBytes(file, m_pInfo, headerLength);
        WriteLE(file, static_cast<DWORD>(pixelLength));
        WriteBytes(file, m_pBits, pixelLength);
    } catch (const CFileException&) {
        return 0;
    }
    return static_cast<DWORD>(size + 6);
}
