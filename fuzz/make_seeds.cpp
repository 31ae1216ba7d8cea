// Writes the seed corpora of the fuzz targets: small valid inputs of every form the
// readers accept, made with the library itself.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "veneer/veneer.h"

namespace fs = std::filesystem;

namespace {

void Save(const fs::path& dir, const std::string& name, const std::vector<BYTE>& bytes) {
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<BYTE> Bmp(CDibEdit& dib) {
    CMemFile out;
    dib.WriteBmp(out, FALSE);
    return out.Data();
}

// A BMP with a 12-byte core header, built by hand since the library writes Windows headers.
std::vector<BYTE> CoreBmp(int width, int height, int bits) {
    const int entries = bits <= 8 ? 1 << bits : 0;
    const int stride = ((width * bits + 31) >> 3) & ~3;
    const DWORD off = 14 + 12 + 3 * entries;
    std::vector<BYTE> b;
    auto put16 = [&](unsigned v) { b.push_back(BYTE(v)); b.push_back(BYTE(v >> 8)); };
    auto put32 = [&](unsigned v) { put16(v & 0xFFFF); put16(v >> 16); };
    put16(0x4D42);
    put32(off + stride * height);
    put32(0);
    put32(off);
    put32(12);
    put16(width);
    put16(height);
    put16(1);
    put16(bits);
    for (int i = 0; i < entries; ++i) {
        b.push_back(BYTE(i * 3));
        b.push_back(BYTE(i * 5));
        b.push_back(BYTE(i * 7));
    }
    for (int i = 0; i < stride * height; ++i)
        b.push_back(BYTE(i * 11));
    return b;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: veneer-fuzz-seeds OUTDIR\n");
        return 2;
    }
    const fs::path out(argv[1]);
    struct Form {
        int bits;
        DWORD format;
        const char* name;
    } forms[] = {{1, 0, "1"},   {4, 0, "4"},   {8, 0, "8"},
                 {16, DIBFMT_RGB555, "555"}, {16, DIBFMT_RGB565, "565"}, {24, 0, "24"}};
    for (const Form& f : forms) {
        for (int w : {1, 3, 7}) {
            CDibEdit dib;
            if (dib.Create(w, 2, f.bits, RGB(200, 100, 50), f.format) != DIBERR_NONE)
                return 1;
            for (DWORD i = 0; i < dib.GetBitsSize(); ++i)
                dib.GetBmpBitsAddress()[i] ^= BYTE(i * 37);
            const std::vector<BYTE> bmp = Bmp(dib);
            const std::string name = std::string(f.name) + "_w" + std::to_string(w) + ".bmp";
            Save(out / "fuzz_dib_stream", name, bmp);
            // The packed DIB is the BMP without its 14-byte file header.
            Save(out / "fuzz_dib_resource", name,
                 std::vector<BYTE>(bmp.begin() + sizeof(BITMAPFILEHEADER), bmp.end()));
        }
    }
    for (int bits : {1, 4, 8, 24})
        Save(out / "fuzz_dib_stream", "core" + std::to_string(bits) + ".bmp", CoreBmp(3, 2, bits));
    std::printf("seed corpora written to %s\n", out.c_str());
    return 0;
}
