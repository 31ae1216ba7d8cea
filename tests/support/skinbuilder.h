// Skin files forged chunk by chunk for tests. Every field written is recorded with its
// offset and its name in the file layout, so a test can cut a file at each field boundary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veneer/bitmap/dib.h"
#include "veneer/resfile/vmkinfo.h"

namespace veneer::test {

struct SkinField {
    std::string name;
    size_t offset;
    size_t size;
};

class SkinBytes {
public:
    SkinBytes& Tag(const char* name, std::string_view fourChars);
    SkinBytes& U8(const char* name, BYTE value);
    SkinBytes& U16(const char* name, WORD value);
    SkinBytes& U32(const char* name, DWORD value);
    SkinBytes& Raw(const char* name, const std::vector<BYTE>& bytes);
    // A text as the chunks store it: a u8 (or u16) length, then the characters and one zero
    // byte. The stored length is the byte count unless given.
    SkinBytes& Text8(const char* name, std::string_view text, std::optional<BYTE> length = {});
    SkinBytes& Text16(const char* name, std::string_view text, std::optional<WORD> length = {});
    // A u32 size placeholder; EndSize fills it with the number of bytes written after it.
    size_t BeginSize(const char* name);
    void EndSize(size_t mark);
    // Overwrites four bytes already written.
    void PutU32At(size_t offset, DWORD value);
    // Appends other's bytes and fields, the fields' names prefixed.
    SkinBytes& Append(const SkinBytes& other, const std::string& prefix = "");

    const std::vector<BYTE>& Bytes() const { return m_bytes; }
    size_t Size() const { return m_bytes.size(); }
    const std::vector<SkinField>& Fields() const { return m_fields; }
    const SkinField& Field(std::string_view name) const;

private:
    std::vector<BYTE> m_bytes;
    std::vector<SkinField> m_fields;
};

// One bitmap entry. The length fields follow the blocks unless overridden.
struct EntryLayout {
    WORD id = 1;
    std::string idString = "bitmap";
    std::vector<BYTE> header; // header block as stored: header, masks, colour table
    std::vector<BYTE> pixels; // pixel block as stored
    std::optional<DWORD> size;
    std::optional<BYTE> idLength;
    std::optional<DWORD> headerLength;
    std::optional<DWORD> pixelLength;

    // An entry holding the image's two blocks exactly as the image holds them.
    static EntryLayout FromDib(WORD id, std::string idString, const CDib& dib);
};

// A 40-byte header block of a width x height image at the depth, with the natural colour
// table for 1, 4 and 8 bits.
std::vector<BYTE> HeaderBlock(int width, int height, int bitCount);

SkinBytes BuildEntry(const EntryLayout& entry);
// tag, size, count (the number of entries unless given), entries named "entry N: ...".
SkinBytes BuildGroup(std::string_view tag, const std::vector<EntryLayout>& entries,
                     std::optional<DWORD> count = {});

struct InfoFields {
    WORD major = 0, minor = 0, build = 0, language = 1033, subLanguage = 1200;
    std::string engine, app, date, copyright, designer, comment;
};
SkinBytes BuildInfo(const InfoFields& info);

// "VMKF", the size of everything after the header, the info chunk, the global group when
// given, and the tail (for example a design group).
SkinBytes BuildSkin(const InfoFields& info, const std::vector<EntryLayout>* globalBitmaps,
                    const SkinBytes& tail = {});

// A minimal design group: tag, size and a count of zero designs.
SkinBytes EmptyDesignGroup();

// An info object holding exactly the fields of s.
CVMKInfo InfoFrom(const InfoFields& s);

} // namespace veneer::test
