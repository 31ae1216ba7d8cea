// Little-endian field input and output over CFile, shared by the skin-file readers and
// writers. Not part of the public surface.
#pragma once

#include <cstdint>
#include <string>

#include "veneer/platform/base/file.h"
#include "veneer/resfile/fieldio.h"
#include "veneer/resfile/readfailure.h"

namespace veneer::resfile {

// Bytes left between the stream position and its end (0 past the end).
std::uint64_t Remaining(CFile& file);

// Readers report by their result, never by exception: each catches the CFileException its
// stream raises, puts the stream back where it started and leaves its object as it was.
//
// Where a reader started. The mark is unknown when the stream could not even say where it
// stands; Restore then leaves the stream alone.
class StreamMark {
public:
    explicit StreamMark(CFile& file) noexcept;
    // Puts the stream back as far as it still can; never throws.
    void Restore() const noexcept;
    ULONGLONG Offset() const { return m_offset; }

private:
    CFile& m_file;
    ULONGLONG m_offset = 0;
    bool m_known = false;
};

// Records a stream error that stopped the reader named what, which started at offset.
void NoteReadError(ChunkReadFailure* failure, ULONGLONG offset, const char* what,
                   const CFileException& error);

// Closes a stream that was only read: a close error loses nothing, so it is not reported.
void CloseQuietly(CFile& file) noexcept;

// Reads exactly count bytes, in pieces a UINT can count; false when fewer arrive.
bool ReadBytes(CFile& file, void* out, std::uint64_t count);
void WriteBytes(CFile& file, const void* data, std::uint64_t count);

using veneer::ReadLE;
using veneer::WriteLE;

// A text as stored: at most limit characters (the rest is cut so the stored length, which
// counts the terminating zero, cannot wrap), followed by one zero byte.
std::string StoredText(const CString& text, size_t limit);

// Reads fields one after another and, when asked, records which one stopped the reader.
class FieldReader {
public:
    FieldReader(CFile& file, ChunkReadFailure* failure) : m_file(file), m_failure(failure) {}

    CFile& File() { return m_file; }

    template <class T>
    bool Int(T& value, const char* field) {
        const ULONGLONG start = Start();
        if (ReadLE(m_file, value))
            return true;
        return Short(start, field, sizeof(T));
    }
    bool Bytes(void* out, std::uint64_t count, const char* field);
    // count bytes into text, cut at the first zero byte; a short read empties the text.
    bool Text(std::uint64_t count, CString& text, const char* field);
    // Records a refused field that started at start; always false.
    bool Refuse(ULONGLONG start, const char* field, std::string reason);
    // Where the next field starts, when a failure may need it.
    ULONGLONG Start() const { return m_failure ? m_file.GetPosition() : 0; }

private:
    bool Short(ULONGLONG start, const char* field, std::uint64_t wanted);
    CFile& m_file;
    ChunkReadFailure* m_failure;
};

} // namespace veneer::resfile
