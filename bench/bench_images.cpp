/*
 * Makes the pseudo-random pictures the benchmarks work on and lends their pixels to pixman without
 * copying. The same arguments give the same picture, since all content comes from a generator
 * started from the seed. It also holds the run's failure flag and notes, which benchmarks set
 * while running and main reads afterwards to print its report and choose the exit code.
 */
#include "bench/bench_images.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

namespace {
// Once set it is not cleared, so a single failed check makes the whole run exit nonzero.
bool g_failed = false;
}

void ReportFailure(const char* what) {
    std::fprintf(stderr, "BENCHMARK CHECK FAILED: %s\n", what);
    g_failed = true;
}

bool AnyFailure() {
    return g_failed;
}

namespace {
std::vector<std::string>& NoteList() {
    static std::vector<std::string> notes;
    return notes;
}
} // namespace

// Repeated texts are dropped, so a benchmark may report the same note on every repetition.
void Note(const char* what) {
    for (const std::string& n : NoteList())
        if (n == what)
            return;
    NoteList().push_back(what);
}

const std::vector<std::string>& Notes() {
    return NoteList();
}

CDibEdit MakePicture(int width, int height, int bitCount, bool rgb565, bool withKey,
                     unsigned seed) {
    CDibEdit dib;
    if (bitCount == 32) {
        // Create makes no 32-bit images; a 24-bit one widened by hand carries the alpha.
        CDibEdit base = MakePicture(width, height, 24, false, false, seed);
        BITMAPINFOHEADER h = base.GetBmpInfoAddress()->bmiHeader;
        h.biBitCount = 32;
        const int stride = width * 4;
        std::vector<BYTE> file(14 + 40 + static_cast<size_t>(stride) * height);
        // The pixels start at byte 54, after the 14-byte file header and 40-byte info header. Rows
        // of four-byte pixels need no padding.
        BITMAPFILEHEADER fh{0x4D42, static_cast<DWORD>(file.size()), 0, 0, 54};
        std::memcpy(file.data(), &fh, 14);
        std::memcpy(file.data() + 14, &h, 40);
        std::uint32_t x = seed * 747796405u + 1;
        for (int y = 0; y < height; ++y) {
            const BYTE* src = base.GetBmpBitsAddress() + y * base.GetStride();
            BYTE* dst = file.data() + 54 + static_cast<size_t>(y) * stride;
            for (int i = 0; i < width; ++i) {
                x = x * 1664525u + 1013904223u;
                std::memcpy(dst + 4 * i, src + 3 * i, 3);
                // Mostly opaque or clear with soft edges, as a real overlay.
                const BYTE r = BYTE(x >> 24);
                // Of the 256 values, 96 become clear, 95 opaque, and the 65 from 96 to 160 stay as
                // partial alpha.
                dst[4 * i + 3] = r < 96 ? 0 : r > 160 ? 255 : r;
            }
        }
        CMemFile stream(file.data(), file.size());
        dib.Load(stream, FALSE);
        return dib;
    }
    dib.Create(width, height, bitCount, 0, rgb565 ? DIBFMT_RGB565 : DIBFMT_RGB555);
    BYTE* bits = dib.GetBmpBitsAddress();
    const int stride = dib.GetStride();
    const int bpp = bitCount / 8;
    std::uint32_t x = seed * 2891336453u + 7;
    // Key pixel in this depth's encoding.
    BYTE key[3] = {0, 0, 0};
    if (bitCount == 8) {
        key[0] = 250; // FF00FF in the halftone table
    } else if (bitCount == 16) {
        // Full red and blue without green in either layout, stored low byte first: 0x7C1F becomes
        // 1F, 7C.
        const WORD k = rgb565 ? 0xF81F : 0x7C1F;
        key[0] = BYTE(k);
        key[1] = BYTE(k >> 8);
    } else {
        key[0] = 255;
        key[1] = 0;
        key[2] = 255;
    }
    for (int y = 0; y < height; ++y) {
        BYTE* row = bits + static_cast<size_t>(y) * stride;
        int run = 0;
        bool inKey = false;
        for (int i = 0; i < width; ++i) {
            // A run covers its first pixel plus the 4 to 63 counted here, so 5 to 64 pixels unless
            // the row ends sooner. One run in four carries the key.
            if (run-- <= 0) {
                x = x * 1664525u + 1013904223u;
                inKey = withKey && (x >> 30) == 0;
                run = 4 + int((x >> 8) % 60);
            }
            for (int b = 0; b < bpp; ++b) {
                x = x * 1664525u + 1013904223u;
                // The top byte is used because the low bits of such a generator repeat after short
                // periods.
                row[i * bpp + b] = inKey ? key[b] : BYTE(x >> 24);
            }
            // Random content must not hit the key by chance, or it would turn transparent. A match
            // is nudged off it: 250 becomes 0, 0x7C1F becomes 0x7C1E, and at 24 bits green becomes
            // 1.
            if (!inKey && bitCount == 8 && row[i] == key[0])
                row[i] = 0;
            if (!inKey && bitCount == 16 && row[2 * i] == key[0] && row[2 * i + 1] == key[1])
                row[2 * i] ^= 1;
            if (!inKey && bitCount == 24 && row[3 * i] == 255 && row[3 * i + 1] == 0 &&
                row[3 * i + 2] == 255)
                row[3 * i + 1] = 1;
        }
    }
    return dib;
}

// The image borrows the DIB's buffer, so the DIB must outlive it and keep that buffer; the caller
// releases the wrapper with pixman_image_unref.
pixman_image_t* WrapDib(CDibEdit& dib, pixman_format_code_t format) {
    return pixman_image_create_bits(format, dib.GetWidth(), dib.GetHeight(),
                                    reinterpret_cast<uint32_t*>(dib.GetBmpBitsAddress()),
                                    dib.GetStride());
}

} // namespace bench
