// veneer-skin info: what the library reads from a skin file, chunk by chunk, and where and
// why a broken file stops being readable.
//
// A file may end after any whole chunk: the library's writers stop after the header, the info
// chunk or the global bitmap group when there is nothing more to write, and its readers take
// such a file as it stands. Such a file is listed with what it lacks. Only a chunk that is cut
// short or is not what its place calls for makes the file unreadable.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"
#include "designs.h"
#include "veneer/resfile/chunktags.h"
#include "veneer/resfile/dibeditlist.h"
#include "veneer/resfile/fieldio.h"
#include "veneer/resfile/vmkformat.h"
#include "veneer/resfile/vmkinfo.h"

using veneer::ChunkReadFailure;
using veneer::ChunkTagText;
using veneer::ReadLE;

namespace veneerskin {

namespace {

using ull = unsigned long long;

// Reports the first place the readers cannot get past, the part and field as "part, field".
// Everything before it was printed.
int Broken(const char* path, ULONGLONG offset, const std::string& place,
           const std::string& reason) {
    std::fflush(stdout);
    std::fprintf(stderr, "veneer-skin: %s: unreadable from offset %llu (%s): %s\n", path,
                 ull(offset), place.c_str(), reason.c_str());
    return 1;
}

int Broken(const char* path, ULONGLONG offset, const std::string& where, const std::string& field,
           const std::string& reason) {
    return Broken(path, offset, where + ", " + field, reason);
}

int Broken(const char* path, const std::string& where, const ChunkReadFailure& failure) {
    return Broken(path, failure.offset, where, failure.field, failure.reason);
}

// Bytes between the position and the end of the file.
ULONGLONG Left(CFile& file) {
    const ULONGLONG at = file.GetPosition(), length = file.GetLength();
    return at < length ? length - at : 0;
}

bool AtEnd(CFile& file) {
    return Left(file) == 0;
}

// What the file lacks when it ends after the chunk named after.
void Absent(const char* what, const char* after) {
    std::printf("%s: none (the file ends after the %s)\n", what, after);
}

// Why the u32 field starting at offset at cannot be read: fewer than its 4 bytes are there.
std::string EndsInside(CFile& file, ULONGLONG at) {
    const ULONGLONG length = file.GetLength();
    return "the file ends after " + std::to_string(at < length ? length - at : 0) +
           " of its 4 bytes";
}

// The tag at the position, which stays where it was; false when fewer than 4 bytes remain.
bool PeekTag(CFile& file, DWORD& tag) {
    const ULONGLONG at = file.GetPosition();
    const bool got = ReadLE(file, tag);
    file.Seek(static_cast<LONGLONG>(at), CFile::begin);
    return got;
}

// Why the tag at the position is not the one expected.
std::string WrongTag(CFile& file, const char* expected) {
    DWORD tag = 0;
    if (!PeekTag(file, tag))
        return EndsInside(file, file.GetPosition());
    return "is \"" + ChunkTagText(tag) + "\", not \"" + expected + "\"";
}

// A chunk's declared end against where its fields ended; the readers rely on the size only
// when they skip, so a mismatch is worth a note but is not fatal.
void CheckEnd(const char* what, ULONGLONG declaredEnd, ULONGLONG actualEnd) {
    if (declaredEnd != actualEnd)
        std::printf("  note: the %s's size field ends it at offset %llu, its fields at %llu\n",
                    what, ull(declaredEnd), ull(actualEnd));
}

int Header(CFile& file, const char* path, CVMKFormat& format) {
    const ULONGLONG length = file.GetLength();
    std::printf("%s: %llu bytes\n", path, ull(length));
    if (!format.InitVerifyVMKFFile()) {
        file.SeekToBegin();
        DWORD magic;
        if (!ReadLE(file, magic))
            return Broken(path, 0, "header", "magic",
                          "the file ends after " + std::to_string(length) + " of its 4 bytes");
        return Broken(path, 0, "header", "magic",
                      "is \"" + ChunkTagText(magic) + "\", not \"VMKF\"");
    }
    file.Seek(4, CFile::begin);
    DWORD size;
    if (!ReadLE(file, size)) {
        return Broken(path, 4, "header", "size", EndsInside(file, 4));
    }
    std::printf("header: VMKF, %u bytes follow (the file has %llu)\n", size, ull(length - 8));
    return 0;
}

int Info(CFile& file, const char* path, CVMKFormat& format) {
    const ULONGLONG at = file.GetPosition();
    const std::string wrongTag = WrongTag(file, "INFO");
    CVMKInfo info;
    ChunkReadFailure failure;
    if (!format.ParseInfo(&info, &failure)) {
        if (failure.failed)
            return Broken(path, "info chunk", failure);
        return Broken(path, at, "info chunk", "tag", wrongTag);
    }
    if (failure.failed)
        return Broken(path, "info chunk", failure);
    const ULONGLONG end = file.GetPosition();
    file.Seek(static_cast<LONGLONG>(at + 4), CFile::begin);
    DWORD size = 0;
    ReadLE(file, size);
    file.Seek(static_cast<LONGLONG>(end), CFile::begin);

    std::printf("info chunk at offset %llu, %u bytes\n", ull(at), size);
    std::printf("  version          %u.%u, build %u\n", info.GetMajorVersion(),
                info.GetMinorVersion(), info.GetBuildVersion());
    std::printf("  language         %u, sub-code %u\n", info.GetLanguageCode(),
                info.GetLanguageSubCode());
    const struct {
        const char* label;
        const char* text;
    } texts[] = {{"engine", info.GetEngineDesc()},     {"application", info.GetAppDesc()},
                 {"date", info.GetDateDesc()},         {"copyright", info.GetCopyrightDesc()},
                 {"designer", info.GetDesignerDesc()}, {"comment", info.GetCommentDesc()}};
    for (const auto& t : texts)
        std::printf("  %-16s \"%s\"\n", t.label, t.text);
    CheckEnd("info chunk", at + 8 + size, end);
    return 0;
}

int GlobalGroup(CFile& file, const char* path) {
    const ULONGLONG at = file.GetPosition();
    DWORD tag = 0;
    if (!PeekTag(file, tag))
        return Broken(path, at, "global bitmap group or design group", "tag", EndsInside(file, at));
    if (tag != veneer::kChunkBMPG) {
        std::printf("global bitmap group: none\n");
        return 0;
    }
    const char* where = "global bitmap group";
    file.Seek(4, CFile::current);
    DWORD size, count;
    if (!ReadLE(file, size))
        return Broken(path, at + 4, where, "group size", EndsInside(file, at + 4));
    if (!ReadLE(file, count))
        return Broken(path, at + 8, where, "count", EndsInside(file, at + 8));
    std::printf("global bitmap group at offset %llu, %u bytes, %u entries\n", ull(at), size, count);
    for (DWORD i = 0; i < count; ++i) {
        const ULONGLONG entryAt = file.GetPosition();
        CDibEditNode node;
        ChunkReadFailure failure;
        if (!node.ReadChunk(file, &failure)) {
            std::string entry = std::string(where) + ", entry " + std::to_string(i + 1) + " of " +
                                std::to_string(count);
            if (failure.offset > entryAt + 1)
                entry += " (ID " + std::to_string(node.GetID()) + ")";
            return Broken(path, entry, failure);
        }
        std::printf("  entry %u at offset %llu: ID %u \"%s\", %d x %d, %d bits per pixel\n", i + 1,
                    ull(entryAt), node.GetID(), node.GetIDString(), node.GetWidth(),
                    node.GetHeight(), node.GetBitCount());
    }
    CheckEnd("global bitmap group", at + 8 + size, file.GetPosition());
    return 0;
}

int DesignGroup(CFile& file, const char* path) {
    const ULONGLONG at = file.GetPosition();
    DWORD tag = 0;
    if (!PeekTag(file, tag) || tag != veneer::kChunkDSNG)
        return Broken(path, at, "design group", "tag", WrongTag(file, "DSNG"));
    file.Seek(4, CFile::current);
    DWORD size;
    if (!ReadLE(file, size))
        return Broken(path, at + 4, "design group", "size", EndsInside(file, at + 4));
    // A group cut short shows first in its size, before the designs are read.
    const ULONGLONG left = Left(file);
    if (size > left)
        return Broken(path, at + 8, "design group", "designs",
                      "the size field announces " + std::to_string(size) + " bytes, but only " +
                          std::to_string(left) + " remain");
    DWORD count = 0;
    if (size < 4 || !ReadLE(file, count))
        return Broken(path, at + 8, "design group", "count", EndsInside(file, at + 8));
    std::printf("design group at offset %llu, %u bytes, %u designs\n", ull(at), size, count);
    ChunkReadFailure stop;
    if (!ListDesigns(file, count, at + 8 + size, stop))
        return Broken(path, stop.offset, stop.field, stop.reason);
    CheckEnd("design group", at + 8 + size, file.GetLength());
    return 0;
}

} // namespace

int Info(int argc, char** argv) {
    if (argc != 1)
        return UsageError("info");
    const char* path = argv[0];
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead, &error)) {
        std::fprintf(stderr, "veneer-skin: cannot open %s: %s\n", path,
                     std::strerror(static_cast<int>(error.m_lOsError)));
        return 1;
    }
    try {
        CVMKFormat format(file);
        if (int rc = Header(file, path, format))
            return rc;
        if (AtEnd(file)) {
            Absent("info chunk", "header");
            Absent("global bitmap group", "header");
            Absent("design group", "header");
            return 0;
        }
        if (int rc = Info(file, path, format))
            return rc;
        if (AtEnd(file)) {
            Absent("global bitmap group", "info chunk");
            Absent("design group", "info chunk");
            return 0;
        }
        if (int rc = GlobalGroup(file, path))
            return rc;
        if (AtEnd(file)) {
            Absent("design group", "global bitmap group");
            return 0;
        }
        return DesignGroup(file, path);
    } catch (const CFileException& e) {
        std::fprintf(stderr, "veneer-skin: %s: read error (%s)\n", path,
                     std::strerror(static_cast<int>(e.m_lOsError)));
        return 1;
    }
}

} // namespace veneerskin
