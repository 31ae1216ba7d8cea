/*
 * Draws a synthetic skin and writes it as a file the library can load. WriteBenchSkin paints five
 * global bitmaps with the pixel helpers, has CVMKFormat save the info and the bitmaps, then
 * appends a design group assembled in memory as a byte vector. The control records find their
 * pictures by bitmap ID, so the IDs and the picture layout in WriteBenchSkin must agree with those
 * in Controls and DesignGroup.
 */
#include "bench/bench_skin.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "veneer/resfile/chunktags.h"
#include "veneer/resfile/designrecords.h"
#include "veneer/resfile/dibeditlist.h"
#include "veneer/resfile/vmkformat.h"
#include "veneer/resfile/vmkinfo.h"

namespace bench {

namespace {

// Marks the cut-out pixels. Discs, Picture and Background flip the lowest bit of an opaque colour
// that happens to equal it, giving 0xFF00FE, so that it is not taken for a hole.
constexpr std::uint32_t kMagenta = 0xFF00FF; // R << 16 | G << 8 | B

// Pixel (x, y) from the top of a 24-bit image, as 0xRRGGBB.
void Put(CDibEdit& dib, int x, int y, std::uint32_t rgb) {
    // Rows are stored bottom-up, so y = 0 is the last row in memory, and each pixel is B, G, R:
    // 0x806030 becomes 30 60 80. Coordinates are not checked and must lie inside the image.
    BYTE* p = dib.GetBmpBitsAddress() +
              static_cast<std::size_t>(dib.GetHeight() - 1 - y) * dib.GetStride() +
              static_cast<std::size_t>(x) * 3;
    p[0] = static_cast<BYTE>(rgb);
    p[1] = static_cast<BYTE>(rgb >> 8);
    p[2] = static_cast<BYTE>(rgb >> 16);
}

CDibEditNode* Node(CDibEditList& list, unsigned short id, const char* name, int w, int h) {
    auto* node = new CDibEditNode;
    node->Create(w, h, 24, 0, 0);
    node->SetID(id);
    node->SetIDString(name);
    // Callers draw through the returned pointer after this append, which relies on the list
    // holding this very node.
    list.AppendNode(node);
    return node;
}

// A disc of the colour on the key, `images` of them side by side, each a little lighter.
void Discs(CDibEdit& dib, int images, int w, int h, std::uint32_t rgb, int shade) {
    for (int i = 0; i < images; ++i)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Offsets from the centre are doubled to stay whole numbers and symmetric: for w =
                // 4 they are -3, -1, 1, 3. The ellipse test is multiplied out to avoid division;
                // with w = h = 4, pixel (0, 0) gives 288 > 256 and is outside, (1, 0) gives 160
                // and is inside. The products fit an int for w * h up to 32767.
                const int dx = 2 * x + 1 - w, dy = 2 * y + 1 - h;
                const bool in = dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
                const std::uint32_t c = rgb + static_cast<std::uint32_t>(i * shade * 0x010101) +
                                        static_cast<std::uint32_t>((x ^ y) & 7);
                Put(dib, i * w + x, y, !in ? kMagenta : c == kMagenta ? c ^ 1 : c);
            }
}

// A rounded bar on the key.
void Bar(CDibEdit& dib, int x0, int w, int h, std::uint32_t rgb) {
    const int r = h / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // cx is zero along the straight middle and grows towards the round ends: with w = 100
            // and h = 20, r is 10, x = 9 and x = 90 give 1, x = 0 and x = 99 give 10.
            const int cx = x < r ? r - x : x >= w - r ? x - (w - 1 - r) : 0;
            const int cy = y - r;
            Put(dib, x0 + x, y,
                cx * cx + cy * cy <= r * r ? rgb + static_cast<std::uint32_t>(y) : kMagenta);
        }
}

// A picture with holes: a ring and a slot cut out with the key.
void Picture(CDibEdit& dib, int w, int h, std::uint32_t seed) {
    std::uint32_t v = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            v = v * 1664525u + 1013904223u;
            const int dx = 2 * x + 1 - w, dy = 2 * y + 1 - h;
            const int d = dx * dx + dy * dy;
            // d is the squared distance from the centre in half pixels. For w = h = 128 the ring
            // is cut where d lies between 655 and 1820, about 13 to 21 pixels out, and the slot
            // covers rows 97 to 101, columns 26 to 101. The circle uses w for both axes, so the
            // picture should be square.
            const bool hole = d > w * w || (d < w * w / 9 && d > w * w / 25) ||
                              (y > h * 3 / 4 && y < h * 4 / 5 && x > w / 5 && x < w * 4 / 5);
            // The red and green terms can run past their bytes, so the result is masked to 24 bits
            // before it is compared with the key.
            const std::uint32_t c = ((seed + static_cast<std::uint32_t>(x * 3)) << 16) ^
                                    static_cast<std::uint32_t>(y * 5 << 8) ^ (v >> 28);
            Put(dib, x, y, hole ? kMagenta : (c & 0xFFFFFF) == kMagenta ? c ^ 1 : c & 0xFFFFFF);
        }
}

