// The application object on two hostile skin files: LoadApp on the first, then RefreshApp
// to the second. A switch that is refused must leave the open file, its position, the info
// and the global bitmaps exactly as they were; this target aborts when one changed.
//
// Input: a flag byte (bit 0: name the same path again; bit 1: refuse the second file's info;
// bit 2: refuse the first's), a little-endian u32 length, the first file of that many bytes
// (as many as there are), then the second file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_skin_common.h"
#include "veneer/platform/base/file.h"

namespace {

struct Bitmap {
    const CDibEditNode* node;
    WORD id;
    std::string name;
    const void* info;
    const void* bits;
    std::vector<std::uint8_t> bytes;
    bool operator==(const Bitmap&) const = default;
};

struct State {
    CFile* file;
    ULONGLONG position;
    std::string path;
    CVMKInfo info;
    std::vector<Bitmap> globals;
    bool operator==(const State& o) const {
        return file == o.file && position == o.position && path == o.path && info == o.info &&
               globals == o.globals;
    }
};

State Capture(CGMWERApp& app) {
    State s{app.m_VMKFormat.GetFilePtr(), 0, {}, app.m_VMKInfo, {}};
    if (s.file) {
        s.position = s.file->GetPosition();
        s.path = static_cast<const char*>(s.file->GetFilePath());
    }
    for (CDibEditNode* n = app.m_DibEditList.GetFirstNode(); n;
         n = app.m_DibEditList.GetNextNode(n)) {
        Bitmap b{n,
                 n->GetID(),
                 static_cast<const char*>(n->GetIDString()),
                 n->GetBmpInfoAddress(),
                 n->GetBmpBitsAddress(),
                 {}};
        if (!n->IsEmpty()) {
            const auto* info = reinterpret_cast<const std::uint8_t*>(n->GetBmpInfoAddress());
            b.bytes.assign(info, info + 40 + n->GetColorEntrySize());
            b.bytes.insert(b.bytes.end(), n->GetBmpBitsAddress(),
                           n->GetBmpBitsAddress() + n->GetBitsSize());
        }
        s.globals.push_back(std::move(b));
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5)
        return 0;
    const std::uint8_t flags = data[0];
    const std::size_t firstSize =
        std::min<std::size_t>(veneer::fuzz::ReadLE(data + 1, 4), size - 5);
    const std::uint8_t* first = data + 5;
    const std::uint8_t* second = first + firstSize;
    const std::size_t secondSize = size - 5 - firstSize;

    const std::string a = veneer::fuzz::ScratchPath("app-a.vmk");
    const std::string b = veneer::fuzz::ScratchPath("app-b.vmk");
    veneer::fuzz::WriteScratch(a, first, firstSize);
    veneer::fuzz::WriteScratch(b, second, secondSize);

    veneer::fuzz::FuzzApp app;
    app.path = a;
    app.accept = !(flags & 4);
    app.LoadApp();
    const State before = Capture(app);
    app.path = flags & 1 ? a : b;
    app.accept = !(flags & 2);
    if (app.RefreshApp() != 1 && !(Capture(app) == before))
        std::abort();
    // A second switch from wherever the first left the object: back to the first file.
    const State middle = Capture(app);
    app.path = a;
    app.accept = 1;
    if (app.RefreshApp() != 1 && !(Capture(app) == middle))
        std::abort();
    return 0;
}
