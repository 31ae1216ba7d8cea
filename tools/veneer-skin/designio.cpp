// The design group, written the way the library's frames read it and read back with every
// size checked against what it frames, so that a file is reproduced from its source form only
// when nothing in it is lost.
#include "designio.h"

#include <cstring>

#include "veneer/resfile/chunktags.h"
#include "veneer/resfile/internal/chunkio.h"
#include "veneer/resfile/vmkformat.h"

using veneer::detail::ReadLE;
using veneer::detail::WriteLE;

namespace veneerskin {

const char* KindName(DWORD kind) {
    switch (kind) {
    case VMK_KIND_SPRITE:
        return "sprite";
    case VMK_KIND_BUTTON:
        return "button";
    case VMK_KIND_CHECKBUTTON:
        return "checkbutton";
    case VMK_KIND_ANIMATION:
        return "animation";
    case VMK_KIND_TEXT:
        return "text";
    case VMK_KIND_SLIDERH:
        return "hslider";
    case VMK_KIND_SLIDERV:
        return "vslider";
    default:
        return nullptr;
    }
}

namespace {

void WriteRaw(CFile& file, const void* data, std::size_t n) {
    if (n)
        file.Write(data, static_cast<UINT>(n));
}

// A u32 written as 0 and filled in once what it counts is written.
class SizeField {
public:
    explicit SizeField(CFile& file) : file_(file), at_(file.GetPosition()) {
        WriteLE<DWORD>(file, 0);
    }
    DWORD Close() {
        const ULONGLONG end = file_.GetPosition();
        const DWORD size = static_cast<DWORD>(end - at_ - 4);
        file_.Seek(static_cast<LONGLONG>(at_), CFile::begin);
        WriteLE(file_, size);
        file_.Seek(static_cast<LONGLONG>(end), CFile::begin);
        return size;
    }

private:
    CFile& file_;
    ULONGLONG at_;
};

void WriteDesign(CFile& file, Design& d) {
    WriteLE(file, d.id);
    SizeField size(file);
    WriteLE(file, static_cast<BYTE>(d.name.size()));
    WriteRaw(file, d.name.data(), d.name.size());
    if (d.locals.GetCount() && !d.locals.SaveFile(file, veneer::kChunkBMPL, FALSE))
        throw CFileException(CFileException::genericException, 0);
    if (d.frame) {
        WriteLE(file, veneer::kChunkFRMF);
        WriteLE<DWORD>(file, 7);
        WriteLE(file, d.frame->background);
        WriteLE(file, d.frame->local);
        WriteLE(file, d.frame->toolTip);
    }
    if (d.region) {
        WriteLE(file, veneer::kChunkREGN);
        WriteLE(file, static_cast<DWORD>(4 + sizeof(tagRGNDETAIL) * d.region->size()));
        WriteLE(file, static_cast<DWORD>(d.region->size()));
        WriteRaw(file, d.region->data(), sizeof(tagRGNDETAIL) * d.region->size());
    }
    if (d.controls) {
        WriteLE(file, veneer::kChunkCTRL);
        SizeField chunk(file);
        WriteLE(file, static_cast<DWORD>(d.controls->size()));
        for (const Control& c : *d.controls) {
            WriteLE(file, c.kind);
            WriteLE(file, c.id);
            if (VmkControlRecordLength(c.kind)) {
                WriteLE(file, static_cast<DWORD>(1 + c.name.size() + c.record.size()));
                WriteLE(file, static_cast<BYTE>(c.name.size()));
                WriteRaw(file, c.name.data(), c.name.size());
            } else {
                WriteLE(file, static_cast<DWORD>(c.record.size()));
            }
            WriteRaw(file, c.record.data(), c.record.size());
        }
        chunk.Close();
    }
    size.Close();
}

} // namespace

DWORD WriteDesignGroup(CFile& file, const std::vector<std::unique_ptr<Design>>& designs) {
    const ULONGLONG at = file.GetPosition();
    WriteLE(file, veneer::kChunkDSNG);
    SizeField size(file);
    WriteLE(file, static_cast<DWORD>(designs.size()));
    for (const auto& d : designs)
        WriteDesign(file, *d);
    size.Close();
    return static_cast<DWORD>(file.GetPosition() - at);
}

namespace {

// Reads inside [position, end) only; a read that does not fit is noted and fails.
class Reader {
public:
    Reader(CFile& file, ULONGLONG end, std::vector<DesignNote>& notes, std::string where)
        : file_(file), end_(end), notes_(notes), where_(std::move(where)) {}

