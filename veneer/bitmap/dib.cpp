#include "veneer/bitmap/dib.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <utility>

#include "veneer/bitmap/dibsize.h"
#include "veneer/bitmap/internal/pixels.h"

namespace veneer {

// A nonzero biClrUsed wins over the bit count and is returned unchecked: 8 bits with biClrUsed 16
// gives 16, with 0 gives 256. A core header has no such field, so its bit count alone decides.
std::uint64_t DibColorEntries(const BITMAPINFOHEADER& header) {
    std::uint32_t bitCount;
    if (header.biSize == sizeof(BITMAPCOREHEADER)) {
        // A core header keeps its bit count at byte 10, inside what would be biHeight.
        WORD coreBits;
        std::memcpy(&coreBits,
                    reinterpret_cast<const BYTE*>(&header) + offsetof(BITMAPCOREHEADER, bcBitCount),
                    sizeof coreBits);
        bitCount = coreBits;
    } else {
        bitCount = header.biBitCount;
        if (header.biClrUsed != 0)
            return header.biClrUsed;
    }
    switch (bitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

// Bytes between the header and the end of the colour table. The three masks count only for a
// 40-byte header, since larger ones hold them inside. A 16-bit BI_BITFIELDS image with biClrUsed 0
// gives 12, an 8-bit one with a full table 1024.
std::uint64_t DibColorEntryBytes(const BITMAPINFOHEADER& header) {
    const std::uint64_t masks =
        header.biSize == sizeof(BITMAPINFOHEADER) && header.biCompression == BI_BITFIELDS ? 12 : 0;
    return masks + 4 * DibColorEntries(header);
}

// Null means a zero size, one over the limit, or a failed malloc; callers treat them alike. The
// contents start uninitialised.
HeapBlock AllocBlock(std::uint64_t bytes) {
    if (bytes == 0 || bytes > kMaxDibBlockBytes)
        return nullptr;
    return HeapBlock(static_cast<BYTE*>(std::malloc(static_cast<size_t>(bytes))));
}

HeapBlock AllocZeroedBlock(std::uint64_t bytes) {
    if (bytes == 0 || bytes > kMaxDibBlockBytes)
        return nullptr;
    return HeapBlock(static_cast<BYTE*>(std::calloc(1, static_cast<size_t>(bytes))));
}

} // namespace veneer

using veneer::AllocBlock;
using veneer::HeapBlock;

CDib::~CDib() {
    Free();
}

CDib::CDib(const CDib& other) {
    // CopyDib takes a non-const reference but only reads its source, which is what makes the cast
    // acceptable.
    if (!other.IsEmpty())
        CopyDib(const_cast<CDib&>(other));
}

CDib& CDib::operator=(const CDib& other) {
    if (this == &other)
        return *this;
    if (other.IsEmpty())
        Free();
    else
        CopyDib(const_cast<CDib&>(other));
    return *this;
}

CDib::CDib(CDib&& other) noexcept
    : m_pInfo(std::exchange(other.m_pInfo, nullptr)),
      m_pBits(std::exchange(other.m_pBits, nullptr)) {}

CDib& CDib::operator=(CDib&& other) noexcept {
    // Without this test, moving an image onto itself would null its own pointers and leak both
    // blocks.
    if (this != &other) {
        Attach(other.m_pInfo, other.m_pBits);
        other.m_pInfo = nullptr;
        other.m_pBits = nullptr;
    }
    return *this;
}

// Takes ownership of both blocks. Each old block is freed only if its pointer differs, so a block
// already held can be passed again with a new partner.
void CDib::Attach(BITMAPINFO* info, BYTE* bits) noexcept {
    if (m_pInfo != info)
        std::free(m_pInfo);
    if (m_pBits != bits)
        std::free(m_pBits);
    m_pInfo = info;
    m_pBits = bits;
}

void CDib::Free() noexcept {
    Attach(nullptr, nullptr);
}

// The address just past the header. For a BI_BITFIELDS image the masks lie here, not colours.
RGBQUAD* CDib::GetColorTabAddress() const {
    return m_pInfo ? reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(m_pInfo) +
                                                sizeof(BITMAPINFOHEADER))
                   : nullptr;
}

int CDib::GetStride() const {
    return m_pInfo ? static_cast<int>(veneer::DibStride(m_pInfo->bmiHeader.biWidth,
                                                        m_pInfo->bmiHeader.biBitCount))
                   : 0;
}

DWORD CDib::GetBitsSize() const {
    return m_pInfo ? static_cast<DWORD>(veneer::DibBitsSize(m_pInfo->bmiHeader.biWidth,
                                                            m_pInfo->bmiHeader.biHeight,
                                                            m_pInfo->bmiHeader.biBitCount))
                   : 0;
}

int CDib::GetNumColorEntry(BITMAPINFO* info) {
    if (!info)
        return 0;
    const std::uint64_t n = veneer::DibColorEntries(info->bmiHeader);
    // biClrUsed can hold any 32-bit value, so the count is capped rather than turning negative.
    return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

int CDib::GetColorEntrySize(BITMAPINFO* info) {
    if (!info)
        return 0;
    const std::uint64_t n = veneer::DibColorEntryBytes(info->bmiHeader);
    return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

int CDib::IsWinDIB(BITMAPINFOHEADER* header) {
    return header && header->biSize == sizeof(BITMAPINFOHEADER);
}

DWORD CDib::Create(int width, int height, int bitCount, DWORD color, DWORD format) {
    int entries;
    switch (bitCount) {
    case 1:
        entries = 2;
        break;
    case 4:
        entries = 16;
        break;
    case 8:
        entries = 256;
        break;
    case 16:
    case 24:
        entries = 0;
        break;
    default:
        return DIBERR_BADBITCOUNT;
    }
    const bool is565 = bitCount == 16 && format == DIBFMT_RGB565;
    // A dimension below 1 cannot give a usable pixel block; it is refused like one that
    // cannot be allocated.
    const std::uint64_t bitsSize = veneer::DibBitsSize(width, height, bitCount);
    if (bitsSize == 0)
        return DIBERR_NOMEMORY;
    const std::uint64_t infoSize = sizeof(BITMAPINFOHEADER) + 4u * entries + (is565 ? 12 : 0);
    HeapBlock info = AllocBlock(infoSize);
    if (!info)
        return DIBERR_NOMEMORY;
    HeapBlock bits = AllocBlock(bitsSize);
    if (!bits)
        return DIBERR_NOMEMORY;

    auto* bmi = reinterpret_cast<BITMAPINFO*>(info.get());
    BITMAPINFOHEADER& h = bmi->bmiHeader;
    h = BITMAPINFOHEADER{};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitCount);
    h.biCompression = is565 ? BI_BITFIELDS : BI_RGB;
    auto* table = reinterpret_cast<RGBQUAD*>(info.get() + sizeof(BITMAPINFOHEADER));
    if (is565) {
        std::memcpy(table, veneer::bitmap::pixels::kMasks565,
                    sizeof veneer::bitmap::pixels::kMasks565);
    }
    switch (entries) {
    case 2:
        CreatMonoColorTable(table);
        break;
    case 16:
        CreatHexColorTable(table);
        break;
    case 256:
        CreatHalfToneTable(table);
        break;
    default:
        break;
    }

    if (entries)
        FillIndexTypeBits(bits.get(), width, height, bitCount,
                          GetColorTableIndex(table, color, entries));
    else if (bitCount == 16)
        FillRGB16Bits(bits.get(), width, height, color, is565 ? DIBFMT_RGB565 : DIBFMT_RGB555);
    else
        FillRGBBits(bits.get(), width, height, color);

    Attach(reinterpret_cast<BITMAPINFO*>(info.release()), bits.release());
    return DIBERR_NONE;
}

// Relies on the source's info block being at least as long as its header implies, since that
// length is computed from the header and then copied.
DWORD CDib::CopyDib(CDib& source) {
    if (source.IsEmpty())
        return DIBERR_EMPTY;
    const std::uint64_t infoSize =
        sizeof(BITMAPINFOHEADER) + veneer::DibColorEntryBytes(source.m_pInfo->bmiHeader);
    const std::uint64_t bitsSize = source.GetBitsSize();
    HeapBlock info = AllocBlock(infoSize);
    if (!info)
        return DIBERR_NOMEMORY;
    HeapBlock bits = AllocBlock(bitsSize);
    if (!bits)
        return DIBERR_NOMEMORY;
    // Both copies exist before anything is freed, so copying an image onto itself works.
    std::memcpy(info.get(), source.m_pInfo, infoSize);
    std::memcpy(bits.get(), source.m_pBits, bitsSize);
    Attach(reinterpret_cast<BITMAPINFO*>(info.release()), bits.release());
    return DIBERR_NONE;
}

// Does not scale or keep the picture: the old pixels are dropped, and unless clear is set the new
// ones are uninitialised. The colour table stays.
DWORD CDib::Resize(int width, int height, int clear) {
    if (IsEmpty())
        return DIBERR_EMPTY;
    const std::uint64_t bitsSize = veneer::DibBitsSize(width, height, GetBitCount());
    HeapBlock bits = AllocBlock(bitsSize);
    if (!bits)
        return DIBERR_NOMEMORY;
    // Changed only once the new block exists, because GetBitsSize derives the pixel block's length
    // from these fields.
    m_pInfo->bmiHeader.biWidth = width;
    m_pInfo->bmiHeader.biHeight = height;
    if (clear)
        std::memset(bits.get(), 0, bitsSize);
    std::free(m_pBits);
    m_pBits = bits.release();
    return DIBERR_NONE;
}
