/*
 * Implements CFile directly on POSIX descriptors, with m_hFile as the one mark of whether a stream
 * is open. Open reports failure by return value and an optional exception object, and the
 * constructor turns that into a throw. The other stream operations throw through ThrowOsError,
 * which maps errno to a cause. The kernel holds the file position, so reads, writes and seeks
 * share it and nothing is buffered here.
 */
#include "veneer/platform/base/file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "veneer/platform/base/internal/filepath.h"

using veneer::base::AbsolutePath;

int CFileException::OsErrorToException(LONG osError) {
    // Several errno values share a cause, so only m_lOsError tells EROFS from EISDIR.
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

// Avoids Close, whose throw would terminate the program from a destructor. A derived class that
// closes the descriptor itself must reset m_hFile, or it is closed twice.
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
    // The low two bits choose the access: modeCreate | modeWrite is 0x1001, which gives 1 and so
    // O_WRONLY, then O_CREAT and O_TRUNC below.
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
    // POSIX lets a directory be opened read-only, and the failure would otherwise surface only at
    // the first read.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if (error)
            *error = CFileException(CFileException::accessDenied, EISDIR, fileName);
        return FALSE;
    }
    m_hFile = fd;
    m_strFileName = AbsolutePath(fileName).c_str();
    return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
    if (m_hFile == hFileNull)
        ThrowOsError(EBADF);
    auto* p = static_cast<BYTE*>(buffer);
    UINT done = 0;
    // One read may return less than asked, as from a pipe, so only 0 counts as the end: asking for
    // 100 and getting 60, then 0, returns 60.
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
        // Without this, a write that makes no progress would loop forever.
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
    // Unlike seeking to the end, fstat leaves the position alone.
    struct stat st {};
    if (::fstat(m_hFile, &st) != 0)
        ThrowOsError(errno);
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG length) {
    if (m_hFile == hFileNull)
        ThrowOsError(EBADF);
    // The position does not move, so after shrinking it can lie past the end; growth reads as
    // zeros.
    if (::ftruncate(m_hFile, static_cast<off_t>(length)) != 0)
        ThrowOsError(errno);
}

void CFile::Flush() {
    // EINVAL and EROFS mean the descriptor cannot be synced, as with a pipe, not that data was
    // lost.
    if (m_hFile != hFileNull && ::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        ThrowOsError(errno);
}

void CFile::Close() {
    if (m_hFile == hFileNull)
        return;
    const int fd = m_hFile;
    // Cleared first, so that if the throw below happens the destructor does not close a number
    // that may already belong to another file.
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
    // For "/tmp/a.txt" the slash is at 4 and Mid(5) gives "a.txt".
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
        // With a null name rename was never called, so errno would be stale.
        const int err = oldName && newName ? errno : EINVAL;
        throw CFileException(CFileException::OsErrorToException(err), err, oldName);
    }
}