void Background(CDibEdit& dib, int look) {
    for (int y = 0; y < dib.GetHeight(); ++y)
        for (int x = 0; x < dib.GetWidth(); ++x) {
            // The look shifts red by 40 and blue by 90, so a skin switch changes the whole
            // background.
            const std::uint32_t c = static_cast<std::uint32_t>((x / 8 + look * 40) & 0xFF) << 16 |
                                    static_cast<std::uint32_t>((y / 5) & 0xFF) << 8 |
                                    static_cast<std::uint32_t>(((x ^ y) + look * 90) & 0xFF);
            Put(dib, x, y, c == kMagenta ? c ^ 1 : c);
        }
}

// Writes the low byte first whatever the host's order. The argument's type sets the field width,
// which is why constants are spelled DWORD{0} or BYTE{0}: WORD{100} gives 64 00.
template <typename T>
void Le(std::vector<BYTE>& out, T v) {
    BYTE bytes[sizeof v];
    for (std::size_t i = 0; i < sizeof v; ++i)
        bytes[i] = static_cast<BYTE>(static_cast<std::uint64_t>(v) >> (8 * i));
    out.insert(out.end(), bytes, bytes + sizeof v);
}

// Copies the record as it lies in memory, so the struct's layout and padding become the file's.
template <class Record>
void Raw(std::vector<BYTE>& out, const Record& r) {
    const BYTE* p = reinterpret_cast<const BYTE*>(&r);
    out.insert(out.end(), p, p + sizeof r);
}

// Fills in a 4-byte size reserved earlier, counting only the bytes after it: at = 4 in a 20-byte
// vector gives 12. It takes an offset because the vector may reallocate as it grows.
void SizeAt(std::vector<BYTE>& out, std::size_t at) {
    const auto size = static_cast<DWORD>(out.size() - at - 4);
    std::memcpy(out.data() + at, &size, 4);
}

tagSPRITEDETAIL Detail(WORD bitmap, int w, int h, int x, int y, DWORD z) {
    tagSPRITEDETAIL d{};
    d.wBitmapID = bitmap;
    d.bLocalList = 0;
    d.dwKeyX = 0;
    d.dwKeyY = 0;
    d.rcBitmap[2] = w;
    d.rcBitmap[3] = h;
    d.ptPosition[0] = x;
    d.ptPosition[1] = y;
    d.dwZOrder = z;
    d.dwStyle = 0x10000000;
    d.dwState = 1;
    d.dwAlignX = d.dwAlignY = 1;
    return d;
}

void Control(std::vector<BYTE>& out, DWORD kind, WORD id, const std::vector<BYTE>& record) {
    // Counts the name's length byte, its one letter and the record, but not the kind, the ID or
    // the size itself.
    const auto size = static_cast<DWORD>(2 + record.size());
    Le(out, kind);
    Le(out, id);
    Le(out, size);
    Le(out, static_cast<BYTE>(1));
    out.push_back('c');
    out.insert(out.end(), record.begin(), record.end());
}

template <class Record>
std::vector<BYTE> Bytes(const Record& r) {
    std::vector<BYTE> v;
    Raw(v, r);
    return v;
}

// The 40 controls of one scene, shifted by (dx, dy).
void Controls(std::vector<BYTE>& out, WORD& id, int dx, int dy) {
    // The three loops add 24 + 4 + 12 controls, which must equal kSkinControls, the count
    // DesignGroup writes. The id is taken by reference and runs on from tile to tile, so IDs stay
    // unique.
    for (int i = 0; i < 24; ++i) {
        tagBUTTONEDIT b{};
        b.detail = Detail(101, kButtonSize, kButtonSize, dx + kButtonX + 48 * i, dy + kButtonY, 10);
        Control(out, VMK_KIND_BUTTON, id++, Bytes(b));
    }
    for (int i = 0; i < 4; ++i) {
        tagSLIDEREDIT s{};
        s.detail = Detail(102, kSliderW, kSliderH, dx + kSliderX, dy + kSliderY + 64 * i, 10);
        // The thumbs start after the two bars in the slider bitmap, the layout WriteBenchSkin
        // draws.
        s.rcThumb[0] = 2 * kSliderW;
        s.rcThumb[2] = 2 * kSliderW + kThumbW;
        s.rcThumb[3] = kSliderH;
        s.nRangeMax = 100;
        s.nRangeMin = 0;
        s.nPosition = 50;
        s.nMovableFirst = VMK_DEFAULT_BOUND;
        s.nMovableSecond = VMK_DEFAULT_BOUND;
        s.nPageSize = 10;
        s.nLineSize = 1;
        Control(out, VMK_KIND_SLIDERH, id++, Bytes(s));
    }
    for (int i = 0; i < 12; ++i) {
        const bool large = i < 4;
        const int size = large ? 256 : 128;
        const int x = large ? 700 + 300 * i : 100 + 150 * (i - 4);
        const int y = large ? 300 : 720;
        Control(out, VMK_KIND_SPRITE, id++,
                Bytes(Detail(large ? 104 : 103, size, size, dx + x, dy + y, 5)));
    }
}