    template <class T>
    bool Int(T& value, const char* field) {
        return Fits(sizeof(T), field) && ReadLE(file_, value);
    }
    bool Bytes(void* out, std::size_t n, const char* field) {
        return Fits(n, field) && (n == 0 || file_.Read(out, static_cast<UINT>(n)) == n);
    }
    bool PeekTag(DWORD tag) {
        const ULONGLONG at = file_.GetPosition();
        DWORD got = 0;
        if (at > end_ || end_ - at < 4 || !ReadLE(file_, got))
            return false;
        file_.Seek(static_cast<LONGLONG>(at), CFile::begin);
        return got == tag;
    }
    ULONGLONG At() const { return file_.GetPosition(); }
    ULONGLONG End() const { return end_; }
    ULONGLONG Left() const { return At() <= end_ ? end_ - At() : 0; }
    CFile& File() { return file_; }
    void Note(const char* field, std::string text, bool fatal = false) {
        notes_.push_back({where_, field, std::move(text), fatal});
    }
    void SetWhere(std::string where) { where_ = std::move(where); }
    const std::string& Where() const { return where_; }

private:
    bool Fits(std::size_t n, const char* field) {
        if (At() <= end_ && end_ - At() >= n)
            return true;
        Note(field,
             "needs " + std::to_string(n) + " bytes, but only " + std::to_string(Left()) +
                 " are left of its record",
             true);
        return false;
    }

