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
    EndInputFile();
    m_pFile = other.m_pFile;
    m_bMyFile = other.m_bMyFile;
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
    EndInputFile();
    m_pFile = std::exchange(source.m_pFile, nullptr);
    m_bMyFile = std::exchange(source.m_bMyFile, FALSE);
    m_dwSizeFieldOffset = std::exchange(source.m_dwSizeFieldOffset, 0);
}

void CVMKFormat::Dump() {
    m_pFile = nullptr;
    m_bMyFile = FALSE;
    m_dwSizeFieldOffset = 0;
}
