// CDibEditNode and CDibEditList: the bitmap lists of a skin (the global bitmaps and each
// design's local ones) and the bitmap groups they are read from and written to.
//
// A node is a bitmap with a 16-bit ID and an ID string, linked into one list. The list owns
// its nodes (made with new, deleted on removal and with the list). IDs need not be unique;
// lookups find the first node with the ID.
//
// Copies never share memory: copying a node copies its bitmap's blocks, and copying a list
// copies every node. A node copy is not linked anywhere (a copy-constructed node has null
// links; an assigned node keeps its own place in its own list), so copies cannot corrupt the
// list the source belongs to.
#pragma once

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/nodechain.h"

#include "veneer/bitmap/dibedit.h"
#include "veneer/platform/base/cstring.h"
#include "veneer/platform/base/file.h"
#include "veneer/resfile/readfailure.h"

class VENEER_API CDibEditNode : public CDibEdit {
public:
    // Longest ID string an entry can frame (its stored length counts a terminating zero).
    static constexpr int kMaxIDStringLength = 254;

    CDibEditNode() = default;
    CDibEditNode(const CDibEditNode& other);
    // When the bitmap cannot be copied the node is left unchanged.
    CDibEditNode& operator=(const CDibEditNode& other);
    ~CDibEditNode() = default;

    unsigned short GetID() const { return m_wID; }
    void SetID(unsigned short id) { m_wID = id; }
    const char* GetIDString() const { return m_strID; }
    void SetIDString(const char* text) { m_strID = text; }
    CDibEditNode* GetBeforeNode() const { return m_pBefore; }
    void SetBeforeNode(CDibEditNode* node) { m_pBefore = node; }
    CDibEditNode* GetAfterNode() const { return m_pAfter; }
    void SetAfterNode(CDibEditNode* node) { m_pAfter = node; }

    // Reads one whole entry at the current position. 1 on success; 0 on failure, when the
    // node keeps its bitmap (its ID, and its ID string once that was read, hold what was
    // read). An entry is accepted only when its header block starts with a 40-byte header
    // whose colour entries fit inside the block, the image has a positive width and height,
    // and the pixel block holds at least stride x height bytes; no block longer than what
    // remains of the stream is allocated. The second form says where reading stopped. When
    // the stream fails (it throws CFileException) the node, ID and ID string included, and
    // the position stay as they were.
    int ReadChunk(CFile& file);
    int ReadChunk(CFile& file, veneer::ChunkReadFailure* failure);
    // Replaces the bitmap from an entry whose ID the caller has already read; the node keeps
    // its ID and ID string. 1 on success, 0 with the bitmap unchanged (and, when the stream
    // fails, the position too).
    int RefreshChunk(CFile& file);
    int RefreshChunk(CFile& file, veneer::ChunkReadFailure* failure);
    // Writes the node as one entry at the current position and returns the entry's length,
    // or 0 when the node holds no bitmap or a write failed. An ID string over the limit is
    // stored cut to the limit.
    DWORD WriteChunk(CFile& file);

private:
    friend class CDibEditList;
    // The readers behind ReadChunk and RefreshChunk, letting stream errors through to the
    // group readers, which then drop the whole group.
    int ReadEntry(CFile& file, veneer::ChunkReadFailure* failure);
    int RefreshEntry(CFile& file, veneer::ChunkReadFailure* failure);
    int ReadBlocks(CFile& file, veneer::ChunkReadFailure* failure);

    CDibEditNode* m_pBefore = nullptr;
    CDibEditNode* m_pAfter = nullptr;
    WORD m_wID = 0;
    CString m_strID;
};

class VENEER_API CDibEditList {
public:
    CDibEditList() = default;
    ~CDibEditList() { DeleteAllNode(); }
    // Deep copies. A copy that cannot be made completely leaves the new list empty
    // (construction) or the target unchanged (assignment).
    CDibEditList(const CDibEditList& other);
    CDibEditList& operator=(const CDibEditList& other);
    // Moving hands the nodes over; the source is left empty.
    CDibEditList(CDibEditList&& other) noexcept;
    CDibEditList& operator=(CDibEditList&& other) noexcept;

    CDibEditNode* GetFirstNode() const { return m_pFirst; }
    CDibEditNode* GetNextNode(CDibEditNode* node) const {
        return node ? node->GetAfterNode() : nullptr;
    }
    DWORD GetCount() const { return m_dwCount; }

    // Links a node made with new, not in any list, after the last one; the list owns it
    // from then on. A null node is refused with 0.
    int AppendNode(CDibEditNode* node);
    CDibEditNode* FindNode(unsigned short id) const;
    // Unlinks and deletes a node of this list; 0 for a null node.
    int DeleteNodeUsingPtr(CDibEditNode* node);
    // Deletes the first node with the ID; 0 when there is none.
    int DeleteNode(unsigned short id);
    void DeleteAllNode();

    // Group I/O. tag is the group's four characters as one u32, first character lowest.
    // With closeFile set the stream is closed when the operation is done.
    //
    // The readers never let an exception out. When the stream fails (it throws
    // CFileException) anywhere in the group, the list is left exactly as it was, the
    // position goes back to where the group started and 0 is returned; the forms taking a
    // failure then set failure->readError, which tells this apart from a missing group.
    //
    // Appends a node for each entry of the group at the current position, stopping at the
    // first entry that cannot be read; returns the number appended. When no such group
    // stands there the position is left unchanged and 0 is returned. The failure says why
    // reading stopped early.
    DWORD CreateNewNodeFromFile(CFile& file, DWORD tag, int closeFile);
    DWORD CreateNewNodeFromFile(CFile& file, DWORD tag, int closeFile,
                                veneer::ChunkReadFailure* failure);
    // The same from a file holding one group and nothing else.
    DWORD CreateNewNodeFromFile(const char* fileName, DWORD tag);
    // Gives each node whose ID occurs in the group the stored bitmap (the node and its ID
    // string stay) and appends entries with new IDs; returns the number of entries handled.
    // Entries that cannot be read are passed over and not reported; the failure records
    // only a failed stream.
    DWORD RefreshNodeFromFile(CFile& file, DWORD tag, int closeFile);
    DWORD RefreshNodeFromFile(CFile& file, DWORD tag, int closeFile,
                              veneer::ChunkReadFailure* failure);
    // Writes the list as one group at the current position; returns the group's length, or
    // 0 for an empty list (nothing written) or a failed write. After a failure with
    // closeFile set, the stream is closed and a file opened by name is removed.
    DWORD SaveFile(CFile& file, DWORD tag, int closeFile);
    // Writes a file holding the one group, atomically: on any failure, an empty list
    // included, an existing file is left as it was and none is created.
    DWORD SaveFile(const char* fileName, DWORD tag);

    // Moves every node of tail to the end of this list, leaving tail empty.
    void Splice(CDibEditList& tail) noexcept;

private:
    bool CopyNodesFrom(const CDibEditList& other);
    void Swap(CDibEditList& other) noexcept;
    // The group readers' work, which lets stream errors through.
    DWORD ReadNewNodes(CFile& file, DWORD tag, veneer::ChunkReadFailure* failure);
    DWORD ReadRefreshedNodes(CFile& file, DWORD tag);

    veneer::NodeChain<CDibEditNode> Chain() { return {m_pFirst, m_pLast, m_dwCount}; }

    CDibEditNode* m_pFirst = nullptr;
    CDibEditNode* m_pLast = nullptr;
    DWORD m_dwCount = 0;
};