    CFile& file_;
    ULONGLONG end_;
    std::vector<DesignNote>& notes_;
    std::string where_;
};

std::string DesignWhere(const Design& d) {
    return "design " + std::to_string(d.id) + (d.name.empty() ? "" : " \"" + d.name + "\"");
}

bool ReadControls(Reader& in, Design& d) {
    DWORD tag = 0, size = 0, count = 0;
    if (!in.Int(tag, "control tag") || !in.Int(size, "control chunk size"))
        return false;
    const ULONGLONG start = in.At();
    if (size > in.Left()) {
        in.Note("control chunk size", std::to_string(size) + " bytes announced, " +
                                          std::to_string(in.Left()) + " left in the design");
        size = static_cast<DWORD>(in.Left());
    }
    if (!in.Int(count, "control count"))
        return false;
    d.controls.emplace();
    for (DWORD i = 0; i < count; ++i) {
        Control c;
        DWORD recordSize = 0;
        if (!in.Int(c.kind, "kind") || !in.Int(c.id, "control id") ||
            !in.Int(recordSize, "record size"))
            return false;
        if (recordSize > in.Left()) {
            in.Note("record size",
                    "control " + std::to_string(c.id) + ": " + std::to_string(recordSize) +
                        " bytes announced, " + std::to_string(in.Left()) + " left in the design",
                    true);
            return false;
        }
        const std::size_t fixed = VmkControlRecordLength(c.kind);
        if (fixed) {
            BYTE n = 0;
            if (!in.Int(n, "name length"))
                return false;
            c.name.resize(n);
            if (!in.Bytes(c.name.data(), n, "name"))
                return false;
            if (recordSize < 1u + n + fixed) {
                in.Note("record size",
                        "control " + std::to_string(c.id) + ": " + std::to_string(recordSize) +
                            " bytes cannot hold its name and its " + std::to_string(fixed) +
                            "-byte record",
                        true);
                return false;
            }
            c.record.resize(recordSize - 1 - n);
        } else {
            c.record.resize(recordSize);
        }
        if (!in.Bytes(c.record.data(), c.record.size(), "record"))
            return false;
        d.controls->push_back(std::move(c));
    }
    if (in.At() != start + size)
        in.Note("control chunk size", "says " + std::to_string(size) + " bytes, its records take " +
                                          std::to_string(in.At() - start));
    return true;
}

bool ReadDesign(Reader& group, std::vector<std::unique_ptr<Design>>& designs,
                std::vector<DesignNote>& notes) {
    auto d = std::make_unique<Design>();
    DWORD size = 0;
    if (!group.Int(d->id, "design id") || !group.Int(size, "design size"))
        return false;
    if (size > group.Left()) {
        group.Note("design size",
                   "design " + std::to_string(d->id) + ": " + std::to_string(size) +
                       " bytes announced, " + std::to_string(group.Left()) + " left in the group",
                   true);
        return false;
    }
    const ULONGLONG end = group.At() + size;
    Reader in(group.File(), end, notes, "design " + std::to_string(d->id));
    BYTE n = 0;
    if (!in.Int(n, "name length"))
        return false;
    d->name.resize(n);
    if (!in.Bytes(d->name.data(), n, "name"))
        return false;
    in.SetWhere(DesignWhere(*d));
    if (in.PeekTag(veneer::kChunkBMPL)) {
        veneer::ChunkReadFailure failure;
        d->locals.CreateNewNodeFromFile(in.File(), veneer::kChunkBMPL, FALSE, &failure);
        if (failure.failed || in.At() > end) {
            in.Note("local bitmaps", failure.field + ": " + failure.reason, true);
            return false;
        }
    }
    if (in.PeekTag(veneer::kChunkFRMF)) {
        DWORD tag = 0, frameSize = 0;
        FrameChunk f;
        if (!in.Int(tag, "frame tag") || !in.Int(frameSize, "frame size") ||
            !in.Int(f.background, "background") || !in.Int(f.local, "background list") ||
            !in.Int(f.toolTip, "tooltip mode"))
            return false;
        if (frameSize != 7)
            in.Note("frame size",
                    "says " + std::to_string(frameSize) + " bytes, its fields take 7");
        d->frame = f;
    }
    if (in.PeekTag(veneer::kChunkREGN)) {
        DWORD tag = 0, regionSize = 0, count = 0;
        if (!in.Int(tag, "region tag") || !in.Int(regionSize, "region size") ||
            !in.Int(count, "region count"))
            return false;
        if (std::uint64_t{count} * sizeof(tagRGNDETAIL) > in.Left()) {
            in.Note("region count", std::to_string(count) + " steps do not fit in the design",
                    true);
            return false;
        }
        d->region.emplace(count);
        if (!in.Bytes(d->region->data(), count * sizeof(tagRGNDETAIL), "region steps"))
            return false;
        if (regionSize != 4 + count * sizeof(tagRGNDETAIL))
            in.Note("region size", "says " + std::to_string(regionSize) + " bytes, its " +
                                       std::to_string(count) + " steps take " +
                                       std::to_string(4 + count * sizeof(tagRGNDETAIL)));
    }
    if (in.PeekTag(veneer::kChunkCTRL) && !ReadControls(in, *d))
        return false;
    if (in.At() != end)
        in.Note("design size", std::to_string(end - in.At()) + " bytes after its last chunk");
    group.File().Seek(static_cast<LONGLONG>(end), CFile::begin);
    designs.push_back(std::move(d));
    return true;
}

} // namespace

bool ReadDesignGroup(CFile& file, std::vector<std::unique_ptr<Design>>& designs,
                     std::vector<DesignNote>& notes) {
    Reader top(file, file.GetLength(), notes, "design group");
    DWORD tag = 0, size = 0, count = 0;
    if (!top.Int(tag, "tag"))
        return false;
    if (tag != veneer::kChunkDSNG) {
        top.Note("tag", "is \"" + veneer::ChunkTagText(tag) + "\", not \"DSNG\"", true);
        return false;
    }
    if (!top.Int(size, "size"))
        return false;
    if (size > top.Left()) {
        top.Note("size", std::to_string(size) + " bytes announced, " + std::to_string(top.Left()) +
                             " left in the file");
        size = static_cast<DWORD>(top.Left());
    }
    const ULONGLONG start = top.At();
    Reader group(file, start + size, notes, "design group");
    if (!group.Int(count, "count"))
        return false;
    for (DWORD i = 0; i < count; ++i) {
        if (!ReadDesign(group, designs, notes)) {
            notes.push_back({"design group", "count",
                             "says " + std::to_string(count) + " designs; only " +
                                 std::to_string(i) + " could be read",
                             true});
            return false;
        }
    }
    if (group.At() != start + size)
        group.Note("size", "says " + std::to_string(size) + " bytes, its designs take " +
                               std::to_string(group.At() - start));
    if (file.GetPosition() != file.GetLength())
        top.Note("end", std::to_string(file.GetLength() - file.GetPosition()) +
                            " bytes after the design group");
    return true;
}

bool ReadSkinFile(const char* path, Skin& skin, std::vector<DesignNote>& notes) {
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead, &error)) {
        notes.push_back({"file", "open", std::strerror(static_cast<int>(error.m_lOsError)), true});
        return false;
    }
    try {
        CVMKFormat format(file);
        if (!format.InitVerifyVMKFFile()) {
            notes.push_back({"header", "magic", "the file does not begin with \"VMKF\"", true});
            return false;
        }
        veneer::ChunkReadFailure failure;
        skin.hasInfo = file.GetPosition() < file.GetLength();
        if (!skin.hasInfo) {
            skin.hasDesignGroup = false;
            return true;
        }
        if (!format.ParseInfo(&skin.info, &failure) || failure.failed) {
            notes.push_back(
                {"info chunk", failure.field, failure.failed ? failure.reason : "missing", true});
            return false;
        }
        veneer::ChunkReadFailure globals;
        const ULONGLONG before = file.GetPosition();
        format.ParseGlobalBMP(skin.globals, &globals);
        skin.hasGlobalGroup = file.GetPosition() != before;
        if (globals.failed) {
            notes.push_back({"global bitmap group", globals.field, globals.reason, true});
            return false;
        }
        skin.hasDesignGroup = file.GetPosition() < file.GetLength();
        if (!skin.hasDesignGroup)
            return true;
        return ReadDesignGroup(file, skin.designs, notes);
    } catch (const CFileException& e) {
        notes.push_back({"file", "read", std::strerror(static_cast<int>(e.m_lOsError)), true});
        return false;
    }
}

} // namespace veneerskin
