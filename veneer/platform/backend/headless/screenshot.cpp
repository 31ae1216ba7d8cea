/*
 * Encodes the composed screen wholly in memory and only then opens the output file, so a failed
 * encoding never touches the disk. SaveScreenshot takes the picture, chooses PNG or BMP by the
 * path's ending and passes the bytes to a CAtomicFile, which must be committed after the write.
 * The BMP encoder here builds headers and pixel rows in one buffer.
 */
#include <cctype>
#include <cstring>
#include <limits>
#include <string>

#include "veneer/platform/backend/headless/desktop.h"
#include "veneer/platform/backend/headless/internal/imagefile.h"
#include "veneer/platform/base/bitmapfile.h"
#include "veneer/platform/base/file.h"

namespace veneer::backend::headless {
namespace {

// Copies the value's bytes as they lie in memory, so T must be trivially copyable and already have
// the file's layout and byte order.
template <typename T>
void Append(std::vector<std::uint8_t>& out, const T& value) {
    const std::size_t at = out.size();
    out.resize(at + sizeof(T));
    std::memcpy(out.data() + at, &value, sizeof(T));
}

} // namespace

std::vector<std::uint8_t> EncodeBmp(const Surface& image) {
    // BMP rows are padded to a multiple of four bytes: width 5 needs 15 bytes, and (15 + 3) & ~3
    // gives 16.
    const std::size_t stride = (static_cast<std::size_t>(image.width) * 3 + 3) & ~std::size_t{3};
    const std::size_t bits = stride * static_cast<std::size_t>(image.height);
    const std::size_t offset = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42; // "BM"
    file.bfSize = static_cast<DWORD>(offset + bits);
    file.bfOffBits = static_cast<DWORD>(offset);
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(BITMAPINFOHEADER);
    info.biWidth = image.width;
    info.biHeight = image.height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = static_cast<DWORD>(bits);
    std::vector<std::uint8_t> out;
    out.reserve(offset + bits);
    Append(out, file);
    Append(out, info);
    // A positive biHeight means bottom-up, so the last row goes first.
    for (int y = image.height - 1; y >= 0; --y) {
        const std::uint32_t* row = image.Row(y);
        const std::size_t start = out.size();
        for (int x = 0; x < image.width; ++x) {
            out.push_back(static_cast<std::uint8_t>(row[x]));
            out.push_back(static_cast<std::uint8_t>(row[x] >> 8));
            out.push_back(static_cast<std::uint8_t>(row[x] >> 16));
        }
        out.resize(start + stride, 0);
    }
    return out;
}

} // namespace veneer::backend::headless

namespace veneer::headless {
namespace {

bool EndsWithPng(const char* path) {
    const std::size_t n = std::strlen(path);
    // A shorter path would put the start of the ending before the string.
    if (n < 4)
        return false;
    std::string ext(path + n - 4);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

} // namespace

bool SaveScreenshot(const char* path) {
    if (!path || !*path)
        return false;
    // This clears the windows' damaged areas even if saving fails later.
    const Surface screen = Screenshot();
    const std::vector<std::uint8_t> bytes = EndsWithPng(path)
                                                ? backend::headless::EncodePng(screen)
                                                : backend::headless::EncodeBmp(screen);
    // One Write takes at most a UINT of bytes, and a BMP's header holds its size in 32 bits.
    if (bytes.empty() || bytes.size() > std::numeric_limits<UINT>::max())
        return false;
    CAtomicFile file;
    if (!file.Open(path))
        return false;
    try {
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Commit();
    } catch (CFileException&) {
        file.Abort();
        return false;
    }
    return true;
}

} // namespace veneer::headless
