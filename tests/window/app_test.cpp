// Loading a skin file into the application object and switching to another one.
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/bmpbuilder.h"
#include "tests/support/skinbuilder.h"
#include "veneer/window/gmwerapp.h"
#include "window_fixtures.h"

namespace veneer::test {
namespace {

class CTestApp : public CGMWERApp {
public:
    std::string path;
    bool accept = true;
    int verifyCalls = 0;

    void GetResourceFilePath(CString& out) override { out = path.c_str(); }
    int VerifyResourceInfo(CVMKInfo* info) override {
        ++verifyCalls;
        EXPECT_NE(info, nullptr);
        return accept;
    }
};

CDibEdit Picture(int bitCount, std::uint32_t seed, int width, int height) {
    std::vector<std::vector<std::uint32_t>> rows(height, std::vector<std::uint32_t>(width));
    const std::uint32_t mask = bitCount >= 24 ? 0xFFFFFFu : (1u << bitCount) - 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rows[y][x] = ((x * 7 + y * 3 + seed * 11) * 0x01030507u) & mask;
    return DibFromRows(bitCount, rows);
}

InfoFields InfoNamed(WORD major, const char* app) {
    InfoFields s;
    s.major = major;
    s.minor = 1;
    s.app = app;
    s.designer = "tests";
    return s;
}

// A skin on disk, with where its design group starts.
struct SkinFile {
    std::string path;
    InfoFields info;
    std::vector<EntryLayout> globals;
    size_t designOffset = 0;
};

using Globals = std::vector<std::tuple<int, std::string, Snapshot>>;

Globals GlobalsOf(const CDibEditList& list) {
    Globals out;
    for (CDibEditNode* n = list.GetFirstNode(); n; n = list.GetNextNode(n))
        out.emplace_back(n->GetID(), n->GetIDString(), Snap(*n));
    return out;
}

// Everything a failed switch must leave alone.
struct AppState {
    const CFile* file;
    std::string path;
    ULONGLONG position;
    CVMKInfo info;
    Globals globals;
    bool operator==(const AppState&) const = default;
};

AppState StateOf(const CTestApp& app) {
    CString path;
    app.m_VMKFormat.GetFilePath(path);
    const CFile* file = app.m_VMKFormat.GetFilePtr();
    return AppState{file, path.str(), file ? file->GetPosition() : 0, app.m_VMKInfo,
                    GlobalsOf(app.m_DibEditList)};
}

class AppTest : public DesktopTest {
protected:
    SkinFile Skin(const char* name, const InfoFields& info, std::vector<EntryLayout> globals) {
        SkinFile s{Path(name), info, std::move(globals), 0};
        const SkinBytes bytes = BuildSkin(info, &s.globals, EmptyDesignGroup());
        s.designOffset = bytes.Size() - EmptyDesignGroup().Size();
        WriteBytes(s.path, bytes.Bytes());
        return s;
    }
    // Skin A: bitmaps 10 and 11. Skin B: a new picture for 11, and 12.
    SkinFile SkinA() {
        return Skin("a.vmk", InfoNamed(1, "Skin A"),
                    {EntryLayout::FromDib(10, "background", Picture(24, 1, 7, 4)),
                     EntryLayout::FromDib(11, "button", Picture(8, 2, 5, 3))});
    }
    SkinFile SkinB() {
        return Skin("b.vmk", InfoNamed(2, "Skin B"),
                    {EntryLayout::FromDib(11, "button-b", Picture(24, 3, 6, 2)),
                     EntryLayout::FromDib(12, "knob", Picture(8, 4, 3, 3))});
    }
    // Skin B with its global group cut inside its second entry: the first entry alone is
    // readable.
    std::string CutGlobals() {
        const SkinFile b = SkinB();
        std::vector<BYTE> bytes = BuildSkin(b.info, &b.globals, EmptyDesignGroup()).Bytes();
        bytes.resize(b.designOffset - 10);
        const std::string path = Path("cut.vmk");
        WriteBytes(path, bytes);
        return path;
    }
    std::string NotASkin() {
        const std::string path = Path("picture.bmp");
        WriteBytes(path, BuildBmp(BmpLayout{}));
        return path;
    }
    // A valid header followed straight by a bitmap group.
    std::string NoInfo() {
        const std::string path = Path("noinfo.vmk");
        SkinBytes bytes;
        bytes.Tag("magic", "VMKF");
        const size_t size = bytes.BeginSize("size");
        bytes.Append(BuildGroup("BMPG", {EntryLayout::FromDib(10, "x", Picture(8, 5, 2, 2))}));
        bytes.EndSize(size);
        WriteBytes(path, bytes.Bytes());
        return path;
    }
};

TEST_F(AppTest, LoadAppReadsInfoAndGlobalsAndStopsAtTheDesignGroup) {
    const SkinFile a = SkinA();
    CTestApp app;
    ASSERT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(app.GetInterfaceVersion(), 9u);
    EXPECT_EQ(app.GetEREngineVersion(), 2);
    app.path = a.path;

    ASSERT_EQ(app.LoadApp(), 1);
    EXPECT_EQ(app.verifyCalls, 1);
    EXPECT_EQ(app.m_VMKInfo, InfoFrom(a.info));
    ASSERT_EQ(app.m_DibEditList.GetCount(), 2u);
    CDibEditNode* background = app.FindDibNode(10);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(Snap(*background).bits, Snap(Picture(24, 1, 7, 4)).bits);
    EXPECT_STREQ(app.FindDibNode(11)->GetIDString(), "button");
    EXPECT_EQ(app.FindDibNode(12), nullptr);
    ASSERT_TRUE(app.m_VMKFormat.IsFileOpened());
    EXPECT_EQ(app.m_VMKFormat.GetFilePtr()->GetPosition(), a.designOffset);

    // A second load appends the global bitmaps again rather than replacing them.
    ASSERT_EQ(app.LoadApp(), 1);
    EXPECT_EQ(app.m_DibEditList.GetCount(), 4u);
}

TEST_F(AppTest, LoadAppFailures) {
    const SkinFile a = SkinA();
    struct Case {
        const char* name;
        std::string path;
        bool accept;
        bool fileOpen;
        int verifyCalls;
        std::optional<InfoFields> info; // what the info holds afterwards; defaults otherwise
    };
    const Case cases[] = {
        {"empty path", "", true, false, 0, {}},
        {"missing file", Path("missing.vmk"), true, false, 0, {}},
        {"not a skin file", NotASkin(), true, true, 0, {}},
        {"no info chunk", NoInfo(), true, true, 0, {}},
        // Every read fails (an I/O error): reported by the result, not by an exception.
        {"unreadable file", "/proc/self/mem", true, true, 0, {}},
        // The info is read in place, so the refused values stay in it.
        {"refused info", a.path, false, true, 1, a.info},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestApp app;
        app.path = c.path;
        app.accept = c.accept;
        int loaded = -1;
        EXPECT_NO_THROW(loaded = app.LoadApp());
        EXPECT_EQ(loaded, 0);
        EXPECT_EQ(app.verifyCalls, c.verifyCalls);
        EXPECT_EQ(app.m_VMKFormat.IsFileOpened() != 0, c.fileOpen);
        EXPECT_EQ(app.m_VMKInfo, c.info ? InfoFrom(*c.info) : CVMKInfo());
        EXPECT_EQ(app.m_DibEditList.GetCount(), 0u);
    }
}

TEST_F(AppTest, RefreshAppSwitchesFilesAndRefreshesGlobalsByID) {
    const SkinFile a = SkinA();
    const SkinFile b = SkinB();
    CTestApp app;
    app.path = a.path;
    ASSERT_EQ(app.LoadApp(), 1);
    CDibEditNode* background = app.FindDibNode(10);
    CDibEditNode* button = app.FindDibNode(11);
    const Snapshot backgroundBefore = Snap(*background);

    app.path = b.path;
    ASSERT_EQ(app.RefreshApp(), 1);
    EXPECT_EQ(app.verifyCalls, 2);
    EXPECT_EQ(app.m_VMKInfo, InfoFrom(b.info));
    CString open;
    ASSERT_TRUE(app.m_VMKFormat.GetFilePath(open));
    EXPECT_EQ(open.str(), b.path);
    EXPECT_EQ(app.m_VMKFormat.GetFilePtr()->GetPosition(), b.designOffset);

    // Refreshed in place: frames may hold the nodes. A node the new file lacks stays, a
    // shared ID takes the new picture and keeps its ID string, a new ID is appended.
    const Globals globals = GlobalsOf(app.m_DibEditList);
    ASSERT_EQ(globals.size(), 3u);
    EXPECT_EQ(app.FindDibNode(10), background);
    EXPECT_EQ(Snap(*background), backgroundBefore);
    EXPECT_EQ(app.FindDibNode(11), button);
    EXPECT_STREQ(button->GetIDString(), "button");
    EXPECT_EQ(Snap(*button).bits, Snap(Picture(24, 3, 6, 2)).bits);
    EXPECT_EQ(button->GetWidth(), 6);
    ASSERT_NE(app.FindDibNode(12), nullptr);
    EXPECT_EQ(std::get<0>(globals[2]), 12);

    // Only the very text of the open path counts as the same file.
    app.path = (std::filesystem::path(b.path).parent_path() / "." / "b.vmk").string();
    EXPECT_EQ(app.RefreshApp(), 1);
    EXPECT_EQ(app.m_VMKInfo, InfoFrom(b.info));
}

TEST_F(AppTest, FailedRefreshLeavesTheApplicationAsItWas) {
    const SkinFile a = SkinA();
    const SkinFile b = SkinB();
    struct Case {
        const char* name;
        std::string path;
        bool accept;
        int verifyCalls; // during the refresh
    };
    const Case cases[] = {
        {"empty path", "", true, 0},
        {"same path", a.path, true, 0},
        {"missing file", Path("missing.vmk"), true, 0},
        {"not a skin file", NotASkin(), true, 0},
        {"no info chunk", NoInfo(), true, 0},
        {"unreadable file", "/proc/self/mem", true, 0},
        {"refused info", b.path, false, 1},
        // Refreshing bitmap 11 from the first entry and then failing would be a partial switch.
        {"global group cut short", CutGlobals(), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestApp app;
        app.path = a.path;
        ASSERT_EQ(app.LoadApp(), 1);
        // Somewhere other than where loading left it, to see that nothing moves it.
        app.m_VMKFormat.GetFilePtr()->Seek(12, CFile::begin);
        const AppState before = StateOf(app);

        app.path = c.path;
        app.accept = c.accept;
        app.verifyCalls = 0;
        int refreshed = -1;
        EXPECT_NO_THROW(refreshed = app.RefreshApp());
        EXPECT_EQ(refreshed, 0);
        EXPECT_EQ(app.verifyCalls, c.verifyCalls);
        EXPECT_TRUE(StateOf(app) == before);
        EXPECT_EQ(app.m_VMKInfo, InfoFrom(a.info));
    }
}

// However the path is spelled — through a link, with "./", relative to the working
// directory — the very spelling the file was loaded from names the open file.
TEST_F(AppTest, RefreshWithTheSpellingItLoadedFromKeepsTheFile) {
    const SkinFile a = SkinA();
    const std::filesystem::path dir = std::filesystem::path(a.path).parent_path();
    std::filesystem::create_directory_symlink(dir, dir / "via");
    struct InDir {
        std::filesystem::path previous = std::filesystem::current_path();
        explicit InDir(const std::filesystem::path& d) { std::filesystem::current_path(d); }
        ~InDir() { std::filesystem::current_path(previous); }
    } inDir(dir);
    const std::string spellings[] = {(dir / "via" / "a.vmk").string(), dir.string() + "/./a.vmk",
                                     "a.vmk", "./via/a.vmk"};
    for (const std::string& spelling : spellings) {
        SCOPED_TRACE(spelling);
        CTestApp app;
        app.path = spelling;
        ASSERT_EQ(app.LoadApp(), 1);
        app.m_VMKFormat.GetFilePtr()->Seek(12, CFile::begin);
        const AppState before = StateOf(app);
        app.verifyCalls = 0;
        EXPECT_EQ(app.RefreshApp(), 0);
        EXPECT_EQ(app.verifyCalls, 0);
        EXPECT_TRUE(StateOf(app) == before);
    }
}

} // namespace
} // namespace veneer::test
