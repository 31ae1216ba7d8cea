#include "veneer/platform/base/file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An absolute form of the path without requiring the file to exist: the directory is
// resolved, the last component kept.
std::string FullPath(const char* name) {
    std::string path(name);
    if (char* real = realpath(name, nullptr)) {
        path = real;
        std::free(real);
        return path;
    }
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (char* real = realpath(dir.c_str(), nullptr)) {
        std::string full = real;
        std::free(real);
        if (full.back() != '/')
            full += '/';
        return full + base;
    }
    return path;
}

} // namespace

int CFileException::OsErrorToException(LONG osError) {
    switch (osError) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EBUSY:
        return sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    case EINVAL:
    case ESPIPE:
        return badSeek;
    case EIO:
        return hardIO;
    default:
        return genericException;
    }
}

CFile::CFile(const char* fileName, UINT openFlags) {
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        throw error;
}

CFile::~CFile() {
    if (m_hFile != hFileNull)
        ::close(m_hFile);
}

void CFile::ThrowOsError(int err) const {
    throw CFileException(CFileException::OsErrorToException(err), err, m_strFileName);
}

BOOL CFile::Open(const char* fileName, UINT openFlags, CFileException* error) {
    if (m_hFile != hFileNull || !fileName || !*fileName) {
        if (error)
            *error = CFileException(CFileException::genericException, EINVAL, fileName);
        return FALSE;
    }
    int flags = O_CLOEXEC;
    switch (openFlags & 3) {
    case modeWrite:
        flags |= O_WRONLY;
        break;
    case modeReadWrite:
        flags |= O_RDWR;
        break;
    default:
        flags |= O_RDONLY;
        break;
    }
    if (openFlags & modeCreate) {
        flags |= O_CREAT;
        if (!(openFlags & modeNoTruncate))
            flags |= O_TRUNC;
    }
    const int fd = ::open(fileName, flags, 0666);
    if (fd < 0) {
        if (error)
            *error = CFileException(CFileException::OsErrorToException(errno), errno, fileName);
        return FALSE;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if (error)
            *error = CFileException(CFileException::accessDenied, EISDIR, fileName);
        return FALSE;
    }
    m_hFile = fd;
    m_strFileName = FullPath(fileName).c_str();
    return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
    if (m_hFile == hFileNull)
        ThrowOsError(EBADF);
    auto* p = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_hFile, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowOsError(errno);
        }
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count) {
    if (m_hFile == hFileNull)
        ThrowOsError(EBADF);
    const auto* p = static_cast<const BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_hFile, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowOsError(errno);
        }
        if (n == 0)
            ThrowOsError(ENOSPC);
        done += static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    if (m_hFile == hFileNull)
        ThrowOsError(EBADF);
    const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    const off_t at = ::lseek(m_hFile, static_cast<off_t>(offset), whence);
    if (at < 0)
        ThrowOsError(errno);
    return static_cast<ULONGLONG>(at);
}

ULONGLONG CFile::GetPosition() const {
    if (m_hFile == hFileNull)
        ThrowOsError(EBADF);
    const off_t at = ::lseek(m_hFile, 0, SEEK_CUR);
    if (at < 0)
        ThrowOsError(errno);
    return static_cast<ULONGLONG>(at);
}

ULONGLONG CFile::GetLength() const {
    if (m_hFile == hFileNull)
        ThrowOsError(EBADF);
    struct stat st {};
    if (::fstat(m_hFile, &st) != 0)
        ThrowOsError(errno);
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG length) {
    if (m_hFile == hFileNull)
        ThrowOsError(EBADF);
    if (::ftruncate(m_hFile, static_cast<off_t>(length)) != 0)
        ThrowOsError(errno);
}

void CFile::Flush() {
    if (m_hFile != hFileNull && ::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        ThrowOsError(errno);
}

void CFile::Close() {
    if (m_hFile == hFileNull)
        return;
    const int fd = m_hFile;
    m_hFile = hFileNull;
    if (::close(fd) != 0 && errno != EINTR)
        ThrowOsError(errno);
}

void CFile::Abort() {
    if (m_hFile != hFileNull)
        ::close(m_hFile);
    m_hFile = hFileNull;
}

CString CFile::GetFileName() const {
    const CString path = GetFilePath();
    const int slash = path.ReverseFind('/');
    return slash < 0 ? path : path.Mid(slash + 1);
}

void CFile::Remove(const char* fileName) {
    if (!fileName || ::unlink(fileName) != 0) {
        const int err = fileName ? errno : EINVAL;
        throw CFileException(CFileException::OsErrorToException(err), err, fileName);
    }
}

void CFile::Rename(const char* oldName, const char* newName) {
    if (!oldName || !newName || ::rename(oldName, newName) != 0) {
        const int err = oldName && newName ? errno : EINVAL;
        throw CFileException(CFileException::OsErrorToException(err), err, oldName);
    }
}

// ---- CMemFile

CMemFile::CMemFile(UINT) {}

CMemFile::CMemFile(const void* data, size_t size) {
    SetData(data, size);
}

CMemFile::~CMemFile() = default;

void CMemFile::SetData(const void* data, size_t size) {
    const auto* p = static_cast<const BYTE*>(data);
    m_data.assign(p, p + size);
    m_position = 0;
}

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
    const ULONGLONG end = std::min<ULONGLONG>(m_data.size(), m_readLimit);
    const ULONGLONG avail = m_position < end ? end - m_position : 0;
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
    if (m_writeLimit != kNoLimit && m_written + count > m_writeLimit) {
        n = static_cast<UINT>(m_writeLimit > m_written ? m_writeLimit - m_written : 0);
        fail = true;
    }
    if (n) {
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

void CMemFile::SetLength(ULONGLONG length) {
    m_data.resize(length);
    m_position = std::min<ULONGLONG>(m_position, length);
}

// ---- CAtomicFile

namespace veneer {

CAtomicFile::~CAtomicFile() {
    Discard();
}

BOOL CAtomicFile::Open(const char* fileName, UINT, CFileException* error) {
    if (m_hFile != hFileNull || !fileName || !*fileName) {
        if (error)
            *error = CFileException(CFileException::genericException, EINVAL, fileName);
        return FALSE;
    }
    // Writing through a symbolic link replaces the file it points at, not the link.
    const std::string target = FullPath(fileName);
    const size_t slash = target.rfind('/');
    std::string temp = target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        if (error)
            *error = CFileException(CFileException::OsErrorToException(errno), errno, fileName);
        return FALSE;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    // The new file gets the old one's permissions, or those a plain create would give.
    struct stat st {};
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    m_hFile = fd;
    m_strFileName = target.c_str();
    m_tempPath = temp.c_str();
    m_committed = false;
    return TRUE;
}

void CAtomicFile::Commit() {
    if (m_hFile == hFileNull)
        return;
    const int fd = m_hFile;
    int err = 0;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        err = errno;
    m_hFile = hFileNull;
    if (::close(fd) != 0 && !err && errno != EINTR)
        err = errno;
    if (!err && ::rename(m_tempPath, m_strFileName) != 0)
        err = errno;
    if (err) {
        ::unlink(m_tempPath);
        m_tempPath.Empty();
        ThrowOsError(err);
    }
    m_tempPath.Empty();
    m_committed = true;
}

void CAtomicFile::Abort() {
    Discard();
}

void CAtomicFile::Discard() noexcept {
    if (m_hFile != hFileNull) {
        ::close(m_hFile);
        m_hFile = hFileNull;
    }
    if (!m_tempPath.IsEmpty()) {
        ::unlink(m_tempPath);
        m_tempPath.Empty();
    }
}

} // namespace veneer
