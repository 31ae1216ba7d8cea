// Writing the design group in the layout the readers take: every size exact, the parts of a
// record in their fixed order, each only when the design has it.
#include <algorithm>
#include <cstdint>

#include "veneer/resfile/chunktags.h"
#include "veneer/resfile/internal/chunkio.h"
#include "veneer/resfile/vmkdesign.h"

namespace veneer {

using resfile::WriteBytes;

namespace {

// A u32 size written as 0 and filled in once what it counts is written.
class SizeField {
public:
    explicit SizeField(CFile& file) : m_file(file), m_at(file.GetPosition()) {
        WriteLE<DWORD>(file, 0);
    }
    void Close() {
        const ULONGLONG end = m_file.GetPosition();
        const std::uint64_t size = end - m_at - 4;
        if (size > 0xFFFFFFFFu)
            throw CFileException(CFileException::genericException, 0);
        m_file.Seek(static_cast<LONGLONG>(m_at), CFile::begin);
        WriteLE(m_file, static_cast<DWORD>(size));
        m_file.Seek(static_cast<LONGLONG>(end), CFile::begin);
    }

private:
    CFile& m_file;
    ULONGLONG m_at;
};

// A name field: its u8 length, then its characters, cut so that the length cannot wrap.
void WriteName(CFile& file, const std::string& name) {
    const std::size_t length = std::min<std::size_t>(name.size(), 255);
    WriteLE(file, static_cast<BYTE>(length));
    WriteBytes(file, name.data(), length);
}

void WriteControl(CFile& file, const VmkControl& c) {
    WriteLE(file, c.kind);
    WriteLE(file, c.id);
    SizeField size(file);
    // A kind without a fixed record frames nothing but its size: its body is all it holds.
    if (VmkControlRecordLength(c.kind))
        WriteName(file, c.name);
    WriteBytes(file, c.record.data(), c.record.size());
    size.Close();
}

void WriteRecord(CFile& file, const VmkDesign& d) {
    WriteLE(file, d.id);
    SizeField size(file);
    WriteName(file, d.name);
    // SaveFile only reads the list; it catches its own stream errors, so a failure is
    // raised again here for the caller.
    if (d.locals.GetCount() &&
        !const_cast<CDibEditList&>(d.locals).SaveFile(file, kChunkBMPL, FALSE))
        throw CFileException(CFileException::genericException, 0);
    if (d.frame) {
        WriteLE(file, kChunkFRMF);
        SizeField frame(file);
        WriteLE(file, d.frame->background);
        WriteLE(file, d.frame->local);
        WriteLE(file, d.frame->toolTip);
        frame.Close();
    }
    if (d.region) {
        WriteLE(file, kChunkREGN);
        SizeField region(file);
        WriteLE(file, static_cast<DWORD>(d.region->size()));
        WriteBytes(file, d.region->data(), sizeof(tagRGNDETAIL) * d.region->size());
        region.Close();
    }
    if (d.controls) {
        WriteLE(file, kChunkCTRL);
        SizeField chunk(file);
        WriteLE(file, static_cast<DWORD>(d.controls->size()));
        for (const VmkControl& c : *d.controls)
            WriteControl(file, c);
        chunk.Close();
    }
    size.Close();
}

// Runs a writer; its length, or 0 with the stream's exception kept when a write failed.
template <class Body>
DWORD Written(CFile& file, CFileException* error, Body body) {
    try {
        const ULONGLONG start = file.GetPosition();
        body();
        const std::uint64_t length = file.GetPosition() - start;
        if (length <= 0xFFFFFFFFu)
            return static_cast<DWORD>(length);
        if (error)
            *error = CFileException(CFileException::genericException, 0);
    } catch (const CFileException& e) {
        if (error)
            *error = e;
    }
    return 0;
}

} // namespace

DWORD VmkDesign::Write(CFile& file, CFileException* error) const {
    return Written(file, error, [&] { WriteRecord(file, *this); });
}

DWORD WriteVmkDesignGroup(CFile& file, const std::vector<VmkDesign>& designs,
                          CFileException* error) {
    return Written(file, error, [&] {
        WriteLE(file, kChunkDSNG);
        SizeField size(file);
        WriteLE(file, static_cast<DWORD>(designs.size()));
        for (const VmkDesign& d : designs)
            WriteRecord(file, d);
        size.Close();
    });
}

} // namespace veneer
