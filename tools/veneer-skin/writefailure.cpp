/*
 * Turns the error of a failed write into a short phrase to place in a message. The exception
 * overload hands over to the errno overload whenever it has a system error number, and falls back
 * on the exception's broader cause otherwise.
 */
#include "writefailure.h"

#include <cerrno>
#include <cstring>

namespace veneerskin {

// Errors without a phrase here get the system's own text; zero and negative numbers carry no
// error, so they get the general phrase.
std::string WriteFailure(int osError) {
    switch (osError) {
    case EISDIR:
        return "it is a directory";
    case EACCES:
    case EPERM:
        return "permission denied";
    case ENOSPC:
        return "the disk is full";
    case EDQUOT:
        return "the disk quota is used up";
    case EFBIG:
        return "the file would grow over the file-size limit";
    case ENOENT:
        return "its directory does not exist";
    case ENOTDIR:
        return "a part of its path is not a directory";
    case EROFS:
        return "the file system is read-only";
    default:
        return osError > 0 ? std::strerror(osError) : "the write failed";
    }
}

std::string WriteFailure(const CFileException& e) {
    if (e.m_lOsError > 0)
        return WriteFailure(static_cast<int>(e.m_lOsError));
    // Reached only when no positive system error was recorded.
    switch (e.m_cause) {
    case CFileException::diskFull:
        return "the disk is full";
    case CFileException::accessDenied:
        return "permission denied";
    case CFileException::badPath:
    case CFileException::fileNotFound:
        return "its directory does not exist";
    default:
        return "the write failed";
    }
}

} // namespace veneerskin
