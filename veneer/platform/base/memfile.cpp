#include <algorithm>
#include <cerrno>
#include <cstring>

#include "veneer/platform/base/file.h"

CMemFile::CMemFile(UINT) {}

CMemFile::CMemFile(const void* data, size_t size) {
    SetData(data, size);
}

CMemFile::~CMemFile() = default;

// Replaces the contents and rewinds; the fault limits, byte total and open state carry over.
void CMemFile::SetData(const void* data, size_t size) {
    const auto* p = static_cast<const BYTE*>(data);
    m_data.assign(p, p + size);
    m_position = 0;
}

// Always fails, since there is no named file to open.
BOOL CMemFile::Open(const char*, UINT, CFileException* error) {
    if (error)
        *error = CFileException(CFileException::genericException, EINVAL);
    return FALSE;
}

UINT CMemFile::Read(void* buffer, UINT count) {
    if (!m_open)
        ThrowOsError(EBADF);
    if (m_readThrowAt != kNoLimit && m_position + count > m_readThrowAt)
        throw CFileException(CFileException::hardIO, EIO);
    const ULONGLONG limit = std::min<ULONGLONG>(m_data.size(), m_readLimit);
    const ULONGLONG avail = m_position < limit ? limit - m_position : 0;
    const UINT n = static_cast<UINT>(std::min<ULONGLONG>(avail, count));
    if (n)
        std::memcpy(buffer, m_data.data() + m_position, n);
    m_position += n;
    return n;
}

void CMemFile::Write(const void* buffer, UINT count) {
    if (!m_open)
        ThrowOsError(EBADF);
    UINT n = count;
    bool fail = false;
    // The limit counts bytes over the stream's life, so overwriting uses it up too. With limit 10,
    // 8 written and count 5, n becomes 2: two bytes are stored, then the throw follows.
    if (m_writeLimit != kNoLimit && m_written + count > m_writeLimit) {
        n = static_cast<UINT>(m_writeLimit > m_written ? m_writeLimit - m_written : 0);
        fail = true;
    }
    if (n) {
        // After a seek past the end, resize fills the gap with zeros.
        if (m_position + n > m_data.size())
            m_data.resize(m_position + n);
        std::memcpy(m_data.data() + m_position, buffer, n);
        m_position += n;
        m_written += n;
    }
    if (fail)
        throw CFileException(CFileException::diskFull, ENOSPC);
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
    if (!m_open)
        ThrowOsError(EBADF);
    const LONGLONG base = from == current ? static_cast<LONGLONG>(m_position)
                          : from == end   ? static_cast<LONGLONG>(m_data.size())
                                          : 0;
    if (offset < 0 && -offset > base)
        throw CFileException(CFileException::badSeek, EINVAL);
    m_position = static_cast<ULONGLONG>(base + offset);
    return m_position;
}

// Growth is zero-filled; shrinking pulls the position back to the new end.
void CMemFile::SetLength(ULONGLONG length) {
    m_data.resize(length);
    m_position = std::min<ULONGLONG>(m_position, length);
}
