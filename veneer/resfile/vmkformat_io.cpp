#include "veneer/resfile/chunktags.h"
#include "veneer/resfile/dibeditlist.h"
#include "veneer/resfile/internal/chunkio.h"
#include "veneer/resfile/vmkformat.h"
#include "veneer/resfile/vmkinfo.h"

using namespace veneer::resfile;

int CVMKFormat::InitVerifyVMKFFile() {
    if (!m_pFile)
        return 0;
    const StreamMark mark(*m_pFile);
    try {
        m_pFile->Seek(0, CFile::begin);
        DWORD magic;
        if (!ReadLE(*m_pFile, magic))
            return 0;
        // The size field is read past but not needed: a file may end right after the magic.
        BYTE size[4];
        m_pFile->Read(size, sizeof size);
        return magic == veneer::kChunkVMKF;
    } catch (const CFileException&) {
        mark.Restore();
        return 0;
    }
}

int CVMKFormat::ParseInfo(CVMKInfo* info) {
    return ParseInfo(info, nullptr);
}

int CVMKFormat::ParseInfo(CVMKInfo* info, veneer::ChunkReadFailure* failure) {
    if (!m_pFile)
        return 0;
    const StreamMark mark(*m_pFile);
    try {
        DWORD tag = 0;
        if (!ReadLE(*m_pFile, tag))
            return 0;
        if (tag != veneer::kChunkINFO) {
            // Going back to the tag lets the next reader, such as ParseGlobalBMP, try the same
            // place.
            mark.Restore();
            return 0;
        }
        FieldReader in(*m_pFile, failure);
        DWORD size = 0;
        if (!in.Int(size, "info size"))
            return 1;
        if (info) {
            // ReadBody fills a copy, so an exception part-way leaves the caller's object
            // untouched. The stored size is used only by the skipping branch.
            CVMKInfo read(*info);
            read.ReadBody(*m_pFile, failure);
            *info = read;
        } else {
            m_pFile->Seek(size, CFile::current);
        }
        return 1;
    } catch (const CFileException& error) {
        mark.Restore();
        NoteReadError(failure, mark.Offset(), "info chunk", error);
        return 0;
    }
}

DWORD CVMKFormat::ParseGlobalBMP(CDibEditList& list) {
    return ParseGlobalBMP(list, nullptr);
}

DWORD CVMKFormat::ParseGlobalBMP(CDibEditList& list, veneer::ChunkReadFailure* failure) {
    // FALSE keeps the file open for the chunks that follow.
    return m_pFile ? list.CreateNewNodeFromFile(*m_pFile, veneer::kChunkBMPG, FALSE, failure) : 0;
}

DWORD CVMKFormat::RefreshGlobalBMP(CDibEditList& list) {
    return RefreshGlobalBMP(list, nullptr);
}

DWORD CVMKFormat::RefreshGlobalBMP(CDibEditList& list, veneer::ChunkReadFailure* failure) {
    return m_pFile ? list.RefreshNodeFromFile(*m_pFile, veneer::kChunkBMPG, FALSE, failure) : 0;
}

int CVMKFormat::InitSaveVMKFFile() {
    if (!m_pFile)
        return 0;
    try {
        m_pFile->Seek(0, CFile::begin);
        WriteLE(*m_pFile, veneer::kChunkVMKF);
        // Four after the magic; EndSaveVMKFFile returns to this offset.
        m_dwSizeFieldOffset = static_cast<DWORD>(m_pFile->GetPosition());
        WriteLE<DWORD>(*m_pFile, 0);
    } catch (const CFileException&) {
        return 0;
    }
    return 1;
}

DWORD CVMKFormat::SaveInfoVMKFFile(CVMKInfo& info) {
    return m_pFile ? info.SaveInfo(*m_pFile) : 0;
}

DWORD CVMKFormat::SaveGlobalBMPVMKFFile(CDibEditList& list) {
    // An empty list writes nothing and gives 0 too.
    return m_pFile ? list.SaveFile(*m_pFile, veneer::kChunkBMPG, FALSE) : 0;
}

// InitSaveVMKFFile must have run on this object first: with the offset still 0, the size would
// overwrite the magic.
int CVMKFormat::EndSaveVMKFFile(DWORD size) {
    if (!m_pFile)
        return 0;
    try {
        m_pFile->Seek(m_dwSizeFieldOffset, CFile::begin);
        WriteLE(*m_pFile, static_cast<DWORD>(size));
        // The position is now 8, so moving on by the size reaches the end of the content: a size
        // of 100 leads to offset 108.
        m_pFile->Seek(static_cast<LONGLONG>(static_cast<DWORD>(size)), CFile::current);
    } catch (const CFileException&) {
        return 0;
    }
    return 1;
}
