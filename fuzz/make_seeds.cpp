// Writes the seed corpora of the fuzz targets: small valid inputs of every form the
// readers accept, made with the library itself, and the skin-file targets' inputs around any
// compiled skins (the examples') found in the directories named after the output.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fuzz/skin_seeds.h"
#include "veneer/resfile/chunktags.h"
#include "veneer/veneer.h"

namespace fs = std::filesystem;
using veneer::fuzz::PutLE;

namespace {

void Save(const fs::path& dir, const std::string& name, const std::vector<BYTE>& bytes) {
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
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
    const auto put16 = [&](unsigned v) { PutLE(b, v, 2); };
    const auto put32 = [&](unsigned v) { PutLE(b, v, 4); };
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

// A picture of 32 bits per pixel, which Create does not make: loaded from a BMP built by hand.
DWORD Load32(CDibEdit& dib, int width, int height) {
    std::vector<BYTE> b;
    const auto put16 = [&](unsigned v) { PutLE(b, v, 2); };
    const auto put32 = [&](unsigned v) { PutLE(b, v, 4); };
    const unsigned pixels = 4u * width * height;
    put16(0x4D42);
    put32(14 + 40 + pixels);
    put32(0);
    put32(14 + 40);
    put32(40);
    put32(width);
    put32(height);
    put16(1);
    put16(32);
    for (int i = 0; i < 6; ++i)
        put32(0);
    for (unsigned i = 0; i < pixels; ++i)
        b.push_back(BYTE(i * 13));
    CMemFile in(b.data(), b.size());
    return dib.Load(in, FALSE);
}

// A list of small pictures, one per depth given, with IDs from 1 and names "pic<ID>".
bool FillList(CDibEditList& list, std::initializer_list<std::pair<int, DWORD>> depths) {
    WORD id = 1;
    for (const auto& [bits, format] : depths) {
        auto node = std::make_unique<CDibEditNode>();
        const DWORD made = bits == 32
                               ? Load32(*node, 2 + id, 2)
                               : node->Create(2 + id, 2, bits, RGB(static_cast<BYTE>(20 * id), 90, static_cast<BYTE>(250 - id)), format);
        if (made != DIBERR_NONE)
            return false;
        for (DWORD i = 0; i < node->GetBitsSize(); ++i)
            node->GetBmpBitsAddress()[i] ^= BYTE(i * 29 + id);
        node->SetID(id);
        node->SetIDString(("pic" + std::to_string(id)).c_str());
        list.AppendNode(node.release());
        ++id;
    }
    return true;
}

// A skin file as the library writes it: header, info chunk, the list as the global group
// (left out when empty), then a bare design-group tag where a design tool would go on.
std::vector<BYTE> SkinFile(CDibEditList& list, const char* comment) {
    CMemFile file;
    CVMKFormat skin(file);
    CVMKInfo info;
    info.InitInfo(1, 2);
    info.SetCommentDesc(comment);
    skin.InitSaveVMKFFile();
    DWORD size = skin.SaveInfoVMKFFile(info) + 4;
    size += skin.SaveGlobalBMPVMKFFile(list);
    const BYTE designs[12] = {'D', 'S', 'N', 'G', 4, 0, 0, 0, 0, 0, 0, 0};
    file.Write(designs, sizeof designs);
    size += sizeof designs;
    skin.EndSaveVMKFFile(size);
    return file.Data();
}

// A bitmap group alone, behind the byte that picks its tag for the list target.
std::vector<BYTE> Group(CDibEditList& list, BYTE selector, DWORD tag) {
    CMemFile file;
    file.Write(&selector, 1);
    list.SaveFile(file, tag, FALSE);
    return file.Data();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: veneer-fuzz-seeds OUTDIR [SKINDIR...]\n");
        return 2;
    }
    const fs::path out(argv[1]);
    struct Form {
        int bits;
        DWORD format;
        const char* name;
    } forms[] = {{1, 0, "1"},
                 {4, 0, "4"},
                 {8, 0, "8"},
                 {16, DIBFMT_RGB555, "555"},
                 {16, DIBFMT_RGB565, "565"},
                 {24, 0, "24"}};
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
            // The editing target: eight parameter bytes, then the picture.
            std::vector<BYTE> edit = {BYTE(w * 40), 3, 200, 17, 1, 2, 9, BYTE(f.bits)};
            edit.insert(edit.end(), bmp.begin(), bmp.end());
            Save(out / "fuzz_dib_edit", name, edit);
            // The packed DIB is the BMP without its 14-byte file header.
            Save(out / "fuzz_dib_resource", name,
                 std::vector<BYTE>(bmp.begin() + sizeof(BITMAPFILEHEADER), bmp.end()));
        }
    }
    for (int bits : {1, 4, 8, 24})
        Save(out / "fuzz_dib_stream", "core" + std::to_string(bits) + ".bmp", CoreBmp(3, 2, bits));
    // A picture with alpha, which only the per-pixel blends take.
    for (int w : {2, 9}) {
        CDibEdit dib;
        if (Load32(dib, w, 3) != DIBERR_NONE)
            return 1;
        const std::vector<BYTE> bmp = Bmp(dib);
        const std::string name = "32_w" + std::to_string(w) + ".bmp";
        Save(out / "fuzz_dib_stream", name, bmp);
        std::vector<BYTE> edit = {BYTE(w * 40), 3, 200, 17, 1, 2, 9, 32};
        edit.insert(edit.end(), bmp.begin(), bmp.end());
        Save(out / "fuzz_dib_edit", name, edit);
    }

    const std::initializer_list<std::pair<int, DWORD>> allDepths = {
        {1, 0}, {4, 0}, {8, 0}, {16, DIBFMT_RGB555}, {16, DIBFMT_RGB565}, {24, 0}, {32, 0}};
    {
        CDibEditList none;
        Save(out / "fuzz_skin_file", "no_bitmaps.vmk", SkinFile(none, ""));
        CDibEditList mixed;
        if (!FillList(mixed, {{8, 0}, {16, DIBFMT_RGB565}, {24, 0}}))
            return 1;
        Save(out / "fuzz_skin_file", "mixed.vmk", SkinFile(mixed, "three pictures"));
        CDibEditList all;
        if (!FillList(all, allDepths))
            return 1;
        Save(out / "fuzz_skin_file", "all_depths.vmk", SkinFile(all, "every depth"));
        for (BYTE selector : {BYTE{0}, BYTE{1}}) {
            const DWORD tag = selector ? veneer::kChunkBMPL : veneer::kChunkBMPG;
            const std::string name = selector ? "local_" : "global_";
            Save(out / "fuzz_bitmap_list", name + "mixed", Group(mixed, selector, tag));
            Save(out / "fuzz_bitmap_list", name + "all", Group(all, selector, tag));
        }
    }

    std::vector<std::pair<std::string, std::vector<BYTE>>> skins;
    if (!veneer::fuzz::DesignSkins(skins))
        return 1;
    for (int i = 2; i < argc; ++i) {
        if (!fs::is_directory(argv[i]))
            continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(argv[i]))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::vector<BYTE> bytes(std::istreambuf_iterator<char>(in), {});
            if (bytes.size() > 16)
                skins.emplace_back("compiled_" + file.filename().string(), std::move(bytes));
        }
    }
    // The window target's script: events touching every kind, then the byte the switch
    // changes (an info byte, a harmless change).
    const std::vector<BYTE> script = {0, 1, 2, 3, 6, 7, 8, 9, 4, 5, 20, 0, 1, 3, 1, 0};
    for (const auto& [name, bytes] : skins) {
        std::vector<BYTE> window = script;
        window.insert(window.end(), bytes.begin(), bytes.end());
        Save(out / "fuzz_skin_window", name, window);
        // The application target: flags, then two files behind a length; the second is this one
        // again with its info version changed.
        std::vector<BYTE> pair = {BYTE(name == "designs_8.vmk" ? 2 : 0)};
        PutLE(pair, unsigned(bytes.size()), 4);
        pair.insert(pair.end(), bytes.begin(), bytes.end());
        std::vector<BYTE> other = bytes;
        other[16] ^= 1;
        pair.insert(pair.end(), other.begin(), other.end());
        Save(out / "fuzz_skin_app", name, pair);
        Save(out / "fuzz_skin_info", name, bytes);
    }
    std::printf("seed corpora written to %s\n", out.c_str());
    return 0;
}
