// CVMKFormat: the skin file's container — the eight-byte header ("VMKF" and the u32 count of
// bytes after it), then the info chunk, the global bitmap group (optional) and the design
// group, each framed as tag, u32 size, body.
//
// The object works on one file object: one it opened itself by path (and then owns, closes
// and deletes) or one handed in by the caller (never closed here). Its position is shared
// by every reader of the open skin, so each reader leaves it where the next one expects it.
//
// Ownership of an owned file is never shared: CopyNKill, assignment and moves hand it over
// and leave the source holding nothing; Dump gives it up without closing. A file object the
// caller owns may be referred to by several objects, since none of them closes it. Taking over
// a source that refers to the file this object already holds (one made with
// CVMKFormat(*owner.GetFilePtr())) keeps that file open, and owned if it was.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/cstring.h"
#include "veneer/platform/base/file.h"
#include "veneer/resfile/readfailure.h"

class CVMKInfo;
class CDibEditList;

class VENEER_API CVMKFormat {
public:
    CVMKFormat() = default;
    // The caller's open file object; not owned.
    explicit CVMKFormat(CFile& file) : m_pFile(&file) {}
    // Opens the named file for reading. On failure no file is held (the owns-file flag is
    // still set, which is harmless).
    explicit CVMKFormat(const char* fileName);
    ~CVMKFormat() { EndInputFile(); }

    CVMKFormat(const CVMKFormat&) = delete;
    CVMKFormat(CVMKFormat&& other) noexcept;
    // Takes over the source's three fields. When the source owns its file, ownership moves
    // as with CopyNKill and the source is left holding nothing; a file the caller owns is
    // simply referred to by both.
    CVMKFormat& operator=(const CVMKFormat& other);
    CVMKFormat& operator=(CVMKFormat&& other) noexcept;

    // Closes the file held (if owned), then opens the named one as the constructor does.
    // Nonzero when the new file is open.
    int SetInputFile(const char* fileName);
    int IsFileOpened() const { return m_pFile != nullptr; }
    CFile* GetFilePtr() const { return m_pFile; }
    int IsMyFile() const { return m_bMyFile; }
    // The file's full path; with no file open returns 0 and leaves the string alone.
    int GetFilePath(CString& path) const;
    // The header's size-field offset: 4 once InitSaveVMKFFile has written a header.
    DWORD GetChunkFileSize() const { return m_dwSizeFieldOffset; }
    // Closes what this object owns, takes over the source's fields and clears the source's.
    void CopyNKill(CVMKFormat& source);
    // Forgets the file without closing it; whoever holds the file object answers for it.
    void Dump();

    // Reading. Each needs an open file and returns 0 without one. None lets an exception
    // out: when the stream fails (it throws CFileException) the reader returns 0 and leaves
    // the position and the objects it fills as they were.
    //
    // 1 when the file begins with "VMKF"; the position is then after the header (offset 8
    // for a file of at least eight bytes).
    int InitVerifyVMKFFile();
    // Reads (or, with a null object, skips by its size) the info chunk at the position.
    // 1 when an "INFO" chunk stood there, even one cut short; otherwise 0 with the position
    // unchanged, unless not even a tag could be read. The second form says where a cut
    // chunk stopped.
    int ParseInfo(CVMKInfo* info);
    int ParseInfo(CVMKInfo* info, veneer::ChunkReadFailure* failure);
    // The global bitmap group at the position: nodes appended, or refreshed by ID. A file
    // without the group gives 0 too; the second forms tell a failed stream apart
    // (failure->readError), as CDibEditList's group readers do.
    DWORD ParseGlobalBMP(CDibEditList& list);
    DWORD ParseGlobalBMP(CDibEditList& list, veneer::ChunkReadFailure* failure);
    DWORD RefreshGlobalBMP(CDibEditList& list);
    DWORD RefreshGlobalBMP(CDibEditList& list, veneer::ChunkReadFailure* failure);

    // Writing: InitSaveVMKFFile, SaveInfoVMKFFile, SaveGlobalBMPVMKFFile, the caller's
    // design group through GetFilePtr, then EndSaveVMKFFile with the bytes after the header.
    // Each returns 0 when a write failed.
    int InitSaveVMKFFile();
    DWORD SaveInfoVMKFFile(CVMKInfo& info);
    DWORD SaveGlobalBMPVMKFFile(CDibEditList& list);
    int EndSaveVMKFFile(DWORD size);

protected:
    // Closes and deletes an owned file; a file the caller owns stays referred to.
    void EndInputFile();

private:
    void OpenOwned(const char* fileName);

    CFile* m_pFile = nullptr;
    BOOL m_bMyFile = FALSE;
    DWORD m_dwSizeFieldOffset = 0;
};
