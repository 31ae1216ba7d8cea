// File streams: CFile over an operating-system file, CMemFile over memory, and
// CAtomicFile, which replaces a named file only when everything was written.
//
// The contract every reader and writer of the library relies on: Read returns the number of
// bytes read (fewer only at the end of the data); Write writes everything or throws
// CFileException; Seek, GetPosition and GetLength work on every stream. Exceptions are
// thrown by value and caught as `const CFileException&`.
#pragma once

#include <vector>

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/cstring.h"
#include "veneer/platform/base/types.h"

class VENEER_API CException {
public:
    virtual ~CException() = default;
};

class VENEER_API CFileException : public CException {
public:
    enum {
        none = 0,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    CFileException(int cause = none, LONG osError = -1, const char* fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

    // The cause that best describes an errno value.
    static int OsErrorToException(LONG osError);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class VENEER_API CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile() = default;
    // Opens or throws CFileException.
    CFile(const char* fileName, UINT openFlags);
    // Closes without throwing.
    virtual ~CFile();

    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Sharing modes are accepted and have no effect: POSIX has no mandatory sharing, and the
    // library's writers replace files by rename, so an open reader keeps the version it
    // opened.
    virtual BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    // Returns the new position; a position before the start throws (badSeek).
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG length);
    virtual void Flush();
    // Throws when the system reports an error on closing.
    virtual void Close();
    // Closes and ignores every error.
    virtual void Abort();

    // The path given at open, made absolute against the working directory of that moment;
    // links, "." and ".." stay as written, so the same text names the same path. Empty when
    // not opened by name.
    virtual CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;
    virtual BOOL IsOpen() const { return m_hFile != hFileNull; }

    static void Remove(const char* fileName);
    static void Rename(const char* oldName, const char* newName);

    int m_hFile = hFileNull;

protected:
    [[noreturn]] void ThrowOsError(int err) const;
    CString m_strFileName;
};

// A growable stream in memory. Tests use its fault controls to make a stream look short or
// fail part-way through a write.
class VENEER_API CMemFile : public CFile {
public:
    explicit CMemFile(UINT growBytes = 1024);
    // A stream holding a copy of these bytes, positioned at the start.
    CMemFile(const void* data, size_t size);
    ~CMemFile() override;

    BOOL Open(const char*, UINT, CFileException* error = nullptr) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_position; }
    ULONGLONG GetLength() const override { return m_data.size(); }
    void SetLength(ULONGLONG length) override;
    void Flush() override {}
    void Close() override {
        m_open = false;
        ++m_closeCount;
    }
    void Abort() override { m_open = false; }
    BOOL IsOpen() const override { return m_open; }

    const std::vector<BYTE>& Data() const { return m_data; }
    void SetData(const void* data, size_t size);

    // Reads stop short at this offset, as if the data ended there, while GetLength still
    // reports the whole length (a file cut while it is read).
    void SetReadLimit(ULONGLONG offset) { m_readLimit = offset; }
    // A read that would reach past this offset throws CFileException(hardIO).
    void SetReadThrowAt(ULONGLONG offset) { m_readThrowAt = offset; }
    // After this many bytes in total have been written, a write stores what still fits and
    // throws CFileException(diskFull).
    void SetWriteLimit(ULONGLONG totalBytes) { m_writeLimit = totalBytes; }
    ULONGLONG BytesWritten() const { return m_written; }
    // Counts calls to Close (closing twice is harmless but tests may care).
    int CloseCount() const { return m_closeCount; }

private:
    static constexpr ULONGLONG kNoLimit = ~0ULL;
    std::vector<BYTE> m_data;
    ULONGLONG m_position = 0;
    ULONGLONG m_readLimit = kNoLimit;
    ULONGLONG m_readThrowAt = kNoLimit;
    ULONGLONG m_writeLimit = kNoLimit;
    ULONGLONG m_written = 0;
    bool m_open = true;
    int m_closeCount = 0;
};

namespace veneer {

// Writes a new version of a named file beside it and puts it in place with one rename, so a
// failed save never leaves a half-written file or destroys the old one. Open creates the
// temporary file; Commit makes it the named file; destroying (or Abort) before Commit
// removes the temporary file and leaves the named file as it was.
//
// A name that exists and is not a regular file, after following links, cannot be replaced
// without destroying it. A FIFO or a character device (a pipe, a terminal, /dev/null, what
// /dev/stdout leads to) is opened and written in place, as a caller naming it expects: there
// is no temporary file, Commit only closes, and what was written before a failure has already
// gone out. Block devices and sockets are refused by Open; a directory fails at Commit, since
// no rename replaces it.
class VENEER_API CAtomicFile : public CFile {
public:
    CAtomicFile() = default;
    ~CAtomicFile() override;

    // Only the write modes make sense; the flags are otherwise ignored.
    BOOL Open(const char* fileName, UINT openFlags = modeCreate | modeWrite,
              CFileException* error = nullptr) override;
    // Flushes, closes and renames over the named file; throws CFileException on failure
    // (the temporary file is then removed). Close does the same, so code written for a
    // plain CFile (write, then close) saves atomically unchanged.
    void Commit();
    void Close() override { Commit(); }
    BOOL IsCommitted() const { return m_committed; }
    void Abort() override;

    // The file Commit replaces (links resolved), or the path as given, made absolute, for a
    // file written in place.
    CString GetFilePath() const override { return m_strFileName; }
    // Empty for a file written in place.
    const CString& GetTempPath() const { return m_tempPath; }

private:
    void Discard() noexcept;
    CString m_tempPath;
    bool m_inPlace = false;
    bool m_committed = false;
};

} // namespace veneer
