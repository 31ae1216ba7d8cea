// CVMKInfo: the info chunk of a skin file — which version of a design the file holds, for
// which language, five short descriptive texts and a comment.
//
// The object owns its strings; copies are deep. Reading never fails loudly: a chunk cut
// short leaves the fields read so far updated and the rest as they were.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/cstring.h"
#include "veneer/platform/base/file.h"
#include "veneer/resfile/readfailure.h"

class VENEER_API CVMKInfo {
public:
    // Longest texts the chunk can frame: their stored lengths count a terminating zero.
    static constexpr int kMaxTextLength = 254;
    static constexpr int kMaxCommentLength = 65534;

    CVMKInfo() = default;
    CVMKInfo(const CVMKInfo&) = default;
    CVMKInfo& operator=(const CVMKInfo&) = default;
    // Makes this object equal to the source in every field.
    void Copy(const CVMKInfo& source) { *this = source; }

    // Fills the object for a new file; the comment is left as it was.
    void InitInfo(unsigned short majorVersion, unsigned short minorVersion);

    void SetMajorVersion(unsigned short v) { m_wMajorVersion = v; }
    unsigned short GetMajorVersion() const { return m_wMajorVersion; }
    void SetMinorVersion(unsigned short v) { m_wMinorVersion = v; }
    unsigned short GetMinorVersion() const { return m_wMinorVersion; }
    void SetBuildVersion(unsigned short v) { m_wBuildVersion = v; }
    unsigned short GetBuildVersion() const { return m_wBuildVersion; }
    void SetLanguageCode(unsigned short v) { m_wLanguageCode = v; }
    unsigned short GetLanguageCode() const { return m_wLanguageCode; }
    void SetLanguageSubCode(unsigned short v) { m_wLanguageSubCode = v; }
    unsigned short GetLanguageSubCode() const { return m_wLanguageSubCode; }

    // The getters' pointers stay valid until the field next changes.
    void SetEngineDesc(const char* s) { m_strEngineDesc = s; }
    const char* GetEngineDesc() const { return m_strEngineDesc; }
    void SetAppDesc(const char* s) { m_strAppDesc = s; }
    const char* GetAppDesc() const { return m_strAppDesc; }
    void SetDateDesc(const char* s) { m_strDateDesc = s; }
    const char* GetDateDesc() const { return m_strDateDesc; }
    void SetCopyrightDesc(const char* s) { m_strCopyrightDesc = s; }
    const char* GetCopyrightDesc() const { return m_strCopyrightDesc; }
    void SetDesignerDesc(const char* s) { m_strDesignerDesc = s; }
    const char* GetDesignerDesc() const { return m_strDesignerDesc; }
    void SetCommentDesc(const char* s) { m_strCommentDesc = s; }
    const char* GetCommentDesc() const { return m_strCommentDesc; }

    // Reads the chunk's body at the current position (the tag and size are already read).
    // Stops at the first field that does not arrive whole and reports nothing; the second
    // form says where it stopped. When the stream fails (it throws CFileException) the
    // object and the position stay as they were.
    void GetInfo(CFile& file);
    void GetInfo(CFile& file, veneer::ChunkReadFailure* failure);
    // Writes the whole chunk, tag included, at the current position. Returns its size field
    // plus 4, or 0 when a write failed. Texts over their limits are stored cut to the limit.
    DWORD SaveInfo(CFile& file);

    bool operator==(const CVMKInfo&) const = default;

private:
    friend class CVMKFormat;
    // GetInfo's reading, which lets stream errors through to the reader that handles them.
    void ReadBody(CFile& file, veneer::ChunkReadFailure* failure);

    WORD m_wMajorVersion = 0;
    WORD m_wMinorVersion = 0;
    WORD m_wBuildVersion = 0;
    WORD m_wLanguageCode = 1033;
    WORD m_wLanguageSubCode = 1200;
    CString m_strEngineDesc;
    CString m_strAppDesc;
    CString m_strDateDesc;
    CString m_strCopyrightDesc;
    CString m_strDesignerDesc;
    CString m_strCommentDesc;
};
