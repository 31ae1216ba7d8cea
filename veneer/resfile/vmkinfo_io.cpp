#include "veneer/resfile/chunktags.h"
#include "veneer/resfile/internal/chunkio.h"
#include "veneer/resfile/vmkinfo.h"

using namespace veneer::resfile;

namespace {

// Stored 1 means "the default language" in files of older tools.
constexpr WORD kLegacyDefault = 1;

} // namespace

void CVMKInfo::GetInfo(CFile& file) {
    GetInfo(file, nullptr);
}

void CVMKInfo::GetInfo(CFile& file, veneer::ChunkReadFailure* failure) {
    // Taken before the first read, because the catch block rewinds to this place and reports its
    // offset.
    const StreamMark mark(file);
    // Read into a copy: a short chunk keeps the fields read so far, a failed stream none.
    CVMKInfo read(*this);
    try {
        read.ReadBody(file, failure);
    } catch (const CFileException& error) {
        mark.Restore();
        NoteReadError(failure, mark.Offset(), "info chunk", error);
        return;
    }
    *this = read;
}

void CVMKInfo::ReadBody(CFile& file, veneer::ChunkReadFailure* failure) {
    FieldReader in(file, failure);
    WORD value = 0;
    if (!in.Int(value, "major version"))
        return;
    m_wMajorVersion = value;
    if (!in.Int(value, "minor version"))
        return;
    m_wMinorVersion = value;
    if (!in.Int(value, "build version"))
        return;
    m_wBuildVersion = value;
    if (!in.Int(value, "language code"))
        return;
    // A stored 1 becomes 1033, the value a new object starts with; any other number, 0 included,
    // is kept as stored.
    m_wLanguageCode = value == kLegacyDefault ? 1033 : value;
    if (!in.Int(value, "language sub-code"))
        return;
    m_wLanguageSubCode = value == kLegacyDefault ? 1200 : value;

    // The rows must stay in file order. Each holds a reference, so the loop fills the members
    // themselves.
    const struct {
        CString& text;
        const char* lengthField;
        const char* field;
    } texts[] = {
        {m_strEngineDesc, "engine description length", "engine description"},
        {m_strAppDesc, "application description length", "application description"},
        {m_strDateDesc, "date description length", "date description"},
        {m_strCopyrightDesc, "copyright description length", "copyright description"},
        {m_strDesignerDesc, "designer description length", "designer description"},
    };
    for (const auto& t : texts) {
        BYTE length = 0;
        if (!in.Int(length, t.lengthField) || !in.Text(length, t.text, t.field))
            return;
    }
    WORD commentLength = 0;
    if (in.Int(commentLength, "comment length"))
        in.Text(commentLength, m_strCommentDesc, "comment");
}

DWORD CVMKInfo::SaveInfo(CFile& file) {
    DWORD size = 0;
    try {
        WriteLE(file, veneer::kChunkINFO);
        const ULONGLONG sizeField = file.GetPosition();
        // Holds the place of the size, which is known only once the texts have been cut and
        // written.
        WriteLE<DWORD>(file, 0);
        for (WORD v : {m_wMajorVersion, m_wMinorVersion, m_wBuildVersion, m_wLanguageCode,
                       m_wLanguageSubCode})
            WriteLE(file, v);
        // Five numbers of two bytes each; the tag and the size field are not counted.
        size = 10;
        for (const CString* text : {&m_strEngineDesc, &m_strAppDesc, &m_strDateDesc,
                                    &m_strCopyrightDesc, &m_strDesignerDesc}) {
            const std::string stored = StoredText(*text, kMaxTextLength);
            WriteLE(file, static_cast<BYTE>(stored.size()));
            WriteBytes(file, stored.data(), stored.size());
            size += static_cast<DWORD>(1 + stored.size());
        }
        const std::string comment = StoredText(m_strCommentDesc, kMaxCommentLength);
        WriteLE(file, static_cast<WORD>(comment.size()));
        WriteBytes(file, comment.data(), comment.size());
        size += static_cast<DWORD>(2 + comment.size());

        file.Seek(static_cast<LONGLONG>(sizeField), CFile::begin);
        WriteLE(file, size);
        // The size counts from just after its own field, where the position now is, so this lands
        // on the chunk's end.
        file.Seek(size, CFile::current);
    } catch (const CFileException&) {
        return 0;
    }
    return size + 4;
}
