// Draws a small picture with the bitmap toolkit, writes it as a BMP and reads it back.
#include <cstdio>

#include "veneer/veneer.h"

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "veneer-demo.bmp";
    CDibEdit picture;
    const int width = 320, height = 200;
    DWORD rc = picture.Create(width, height, 24, RGB(0, 0, 0), 0);
    if (rc != DIBERR_NONE) {
        std::fprintf(stderr, "cannot create the picture: %s\n", veneer::DibErrorMessage(rc));
        return 1;
    }
    // A colour ramp: red across, green down, blue in a disc. Rows are stored bottom-up.
    BYTE* bits = picture.GetBmpBitsAddress();
    const int stride = picture.GetStride();
    for (int y = 0; y < height; ++y) {
        BYTE* row = bits + (height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            const int dx = x - width / 2, dy = y - height / 2;
            row[3 * x + 0] = dx * dx + dy * dy < 70 * 70 ? 255 : 40;
            row[3 * x + 1] = static_cast<BYTE>(y * 255 / (height - 1));
            row[3 * x + 2] = static_cast<BYTE>(x * 255 / (width - 1));
        }
    }
    rc = static_cast<DWORD>(picture.WriteBmp(path));
    if (rc != DIBERR_NONE) {
        std::fprintf(stderr, "cannot write %s: %s\n", path, veneer::DibErrorMessage(rc));
        return 1;
    }
    CDibEdit back;
    rc = back.Load(path);
    if (rc != DIBERR_NONE) {
        std::fprintf(stderr, "cannot read %s back: %s\n", path, veneer::DibErrorMessage(rc));
        return 1;
    }
    std::printf("Veneer drew a %d x %d picture with %d bits per pixel and wrote it to %s.\n",
                back.GetWidth(), back.GetHeight(), back.GetBitCount(), path);
    return 0;
}
