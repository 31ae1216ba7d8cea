#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "veneer/platform/base/file.h"
#include "veneer/platform/base/internal/filepath.h"

using veneer::base::AbsolutePath;
using veneer::base::FullPath;

namespace {

enum class InPlace { no, opened, refused };

// A name that exists and is not a regular file (after following links) cannot be replaced
// by rename without destroying what it is: a FIFO would become a plain file nobody reads, a
// device node a file in /dev. FIFOs and character devices (terminals, /dev/null, what
// /dev/stdout leads to) are written in place, which is what a caller naming them expects;
// block devices and sockets are refused. A directory takes the usual way: no rename can
// replace it, so Commit fails and it stays. A name that is (or has just become) a regular
// file gets the temporary file and the rename.
InPlace OpenInPlace(const char* fileName, int& fd, int& err) {
    struct stat st {};
    if (::stat(fileName, &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
        return InPlace::no;
    if (!S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode)) {
        err = EPERM;
        return InPlace::refused;
    }
    // Blocks until a FIFO has a reader, as any writer of a FIFO does.
    fd = ::open(fileName, O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        err = errno;
        return InPlace::refused;
    }
    // Replaced by a regular file since the stat: writing into it without truncating would
    // leave the old tail behind, so it goes the atomic way after all.
    if (::fstat(fd, &st) != 0 || S_ISREG(st.st_mode)) {
        ::close(fd);
        fd = -1;
        return InPlace::no;
    }
    return InPlace::opened;
}

} // namespace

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
    int inPlaceFd = hFileNull, inPlaceErr = 0;
    switch (OpenInPlace(fileName, inPlaceFd, inPlaceErr)) {
    case InPlace::opened:
        m_hFile = inPlaceFd;
        m_strFileName = AbsolutePath(fileName).c_str();
        m_tempPath.Empty();
        m_inPlace = true;
        m_committed = false;
        return TRUE;
    case InPlace::refused:
        if (error)
            *error = CFileException(CFileException::OsErrorToException(inPlaceErr), inPlaceErr,
                                    fileName);
        return FALSE;
    case InPlace::no:
        break;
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
    m_inPlace = false;
    m_committed = false;
    return TRUE;
}

void CAtomicFile::Commit() {
    if (m_hFile == hFileNull)
        return;
    const int fd = m_hFile;
    int err = 0;
    // A FIFO or a device has nothing to make durable; fsync would only report EINVAL.
    if (!m_inPlace && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        err = errno;
    m_hFile = hFileNull;
    if (::close(fd) != 0 && !err && errno != EINTR)
        err = errno;
    if (!err && !m_inPlace && ::rename(m_tempPath, m_strFileName) != 0)
        err = errno;
    if (err) {
        if (!m_tempPath.IsEmpty())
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