std::vector<BYTE> DesignGroup(int tiles) {
    std::vector<BYTE> out;
    // The group, the design and the control list are nested and all end at the end of the vector,
    // so their sizes are left zero here and filled in once everything is appended.
    Le(out, veneer::kChunkDSNG);
    const std::size_t groupSize = out.size();
    Le(out, DWORD{0});
    Le(out, DWORD{1});
    Le(out, kSkinDesign);
    const std::size_t designSize = out.size();
    Le(out, DWORD{0});
    Le(out, static_cast<BYTE>(4));
    for (char c : {'m', 'a', 'i', 'n'})
        out.push_back(static_cast<BYTE>(c));
    Le(out, veneer::kChunkFRMF);
    Le(out, DWORD{7});
    // 100 is the ID of the background bitmap.
    Le(out, WORD{100});
    Le(out, BYTE{0});
    Le(out, VMK_TOOLTIP_NONE);
    Le(out, veneer::kChunkCTRL);
    const std::size_t controlSize = out.size();
    Le(out, DWORD{0});
    Le(out, static_cast<DWORD>(kSkinControls * tiles * tiles));
    WORD id = 1;
    // Tiles go row by row: with tiles 2, tile 3 is shifted by one skin width and one skin height.
    for (int tile = 0; tile < tiles * tiles; ++tile)
        Controls(out, id, kSkinW * (tile % tiles), kSkinH * (tile / tiles));
    SizeAt(out, controlSize);
    SizeAt(out, designSize);
    SizeAt(out, groupSize);
    return out;
}

} // namespace

// The look changes only colours and picture noise, never sizes, IDs or the design, so the two
// looks can stand in for each other.
bool WriteBenchSkin(const std::string& path, int look, int tiles, std::string& why) {
    CDibEditList globals;
    Background(*Node(globals, 100, "back", kSkinW * tiles, kSkinH * tiles), look);
    const std::uint32_t tint = look ? 0x305080 : 0x806030;
    Discs(*Node(globals, 101, "button", 4 * kButtonSize, kButtonSize), 4, kButtonSize, kButtonSize,
          tint, 24);
    CDibEdit& slider = *Node(globals, 102, "slider", 2 * kSliderW + 4 * kThumbW, kSliderH);
    Bar(slider, 0, kSliderW, kSliderH, tint);
    Bar(slider, kSliderW, kSliderW, kSliderH, 0x404040);
    for (int y = 0; y < kSliderH; ++y)
        for (int x = 0; x < 4 * kThumbW; ++x)
            Put(slider, 2 * kSliderW + x, y, kMagenta);
    {
        // Discs draws from x = 0, so the thumbs are made in an image of their own and copied in
        // behind the bars.
        CDibEdit thumbs;
        thumbs.Create(4 * kThumbW, kSliderH, 24, 0, 0);
        Discs(thumbs, 4, kThumbW, kSliderH, tint + 0x202020, 30);
        for (int y = 0; y < kSliderH; ++y)
            for (int x = 0; x < 4 * kThumbW; ++x) {
                const BYTE* p = thumbs.GetBmpBitsAddress() +
                                static_cast<std::size_t>(kSliderH - 1 - y) * thumbs.GetStride() +
                                static_cast<std::size_t>(x) * 3;
                Put(slider, 2 * kSliderW + x, y,
                    static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0]);
            }
    }
    Picture(*Node(globals, 103, "small", 128, 128), 128, 128, 11u + look);
    Picture(*Node(globals, 104, "large", 256, 256), 256, 256, 29u + look);

    try {
        CFile file;
        CFileException error;
        if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite, &error)) {
            why = "cannot create " + path;
            return false;
        }
        CVMKFormat format(file);
        CVMKInfo info;
        info.SetAppDesc("veneer-bench");
        if (!format.InitSaveVMKFFile() || !format.SaveInfoVMKFFile(info) ||
            !format.SaveGlobalBMPVMKFFile(globals)) {
            why = "cannot write " + path;
            return false;
        }
        // The design group goes straight into the file after the global bitmaps, so the file
        // position must still be at their end.
        const std::vector<BYTE> designs = DesignGroup(tiles);
        file.Write(designs.data(), static_cast<UINT>(designs.size()));
        // Passes the length written so far less the first 8 bytes: 992 for a position of 1000. It
        // must follow the last write.
        if (!format.EndSaveVMKFFile(static_cast<DWORD>(file.GetPosition() - 8))) {
            why = "cannot finish " + path;
            return false;
        }
        // Closed inside the try so that an exception from it is reported as a failed write too.
        file.Close();
    } catch (const CFileException&) {
        why = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace bench
