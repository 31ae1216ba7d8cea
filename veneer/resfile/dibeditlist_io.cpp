#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "veneer/resfile/dibeditlist.h"
#include "veneer/resfile/internal/chunkio.h"

using namespace veneer::resfile;

namespace {

// Reads the group's tag, size and count. When they do not all arrive or the tag is another
// one, the stream goes back to where it was, so the next reader may try the same place.
bool ReadGroupHeader(CFile& file, DWORD tag, ULONGLONG& start, DWORD& count) {
    start = file.GetPosition();
    DWORD storedTag, size;
    if (ReadLE(file, storedTag) && storedTag == static_cast<DWORD>(tag) && ReadLE(file, size) &&
        ReadLE(file, count))
        return true;
    file.Seek(static_cast<LONGLONG>(start), CFile::begin);
    return false;
}

void CloseIf(CFile& file, int closeFile) {
    if (closeFile)
        file.Close();
}

} // namespace

DWORD CDibEditList::CreateNewNodeFromFile(CFile& file, DWORD tag, int closeFile) {
    return CreateNewNodeFromFile(file, tag, closeFile, nullptr);
}

DWORD CDibEditList::CreateNewNodeFromFile(CFile& file, DWORD tag, int closeFile,
                                          veneer::ChunkReadFailure* failure) {
    const StreamMark mark(file);
    DWORD appended = 0;
    try {
        appended = ReadNewNodes(file, tag, failure);
    } catch (const CFileException& error) {
        mark.Restore();
        NoteReadError(failure, mark.Offset(), "bitmap group", error);
    }
    if (closeFile)
        CloseQuietly(file);
    return appended;
}

// The nodes wait in a list of their own until the group has been read, so a stream error
// part-way appends none of them.
DWORD CDibEditList::ReadNewNodes(CFile& file, DWORD tag, veneer::ChunkReadFailure* failure) {
    ULONGLONG start;
    DWORD count;
    if (!ReadGroupHeader(file, tag, start, count))
        return 0;
    CDibEditList read;
    for (DWORD i = 0; i < count; ++i) {
        std::unique_ptr<CDibEditNode> node(new (std::nothrow) CDibEditNode);
        if (!node || !node->ReadEntry(file, failure))
            break;
        read.AppendNode(node.release());
    }
    const DWORD appended = read.GetCount();
    Splice(read);
    return appended;
}

DWORD CDibEditList::CreateNewNodeFromFile(const char* fileName, DWORD tag) {
    CFile file;
    if (!fileName || !file.Open(fileName, CFile::modeRead))
        return 0;
    return CreateNewNodeFromFile(file, tag, TRUE);
}

DWORD CDibEditList::RefreshNodeFromFile(CFile& file, DWORD tag, int closeFile) {
    return RefreshNodeFromFile(file, tag, closeFile, nullptr);
}

DWORD CDibEditList::RefreshNodeFromFile(CFile& file, DWORD tag, int closeFile,
                                        veneer::ChunkReadFailure* failure) {
    const StreamMark mark(file);
    DWORD handled = 0;
    try {
        handled = ReadRefreshedNodes(file, tag);
    } catch (const CFileException& error) {
        mark.Restore();
        NoteReadError(failure, mark.Offset(), "bitmap group", error);
    }
    if (closeFile)
        CloseQuietly(file);
    return handled;
}

// Frames hold the nodes, so a refresh changes them in place; the new pictures and the new
// nodes are only collected while the group is read and put in place once it has been read
// without a stream error.
DWORD CDibEditList::ReadRefreshedNodes(CFile& file, DWORD tag) {
    ULONGLONG start;
    DWORD count;
    if (!ReadGroupHeader(file, tag, start, count))
        return 0;
    std::vector<std::pair<CDibEditNode*, CDib>> pictures;
    CDibEditList added;
    DWORD handled = 0;
    for (DWORD i = 0; i < count; ++i) {
        WORD id;
        if (!ReadLE(file, id)) {
            file.Seek(static_cast<LONGLONG>(start), CFile::begin);
            break;
        }
        // A failed entry is not reported; the loop goes on where its read stopped. Each turn
        // consumes bytes or ends the loop, so a forged count cannot keep it going. Nodes of
        // this list come first, as a lookup finds them before those the group adds.
        if (CDibEditNode* node = FindNode(id)) {
            CDibEditNode picture;
            if (picture.RefreshEntry(file, nullptr))
                pictures.emplace_back(node, std::move(static_cast<CDib&>(picture)));
        } else if (CDibEditNode* fresh = added.FindNode(id)) {
            fresh->RefreshEntry(file, nullptr);
        } else {
            file.Seek(-static_cast<LONGLONG>(sizeof id), CFile::current);
            std::unique_ptr<CDibEditNode> entry(new (std::nothrow) CDibEditNode);
            if (entry && entry->ReadEntry(file, nullptr))
                added.AppendNode(entry.release());
        }
        ++handled;
    }
    for (auto& [node, picture] : pictures)
        static_cast<CDib&>(*node) = std::move(picture);
    Splice(added);
    return handled;
}

DWORD CDibEditList::SaveFile(CFile& file, DWORD tag, int closeFile) {
    if (!m_pFirst)
        return 0;
    std::uint64_t size = 4;
    bool ok = true;
    try {
        WriteLE(file, static_cast<DWORD>(tag));
        const ULONGLONG sizeField = file.GetPosition();
        WriteLE<DWORD>(file, 0);
        WriteLE(file, m_dwCount);
        for (CDibEditNode* n = m_pFirst; n && ok; n = n->GetAfterNode()) {
            const DWORD length = n->WriteChunk(file);
            size += length;
            ok = length != 0 && size + 8 <= 0xFFFFFFFFull;
        }
        if (ok) {
            file.Seek(static_cast<LONGLONG>(sizeField), CFile::begin);
            WriteLE(file, static_cast<DWORD>(size));
            file.Seek(static_cast<LONGLONG>(size), CFile::current);
            CloseIf(file, closeFile);
        }
    } catch (const CFileException&) {
        ok = false;
    }
    if (ok)
        return static_cast<DWORD>(size + 8);
    if (closeFile) {
        const CString path = file.GetFilePath();
        // An atomic file discards its own temporary copy; removing its path would remove the
        // old file it was meant to leave alone.
        if (auto* atomic = dynamic_cast<veneer::CAtomicFile*>(&file)) {
            atomic->Abort();
        } else {
            file.Abort();
            if (!path.IsEmpty()) {
                try {
                    CFile::Remove(path);
                } catch (const CFileException&) {
                }
            }
        }
    }
    return 0;
}

DWORD CDibEditList::SaveFile(const char* fileName, DWORD tag) {
    veneer::CAtomicFile file;
    if (!fileName || !file.Open(fileName, CFile::modeCreate | CFile::modeWrite))
        return 0;
    const DWORD length = SaveFile(file, tag, FALSE);
    if (length == 0)
        return 0; // the destructor removes the temporary file
    try {
        file.Commit();
    } catch (const CFileException&) {
        return 0;
    }
    return length;
}
