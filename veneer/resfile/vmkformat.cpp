#include "veneer/resfile/vmkformat.h"

#include <memory>
#include <utility>

CVMKFormat::CVMKFormat(const char* fileName) {
    OpenOwned(fileName);
}

CVMKFormat::CVMKFormat(CVMKFormat&& other) noexcept
    : m_pFile(std::exchange(other.m_pFile, nullptr)),
      m_bMyFile(std::exchange(other.m_bMyFile, FALSE)),
      m_dwSizeFieldOffset(std::exchange(other.m_dwSizeFieldOffset, 0)) {}

CVMKFormat& CVMKFormat::operator=(const CVMKFormat& other) {
    if (this == &other)
        return *this;
    if (other.m_bMyFile && other.m_pFile) {
        // Two owners would close and delete one file object twice, so the source gives its
        // file up. A const source that owns a file is still handed over: it stays a valid,
        // empty object.
        CopyNKill(const_cast<CVMKFormat&>(other));
        return *this;
    }
    // A source that refers to the very file this object owns (a frame sharing the
    // application's file) must not get it closed: the file stays open and owned here.
    if (!other.m_pFile || other.m_pFile != m_pFile) {
        EndInputFile();
        m_pFile = other.m_pFile;
        m_bMyFile = other.m_bMyFile;
    }
    m_dwSizeFieldOffset = other.m_dwSizeFieldOffset;
    return *this;
}

CVMKFormat& CVMKFormat::operator=(CVMKFormat&& other) noexcept {
    CopyNKill(other);
    return *this;
}

void CVMKFormat::OpenOwned(const char* fileName) {
    m_pFile = nullptr;
    m_bMyFile = TRUE;
    m_dwSizeFieldOffset = 0;
    auto file = std::make_unique<CFile>();
    // Sharing modes mean nothing on this platform; the flag states the intent.
    if (fileName && file->Open(fileName, CFile::modeRead | CFile::shareDenyWrite))
        m_pFile = file.release();
}

void CVMKFormat::EndInputFile() {
    if (m_bMyFile && m_pFile) {
        // Read-only, so nothing can be lost on closing; the destructor closes quietly.
        std::unique_ptr<CFile> owned(std::exchange(m_pFile, nullptr));
    }
}

int CVMKFormat::SetInputFile(const char* fileName) {
    EndInputFile();
    OpenOwned(fileName);
    return m_pFile != nullptr;
}

int CVMKFormat::GetFilePath(CString& path) const {
    if (!m_pFile)
        return 0;
    path = m_pFile->GetFilePath();
    return 1;
}

void CVMKFormat::CopyNKill(CVMKFormat& source) {
    if (this == &source)
        return;
    // Taking over the file already held keeps it open, and owned when either side owned it.
    const bool sameFile = m_pFile && source.m_pFile == m_pFile;
    const BOOL ownedHere = sameFile && m_bMyFile;
    if (!sameFile)
        EndInputFile();
    m_pFile = std::exchange(source.m_pFile, nullptr);
    m_bMyFile = std::exchange(source.m_bMyFile, FALSE) || ownedHere;
    m_dwSizeFieldOffset = std::exchange(source.m_dwSizeFieldOffset, 0);
}

void CVMKFormat::Dump() {
    m_pFile = nullptr;
    m_bMyFile = FALSE;
    m_dwSizeFieldOffset = 0;
}
