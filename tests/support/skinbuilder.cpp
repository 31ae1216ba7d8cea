/*
 * Assembles skin files in memory as little-endian bytes while logging the name, offset and size of
 * the fields written. The builders nest: entries go into a group, and the info chunk and the group
 * go into the skin, each built in its own SkinBytes and then copied in with its field offsets
 * shifted. A chunk's size is written as zero and patched once its content is complete, so a
 * BeginSize needs a later EndSize on the same object. Overridden lengths and counts change only
 * the stored number, never the data after it, which lets a test forge a file that contradicts
 * itself.
 */
#include "tests/support/skinbuilder.h"

#include <cstring>
#include <gtest/gtest.h>

#include "tests/support/bmpbuilder.h"
#include "veneer/bitmap/dibsize.h"

namespace veneer::test {

namespace {

// Shifting makes the order independent of the host: 0x0102 in two bytes is stored as 02 01. Bits
// above the requested bytes are dropped.
void PutLE(std::vector<BYTE>& out, std::uint64_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i)
        out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

} // namespace

SkinBytes& SkinBytes::Tag(const char* name, std::string_view fourChars) {
    // A tag of another length fails the test but is still written at its own length, because
    // EXPECT does not return.
    EXPECT_EQ(fourChars.size(), 4u);
    return Raw(name, std::vector<BYTE>(fourChars.begin(), fourChars.end()));
}

SkinBytes& SkinBytes::U8(const char* name, BYTE value) {
    m_fields.push_back({name, m_bytes.size(), 1});
    PutLE(m_bytes, value, 1);
    return *this;
}

SkinBytes& SkinBytes::U16(const char* name, WORD value) {
    m_fields.push_back({name, m_bytes.size(), 2});
    PutLE(m_bytes, value, 2);
    return *this;
}

SkinBytes& SkinBytes::U32(const char* name, DWORD value) {
    m_fields.push_back({name, m_bytes.size(), 4});
    PutLE(m_bytes, value, 4);
    return *this;
}

// The field is recorded before the insert, while the vector's size is still the offset at which
// the bytes will land. An empty block still gets a field, of size 0.
SkinBytes& SkinBytes::Raw(const char* name, const std::vector<BYTE>& bytes) {
    m_fields.push_back({name, m_bytes.size(), bytes.size()});
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

SkinBytes& SkinBytes::Text8(const char* name, std::string_view text, std::optional<BYTE> length) {
    // The default length counts the closing zero, so "bitmap" stores 7. It is cut to one byte: a
    // text of 255 characters would store 0. The length becomes a field of its own, named after the
    // text with " length" added.
    U8((std::string(name) + " length").c_str(), length ? *length : BYTE(text.size() + 1));
    std::vector<BYTE> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return Raw(name, bytes);
}

SkinBytes& SkinBytes::Text16(const char* name, std::string_view text, std::optional<WORD> length) {
    U16((std::string(name) + " length").c_str(), length ? *length : WORD(text.size() + 1));
    std::vector<BYTE> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return Raw(name, bytes);
}

size_t SkinBytes::BeginSize(const char* name) {
    U32(name, 0);
    // The mark is the offset of the placeholder itself, which is what EndSize and PutU32At take.
    return m_bytes.size() - 4;
}

void SkinBytes::EndSize(size_t mark) {
    // The four bytes of the size field are not counted. In an empty design group the mark is 4 and
    // the total is 12, so 12 - 4 - 4 = 4 is stored, the bytes of the count.
    PutU32At(mark, DWORD(m_bytes.size() - mark - 4));
}

// Adds no field and never grows the data; at() throws std::out_of_range when the four bytes are
// not all there yet.
void SkinBytes::PutU32At(size_t offset, DWORD value) {
    for (size_t i = 0; i < 4; ++i)
        m_bytes.at(offset + i) = static_cast<BYTE>(value >> (8 * i));
}

SkinBytes& SkinBytes::Append(const SkinBytes& other, const std::string& prefix) {
    // Must be read before the insert below, since it is the distance by which the copied fields
    // move. The other object must not be this one, because the loop would then add to the list it
    // is walking.
    const size_t base = m_bytes.size();
    for (const SkinField& f : other.m_fields)
        m_fields.push_back({prefix + f.name, base + f.offset, f.size});
    m_bytes.insert(m_bytes.end(), other.m_bytes.begin(), other.m_bytes.end());
    return *this;
}

// Returns the first match, so a name used twice finds the earlier field; the prefixes given to
// Append keep repeated entries apart.
const SkinField& SkinBytes::Field(std::string_view name) const {
    for (const SkinField& f : m_fields)
        if (f.name == name)
            return f;
    ADD_FAILURE() << "no field " << name;
    // Static, so the reference returned after a failed search stays valid and the test can go on.
    static const SkinField none{"", 0, 0};
    return none;
}

EntryLayout EntryLayout::FromDib(WORD id, std::string idString, const CDib& dib) {
    EntryLayout e;
    e.id = id;
    e.idString = std::move(idString);
    // The header and the colour data behind it are copied as one run of 40 bytes plus the colour
    // entry size. The length overrides stay unset, so BuildEntry stores the true sizes.
    const BYTE* info = reinterpret_cast<const BYTE*>(dib.GetBmpInfoAddress());
    const size_t infoSize = 40 + static_cast<size_t>(dib.GetColorEntrySize());
    e.header.assign(info, info + infoSize);
    e.pixels.assign(dib.GetBmpBitsAddress(), dib.GetBmpBitsAddress() + dib.GetBitsSize());
    return e;
}

std::vector<BYTE> HeaderBlock(int width, int height, int bitCount) {
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitCount = bitCount;
    std::vector<BYTE> packed = BuildPackedDib(layout);
    // The block is what remains of a complete packed image once its pixel bytes are cut off the
    // end.
    const std::uint64_t bits = veneer::DibBitsSize(width, height, static_cast<DWORD>(bitCount));
    packed.resize(packed.size() - static_cast<size_t>(bits));
    return packed;
}

SkinBytes BuildEntry(const EntryLayout& e) {
    SkinBytes b;
    b.U16("ID", e.id);
    const size_t mark = b.BeginSize("size");
    b.Text8("ID string", e.idString, e.idLength);
    b.U32("header block length", e.headerLength ? *e.headerLength : DWORD(e.header.size()));
    b.Raw("header block", e.header);
    b.U32("pixel block length", e.pixelLength ? *e.pixelLength : DWORD(e.pixels.size()));
    b.Raw("pixel block", e.pixels);
    b.EndSize(mark);
    // Has to follow EndSize, which would otherwise overwrite the forced size with the real one.
    if (e.size)
        b.PutU32At(mark, *e.size);
    return b;
}

SkinBytes BuildGroup(std::string_view tag, const std::vector<EntryLayout>& entries,
                     std::optional<DWORD> count) {
    SkinBytes b;
    b.Tag("group tag", tag);
    const size_t mark = b.BeginSize("group size");
    // A forced count does not change how many entries are written below. Entry names start at 1,
    // as in "entry 1: ID".
    b.U32("count", count ? *count : DWORD(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i)
        b.Append(BuildEntry(entries[i]), "entry " + std::to_string(i + 1) + ": ");
    b.EndSize(mark);
    return b;
}

SkinBytes BuildInfo(const InfoFields& info) {
    SkinBytes b;
    b.Tag("info tag", "INFO");
    const size_t mark = b.BeginSize("info size");
    b.U16("major version", info.major)
        .U16("minor version", info.minor)
        .U16("build version", info.build)
        .U16("language code", info.language)
        .U16("language sub-code", info.subLanguage)
        .Text8("engine description", info.engine)
        .Text8("application description", info.app)
        .Text8("date description", info.date)
        .Text8("copyright description", info.copyright)
        .Text8("designer description", info.designer)
        .Text16("comment", info.comment);
    b.EndSize(mark);
    return b;
}

SkinBytes BuildSkin(const InfoFields& info, const std::vector<EntryLayout>* globalBitmaps,
                    const SkinBytes& tail) {
    SkinBytes b;
    b.Tag("magic", "VMKF");
    const size_t mark = b.BeginSize("file size");
    b.Append(BuildInfo(info));
    // A null pointer leaves the group out altogether, while an empty list writes a group with a
    // count of 0.
    if (globalBitmaps)
        b.Append(BuildGroup("BMPG", *globalBitmaps));
    b.Append(tail);
    b.EndSize(mark);
    return b;
}

SkinBytes EmptyDesignGroup() {
    SkinBytes b;
    b.Tag("design tag", "DSNG");
    const size_t mark = b.BeginSize("design size");
    b.U32("design count", 0);
    b.EndSize(mark);
    return b;
}

// Must stay in step with BuildInfo, which writes the same eleven fields as bytes.
CVMKInfo InfoFrom(const InfoFields& s) {
    CVMKInfo info;
    info.SetMajorVersion(s.major);
    info.SetMinorVersion(s.minor);
    info.SetBuildVersion(s.build);
    info.SetLanguageCode(s.language);
    info.SetLanguageSubCode(s.subLanguage);
    info.SetEngineDesc(s.engine.c_str());
    info.SetAppDesc(s.app.c_str());
    info.SetDateDesc(s.date.c_str());
    info.SetCopyrightDesc(s.copyright.c_str());
    info.SetDesignerDesc(s.designer.c_str());
    info.SetCommentDesc(s.comment.c_str());
    return info;
}

} // namespace veneer::test
