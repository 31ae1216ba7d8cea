// Pictures are brought into the one form the library stores (a 40-byte header, bottom-up rows,
// no compression) before any depth conversion, so that each conversion is the library's own.
#include "images.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "veneer/bitmap/dibsize.h"
#include "veneer/platform/base/file.h"

namespace veneerskin {
namespace {

// Loads a BMP or PNG from disk and delivers it at the depth and 16-bit layout the caller asks for.
// The whole file is read into memory, its first bytes choose the decoder, and the decoder yields a
// bottom-up bitmap. If its depth already matches it is handed over unchanged; otherwise it goes to
// 24 bits where needed and from there to 8 or 16. Each helper returns false with a sentence in
// why, and the caller's bitmap is assigned only after every step has worked. U32 does no bounds
// check, so its callers test the length first.
std::uint32_t U32(const std::vector<BYTE>& b, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

bool ReadWhole(const std::string& path, std::vector<BYTE>& bytes, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = std::string("cannot open the picture: ") + std::strerror(errno);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The iterators simply stop at a read error, leaving a shorter vector, so the stream has to be
    // asked whether it ended or broke.
    if (in.bad()) {
        why = "cannot read the picture";
        return false;
    }
    return true;
}

bool LoadFromBytes(const std::vector<BYTE>& bytes, CDibEdit& out, std::string& why) {
    CMemFile file(bytes.data(), bytes.size());
    // The loader wants a file object, so the bytes are wrapped in a memory file; nothing is
    // written to disk.
    const DWORD rc = out.Load(file, FALSE);
    if (rc != DIBERR_NONE) {
        why = std::string("the BMP cannot be loaded: ") + veneer::DibErrorMessage(rc);
        return false;
    }
    return true;
}

// The size check a picture passes before any of its pixels are decoded: the library's own
// limit on a pixel block, at the 24 bits a picture is first brought to.
bool FitsTheLibrary(std::int64_t width, std::int64_t height, const char* kind, std::string& why) {
    if (veneer::DibBitsSize(width, height, 24) != 0)
        return true;
    why = std::string("the ") + kind + " is " + std::to_string(width) + " x " +
          std::to_string(height) + " pixels, more than the library takes (" +
          std::to_string(veneer::kMaxDibBlockBytes >> 20) + " MiB of pixels at 24 bits)";
    return false;
}

// Any BMP with a 40-, 52-, 56-, 108- or 124-byte header, uncompressed or with colour masks,
// bottom-up or top-down, rewritten as the 40-byte bottom-up file the library loads.
bool NormaliseBmp(const std::vector<BYTE>& in, CDibEdit& out, std::string& why) {
    const std::uint32_t headerSize = U32(in, 14);
    if (in.size() < 14 + std::size_t{headerSize}) {
        why = "the BMP ends inside its header";
        return false;
    }
    BITMAPINFOHEADER h;
    std::memcpy(&h, in.data() + 14, sizeof h);
    const int bits = h.biBitCount;
    std::size_t tableAt = 14 + headerSize;
    std::uint32_t masks[3] = {0, 0, 0};
    if (h.biCompression == 3) {
        // Both cases give offset 54, but for different reasons: a 40-byte header is followed by
        // the masks, while longer ones contain them. Just the first pushes the colour table back,
        // from 54 to 66.
        const std::size_t at = headerSize == 40 ? tableAt : 14 + 40;
        if (in.size() < at + 12) {
            why = "the BMP ends inside its colour masks";
            return false;
        }
        for (int i = 0; i < 3; ++i)
            masks[i] = U32(in, at + 4 * i);
        if (headerSize == 40)
            tableAt += 12;
    } else if (h.biCompression != 0) {
        why = "compressed BMP pictures (compression " + std::to_string(h.biCompression) +
              ") are not supported; save it uncompressed";
        return false;
    }
    bool keepMasks = false;
    if (h.biCompression == 3) {
        // 5-5-5 at 16 bits and 8-8-8 at 32 bits are what an uncompressed BMP means without masks,
        // so those masks can be dropped. 5-6-5 has to keep its masks, or its pixels would be read
        // as 5-5-5.
        const bool m565 = masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F;
        const bool m555 = masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F;
        const bool m888 = masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF;
        if (bits == 16 && (m565 || m555))
            keepMasks = m565;
        else if (bits != 32 || !m888) {
            why = "the BMP's colour masks are not 5-5-5, 5-6-5 or 8-8-8";
            return false;
        }
    }
    const bool topDown = h.biHeight < 0;
    // Widened before the negation, because the lowest 32-bit height has no positive counterpart.
    // It becomes 0x80000000 here and is refused by the upper limit below.
    const std::int64_t height = topDown ? -std::int64_t{h.biHeight} : h.biHeight;
    if (h.biWidth <= 0 || height <= 0 || height > 0x7FFFFFFF) {
        why = "the BMP has no pixels (width " + std::to_string(h.biWidth) + ", height " +
              std::to_string(h.biHeight) + ")";
        return false;
    }
    // Has to come before the size arithmetic and the copy, which it keeps to sizes the library
    // accepts.
    if (!FitsTheLibrary(h.biWidth, height, "BMP", why))
        return false;
    // Deeper pictures may carry an optional colour table too; it is kept.
    std::uint64_t entries = h.biClrUsed;
    if (bits <= 8 && !entries)
        entries = 1u << bits;
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 is
    // 4, so the stride is 16 bytes for 15 bytes of pixels.
    const std::uint64_t stride =
        ((std::uint64_t{static_cast<std::uint32_t>(h.biWidth)} * bits + 31) / 32) * 4;
    const std::uint64_t pixels = stride * static_cast<std::uint64_t>(height);
    const std::uint32_t offBits = U32(in, 10);
    // The offset is compared with the file size before it is subtracted from it, since the
    // unsigned difference would otherwise wrap and pass the last test.
    if (tableAt + entries * 4 > in.size() || offBits > in.size() || in.size() - offBits < pixels) {
        why = "the BMP is shorter than its header says";
        return false;
    }
    h.biSize = 40;
    h.biHeight = static_cast<LONG>(height);
    // Must agree with whether the masks are written below: with 3, the reader expects 12 bytes of
    // masks between the header and the table.
    h.biCompression = keepMasks ? 3 : 0;
    // The 14-byte file header starts as zeros after "BM"; the pixel offset and the total size are
    // patched in later, once the parts before them have been written.
    std::vector<BYTE> outBytes(14);
    outBytes[0] = 'B';
    outBytes[1] = 'M';
    const auto put = [&outBytes](const void* p, std::size_t n) {
        const BYTE* b = static_cast<const BYTE*>(p);
        outBytes.insert(outBytes.end(), b, b + n);
    };
    put(&h, sizeof h);
    if (keepMasks)
        put(masks, sizeof masks);
    put(in.data() + tableAt, entries * 4);
    // Taken after the masks and table are in place and before the first row, so it is the new
    // pixel offset: 14 + 40 + 1024 = 1078 for a full 8-bit table. The source's own offset may
    // differ because of a longer header or a gap.
    const std::uint32_t newOff = static_cast<std::uint32_t>(outBytes.size());
    std::memcpy(outBytes.data() + 10, &newOff, 4);
    for (std::int64_t row = 0; row < height; ++row) {
        // A top-down source is read from its last row backwards: with a height of 3 the rows are
        // copied as 2, 1, 0. The stride is the same on both sides, so whole rows can be copied
        // with their padding.
        const std::int64_t src = topDown ? height - 1 - row : row;
        put(in.data() + offBits + stride * static_cast<std::uint64_t>(src), stride);
    }
    const std::uint32_t total = static_cast<std::uint32_t>(outBytes.size());
    std::memcpy(outBytes.data() + 2, &total, 4);
    return LoadFromBytes(outBytes, out, why);
}

bool LoadBmp(const std::vector<BYTE>& bytes, CDibEdit& out, std::string& why) {
    // The 18 bytes are the 14-byte file header and the 4-byte length that opens the next header,
    // which is what the read below needs.
    if (bytes.size() < 18) {
        why = "the BMP ends inside its header";
        return false;
    }
    const std::uint32_t headerSize = U32(bytes, 14);
    // The 12-byte header has a different layout with 16-bit sizes, which NormaliseBmp would
    // misread, so this form goes to the library as it is.
    if (headerSize == 12)
        return LoadFromBytes(bytes, out, why);
    if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
        headerSize != 124) {
        why = "the BMP's header is " + std::to_string(headerSize) +
              " bytes long, not one of 12, 40, 52, 56, 108 or 124";
        return false;
    }
    return NormaliseBmp(bytes, out, why);
}

// A PNG with an alpha channel (or a transparent palette entry) is read with it. Pixels below
// half coverage become the key colour when the source gives one; without one any pixel that
// is not opaque refuses the picture, since a skin has no partial transparency to keep it in.
bool LoadPng(const std::vector<BYTE>& bytes, const std::uint32_t* keyRgb, CDibEdit& out,
             std::string& why) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    // libpng's simplified interface requires the version to be set and the rest of the structure
    // to be zero before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        why = std::string("the PNG cannot be read: ") + image.message;
        return false;
    }
    // The header has been parsed but no pixels decoded yet, so a huge picture is refused before
    // its buffer is allocated. The read is abandoned halfway, hence the explicit free.
    if (!FitsTheLibrary(image.width, image.height, "PNG", why)) {
        png_image_free(&image);
        return false;
    }
    // Must be read before the format is overwritten. From here the field states what libpng should
    // deliver, which also turns palette, grey and 16-bit pictures into 8-bit channels. Blue comes
    // first because that is the byte order of a 24-bit bitmap.
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    const int channels = alpha ? 4 : 3;
    image.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    std::vector<BYTE> rows(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for tightly packed rows from the top down, which is how the loop
    // below steps through them.
    if (!png_image_finish_read(&image, nullptr, rows.data(), 0, nullptr)) {
        why = std::string("the PNG cannot be read: ") + image.message;
        png_image_free(&image);
        return false;
    }
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    CDibEdit dib;
    if (dib.Create(w, h, 24, 0, 0) != DIBERR_NONE) {
        why = "the PNG is too large";
        return false;
    }
    std::size_t clear = 0, partial = 0; // alpha 0; alpha 1 to 254
    int firstX = -1, firstY = -1;
    for (int y = 0; y < h; ++y) {
        const BYTE* src = rows.data() + std::size_t(w) * channels * y;
        // PNG rows run from the top and bitmap rows from the bottom, so row 0 of a picture 10 high
        // lands in row 9. The bitmap's rows have padding, so its own stride is used, not three
        // times the width.
        BYTE* dst = dib.GetBmpBitsAddress() + std::size_t(dib.GetStride()) * (h - 1 - y);
        for (int x = 0; x < w; ++x, src += channels, dst += 3) {
            std::memcpy(dst, src, 3);
            if (!alpha || src[3] == 255)
                continue;
            (src[3] == 0 ? clear : partial) += 1;
            // Remembers the first pixel in reading order that is not opaque, for the message
            // below. The counts are kept with a key colour as well, but are used just without one.
            if (firstX < 0) {
                firstX = x;
                firstY = y;
            }
            // Alpha 127 gives the key colour, 128 keeps the pixel's own colour as if it were
            // opaque. The key is 0xRRGGBB and is stored lowest byte first: 0xFF0080 becomes the
            // bytes 80, 00, FF.
            if (keyRgb && src[3] < 128) {
                dst[0] = BYTE(*keyRgb);
                dst[1] = BYTE(*keyRgb >> 8);
                dst[2] = BYTE(*keyRgb >> 16);
            }
        }
    }
    if (!keyRgb && clear + partial) {
        why = "the PNG has " + std::to_string(clear + partial) + " pixels that are not opaque, " +
              std::to_string(clear) + " of them wholly transparent (the first at (" +
              std::to_string(firstX) + ", " + std::to_string(firstY) +
              ")), and a skin keeps no transparency of its own: give the bitmap a key colour "
              "(key = \"#RRGGBB\"), which the pixels of alpha below 128 take while the others "
              "stay opaque, or flatten the picture";
        return false;
    }
    out = std::move(dib);
    return true;
}

// 1-, 4- and 32-bit pictures as 24-bit ones: the library converts only 8 and 16 bits.
bool ExpandTo24(CDibEdit& dib, std::string& why) {
    const int bits = dib.GetBitCount(), w = dib.GetWidth(), h = dib.GetHeight();
    CDibEdit out;
    if (out.Create(w, h, 24, 0, 0) != DIBERR_NONE) {
        why = "the picture is too large";
        return false;
    }
    const RGBQUAD* table = dib.GetColorTabAddress();
    const int entries = dib.GetNumColorEntry();
    for (int y = 0; y < h; ++y) {
        const BYTE* src = dib.GetBmpBitsAddress() + std::size_t(dib.GetStride()) * y;
        BYTE* dst = out.GetBmpBitsAddress() + std::size_t(out.GetStride()) * y;
        for (int x = 0; x < w; ++x) {
            // The first three bytes are blue, green and red in both forms; the fourth is dropped.
            if (bits == 32) {
                std::memcpy(dst + 3 * x, src + 4 * x, 3);
                continue;
            }
            // The leftmost pixel sits in the highest bits. At 1 bit, x = 10 is byte 1 shifted
            // right by 5; at 4 bits, x = 0 is the upper half of byte 0 and x = 1 the lower.
            const int index =
                bits == 1 ? (src[x / 8] >> (7 - x % 8)) & 1 : (src[x / 2] >> (x % 2 ? 0 : 4)) & 15;
            // A pixel may name an entry beyond a short colour table; it becomes black and does not
            // read past the table.
            const RGBQUAD q = index < entries ? table[index] : RGBQUAD{0, 0, 0, 0};
            dst[3 * x] = q.rgbBlue;
            dst[3 * x + 1] = q.rgbGreen;
            dst[3 * x + 2] = q.rgbRed;
        }
    }
    dib = std::move(out);
    return true;
}

// A 24-bit picture as 8 bits with an exact colour table; one of more than 256 colours cannot.
bool To8Bits(CDibEdit& dib, std::string& why) {
    const int w = dib.GetWidth(), h = dib.GetHeight();
    std::map<std::uint32_t, int> colours;
    std::vector<std::uint32_t> order;
    for (int y = 0; y < h; ++y) {
        const BYTE* p = dib.GetBmpBitsAddress() + std::size_t(dib.GetStride()) * y;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c =
                p[3 * x] | p[3 * x + 1] << 8 | std::uint32_t(p[3 * x + 2]) << 16;
            // Only the length of this list matters; it grows when a colour is new to the map.
            if (colours.emplace(c, 0).second)
                order.push_back(c);
            // Tested at each pixel so that the map stops at 257 entries instead of growing with a
            // photograph.
            if (order.size() > 256) {
                why = "the picture has more than 256 colours, so it cannot be stored at 8 bits; "
                      "ask for depth 16 or 24, or reduce its colours";
                return false;
            }
        }
    }
    // Indices follow the map's ascending order of colour values, not the order of appearance:
    // black, blue 0x0000FF and red 0xFF0000 get 0, 1 and 2 wherever they stand in the picture.
    // Reordering this would change the stored bytes.
    int next = 0;
    for (auto& [c, index] : colours)
        index = next++;
    CDibEdit out;
    if (out.Create(w, h, 8, 0, 0) != DIBERR_NONE || out.GetNumColorEntry() < 256) {
        why = "the picture is too large";
        return false;
    }
    RGBQUAD* table = out.GetColorTabAddress();
    // Entries beyond the colours in use are cleared so that the table's contents depend on the
    // picture alone.
    std::memset(table, 0, sizeof(RGBQUAD) * 256);
    for (const auto& [c, index] : colours)
        table[index] = RGBQUAD{BYTE(c), BYTE(c >> 8), BYTE(c >> 16), 0};
    for (int y = 0; y < h; ++y) {
        const BYTE* p = dib.GetBmpBitsAddress() + std::size_t(dib.GetStride()) * y;
        BYTE* q = out.GetBmpBitsAddress() + std::size_t(out.GetStride()) * y;
        // Every colour was entered in the first pass, so this lookup finds it and adds none; the
        // index is at most 255 and fits the byte.
        for (int x = 0; x < w; ++x)
            q[x] = BYTE(colours[p[3 * x] | p[3 * x + 1] << 8 | std::uint32_t(p[3 * x + 2]) << 16]);
    }
    dib = std::move(out);
    return true;
}

} // namespace

