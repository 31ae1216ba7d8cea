// Size arithmetic for DIB blocks, done in 64 bits so that no header can make it wrap.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/bitmapfile.h"

namespace veneer {

// The largest pixel or info block the library allocates. Far beyond any window picture, yet
// small enough that a forged header cannot ask for gigabytes.
constexpr std::uint64_t kMaxDibBlockBytes = 256ull << 20;

// Bytes per row: the row's bits rounded up to a multiple of 4 bytes.
constexpr std::uint64_t DibStride(std::int64_t width, std::uint32_t bitCount) {
    return width <= 0 ? 0 : ((static_cast<std::uint64_t>(width) * bitCount + 31) >> 3) & ~3ull;
}

// stride x height when both dimensions are positive, the bit count is not zero and the
// block fits under kMaxDibBlockBytes; otherwise 0, meaning "cannot be allocated".
constexpr std::uint64_t DibBitsSize(std::int64_t width, std::int64_t height,
                                    std::uint32_t bitCount) {
    if (width <= 0 || height <= 0 || bitCount == 0)
        return 0;
    const std::uint64_t stride = DibStride(width, bitCount);
    if (stride > kMaxDibBlockBytes / static_cast<std::uint64_t>(height))
        return 0;
    return stride * static_cast<std::uint64_t>(height);
}

// Colour entries a header announces (Windows or core form), in 64 bits.
VENEER_API std::uint64_t DibColorEntries(const BITMAPINFOHEADER& header);
// Masks plus colour table, in bytes.
VENEER_API std::uint64_t DibColorEntryBytes(const BITMAPINFOHEADER& header);

// Owner of a block from the C heap; the DIB blocks travel as malloc'd memory.
struct VENEER_API FreeDeleter {
    void operator()(void* p) const noexcept { std::free(p); }
};
using HeapBlock = std::unique_ptr<BYTE, FreeDeleter>;

// malloc of a checked size; null when the size is 0 or over kMaxDibBlockBytes.
VENEER_API HeapBlock AllocBlock(std::uint64_t bytes);
// The same, zero-filled (calloc: large blocks come as fresh zero pages, untouched until used).
VENEER_API HeapBlock AllocZeroedBlock(std::uint64_t bytes);

} // namespace veneer
