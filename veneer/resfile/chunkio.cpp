/*
 * Helpers for reading and writing chunked files through CFile: tags as text, transfers of any
 * 64-bit length, stream positions that can be restored, and fields read with a failure report.
 * FieldReader builds on ReadBytes, and when data runs out it records the field, its start offset
 * and the reason. A short read is reported by a false result, while a stream error travels on as
 * CFileException unless a function here catches it.
 */
#include "veneer/resfile/internal/chunkio.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "veneer/resfile/chunktags.h"

namespace veneer {

std::string ChunkTagText(DWORD tag) {
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const BYTE c = static_cast<BYTE>(tag >> (8 * i));
        // The backslash is escaped too, so a literal one cannot be mistaken for an escape. The tag
        // 0x00464E49 gives INF\x00.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            text += static_cast<char>(c);
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02X", c);
            text += esc;
        }
    }
    return text;
}

} // namespace veneer

namespace veneer::resfile {

namespace {
// A single transfer takes a UINT count, so longer lengths are split into pieces of this size,
// which fits.
constexpr std::uint64_t kPiece = 1u << 30;
}

StreamMark::StreamMark(CFile& file) noexcept : m_file(file) {
    try {
        m_offset = file.GetPosition();
        // Set only after the position was obtained; otherwise Restore does nothing.
        m_known = true;
    } catch (const CFileException&) {
    }
}

void StreamMark::Restore() const noexcept {
    if (!m_known)
        return;
    try {
        m_file.Seek(static_cast<LONGLONG>(m_offset), CFile::begin);
    } catch (const CFileException&) {
    }
}

void NoteReadError(ChunkReadFailure* failure, ULONGLONG offset, const char* what,
                   const CFileException& error) {
    if (!failure)
        return;
    failure->failed = true;
    failure->readError = true;
    failure->offset = offset;
    failure->field = what;
    failure->reason = error.m_lOsError > 0
                          ? std::string("cannot be read: ") + std::strerror(error.m_lOsError)
                          : "cannot be read (file error " + std::to_string(error.m_cause) + ")";
}

void CloseQuietly(CFile& file) noexcept {
    try {
        file.Close();
    } catch (const CFileException&) {
        // Abort gives up the file without throwing, which a noexcept function needs after a failed
        // Close.
        file.Abort();
    }
}

std::uint64_t Remaining(CFile& file) {
    const ULONGLONG length = file.GetLength();
    const ULONGLONG position = file.GetPosition();
    // A position past the end gives 0 instead of a huge unsigned number: length 100 and position
    // 120 would otherwise wrap.
    return position < length ? length - position : 0;
}

bool ReadBytes(CFile& file, void* out, std::uint64_t count) {
    auto* p = static_cast<BYTE*>(out);
    while (count > 0) {
        const UINT piece = static_cast<UINT>(std::min(count, kPiece));
        // A short read leaves the position after the bytes that did arrive, and FieldReader::Short
        // relies on that for its count.
        if (file.Read(p, piece) != piece)
            return false;
        p += piece;
        count -= piece;
    }
    return true;
}

void WriteBytes(CFile& file, const void* data, std::uint64_t count) {
    const auto* p = static_cast<const BYTE*>(data);
    while (count > 0) {
        const UINT piece = static_cast<UINT>(std::min(count, kPiece));
        file.Write(p, piece);
        p += piece;
        count -= piece;
    }
}

std::string StoredText(const CString& text, size_t limit) {
    // The limit does not count the terminating zero: "abcdef" with limit 4 is stored as "abcd"
    // plus the zero, five bytes.
    std::string stored = text.str().substr(0, limit);
    stored.push_back('\0');
    return stored;
}

bool FieldReader::Bytes(void* out, std::uint64_t count, const char* field) {
    // Taken before reading, since a failure is reported at the field's start.
    const ULONGLONG start = Start();
    if (ReadBytes(m_file, out, count))
        return true;
    return Short(start, field, count);
}

bool FieldReader::Text(std::uint64_t count, CString& text, const char* field) {
    // Lengths are at most 16 bits, so the buffer is small whatever the file says.
    std::vector<char> bytes(static_cast<size_t>(count));
    if (!Bytes(bytes.data(), count, field)) {
        text.Empty();
        return false;
    }
    // Text ends at the first zero, or takes all bytes when there is none.
    const auto zero = std::find(bytes.begin(), bytes.end(), '\0');
    text = CString(std::string_view(bytes.data(), static_cast<size_t>(zero - bytes.begin())));
    return true;
}

// Always returns false, so a caller can record the failure and return in one statement.
bool FieldReader::Refuse(ULONGLONG start, const char* field, std::string reason) {
    if (m_failure) {
        m_failure->failed = true;
        m_failure->offset = start;
        m_failure->field = field;
        m_failure->reason = std::move(reason);
    }
    return false;
}

bool FieldReader::Short(ULONGLONG start, const char* field, std::uint64_t wanted) {
    if (!m_failure)
        return false;
    const ULONGLONG got = m_file.GetPosition() - start;
    char reason[96];
    std::snprintf(reason, sizeof reason, "the file ends after %llu of its %llu bytes",
                  static_cast<unsigned long long>(got), static_cast<unsigned long long>(wanted));
    return Refuse(start, field, reason);
}

} // namespace veneer::resfile