Depth DepthOf(const CDib& dib) {
    Depth d;
    d.bits = dib.GetBitCount();
    // The layout only means something at 16 bits and is 0 otherwise, which lets LoadPicture
    // compare both fields at any depth. Compression 3 can stand for 5-6-5 here because
    // NormaliseBmp keeps masks for that layout alone.
    d.layout = d.bits == 16 ? (dib.GetCompression() == 3 ? DIBFMT_RGB565 : DIBFMT_RGB555) : 0;
    return d;
}

bool LoadPicture(const std::string& path, Depth depth, CDibEdit& out, std::string& why,
                 const std::uint32_t* keyRgb) {
    std::vector<BYTE> bytes;
    if (!ReadWhole(path, bytes, why))
        return false;
    CDibEdit dib;
    static const BYTE kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The type is decided by content, so a file's extension has no effect. The key colour is
    // passed to the PNG reader alone; a BMP is loaded without looking at it.
    if (bytes.size() >= 8 && !std::memcmp(bytes.data(), kPng, 8)) {
        if (!LoadPng(bytes, keyRgb, dib, why))
            return false;
    } else if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        if (!LoadBmp(bytes, dib, why))
            return false;
    } else {
        why = "not a BMP or PNG picture";
        return false;
    }
    const Depth have = DepthOf(dib);
    // Leaving here also preserves the colour table: an 8-bit BMP wanted at 8 bits keeps its
    // entries and their order, whereas going through To8Bits would renumber them.
    if (have.bits == depth.bits && have.layout == depth.layout) {
        out = std::move(dib);
        return true;
    }
    // These depths have to reach 24 bits first. A 4-bit picture wanted at 16 bits goes from 4 to
    // 24 here and from 24 to 16 below.
    if ((have.bits == 1 || have.bits == 4 || have.bits == 32) && !ExpandTo24(dib, why))
        return false;
    DWORD rc = DIBERR_NONE;
    // A target of 8 bits passes through 24 as well, because To8Bits reads three bytes a pixel. Any
    // target other than 24 and 8 is treated as 16 bits with the requested layout.
    if (depth.bits == 24 || depth.bits == 8)
        rc = dib.ConvertTo24BitPerPixel();
    else
        rc = dib.ConvertTo16BitPerPixel(depth.layout);
    if (rc != DIBERR_NONE) {
        why = std::string("the picture cannot be converted: ") + veneer::DibErrorMessage(rc);
        return false;
    }
    if (depth.bits == 8 && !To8Bits(dib, why))
        return false;
    out = std::move(dib);
    return true;
}

} // namespace veneerskin
