#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "veneer/platform/base/file.h"

namespace fs = std::filesystem;

namespace {

class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("veneer-file-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    size_t FileCount() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {}));
    }
    fs::path dir;
};

TEST_F(FileTest, ReadWriteSeekAndFullPath) {
    const fs::path p = dir / "data.bin";
    {
        CFile f;
        ASSERT_TRUE(f.Open(p.c_str(), CFile::modeCreate | CFile::modeWrite));
        f.Write("abcdef", 6);
        f.Close();
        EXPECT_FALSE(f.IsOpen());
    }
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    CFile f;
    ASSERT_TRUE(f.Open("data.bin", CFile::modeRead | CFile::shareDenyWrite));
    fs::current_path(cwd);
    EXPECT_EQ(std::string(f.GetFilePath()), fs::canonical(p).string());
    EXPECT_EQ(std::string(f.GetFileName()), "data.bin");
    EXPECT_EQ(f.GetLength(), 6u);
    char buf[10] = {};
    EXPECT_EQ(f.Seek(2, CFile::begin), 2u);
    EXPECT_EQ(f.Read(buf, 10), 4u); // fewer at the end
    EXPECT_EQ(std::string(buf, 4), "cdef");
    EXPECT_EQ(f.GetPosition(), 6u);
    EXPECT_EQ(f.Read(buf, 10), 0u);
    EXPECT_THROW(f.Seek(-100, CFile::current), CFileException);
    EXPECT_THROW(f.Write("x", 1), CFileException); // opened for reading
}

TEST_F(FileTest, OpenFailuresAndRemove) {
    CFile f;
    CFileException e;
    EXPECT_FALSE(f.Open((dir / "missing").c_str(), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_FALSE(f.Open(dir.c_str(), CFile::modeRead, &e)); // a directory is not a stream
    EXPECT_THROW(CFile((dir / "missing").c_str(), CFile::modeRead), CFileException);
    EXPECT_THROW(CFile::Remove((dir / "missing").c_str()), CFileException);
    std::ofstream(dir / "gone") << "x";
    CFile::Remove((dir / "gone").c_str());
    EXPECT_FALSE(fs::exists(dir / "gone"));
}

TEST(MemFile, FaultControls) {
    CMemFile m("0123456789", 10);
    m.SetReadLimit(4);
    char buf[8];
    EXPECT_EQ(m.Read(buf, 8), 4u);
    EXPECT_EQ(m.GetLength(), 10u);

    CMemFile t("0123456789", 10);
    t.SetReadThrowAt(5);
    EXPECT_EQ(t.Read(buf, 5), 5u);
    EXPECT_THROW(t.Read(buf, 1), CFileException);

    CMemFile w;
    w.SetWriteLimit(3);
    w.Write("ab", 2);
    EXPECT_THROW(w.Write("cd", 2), CFileException);
    EXPECT_EQ(std::string(w.Data().begin(), w.Data().end()), "abc");

    // Writing past the end fills the gap with zeros.
    CMemFile g;
    g.Seek(3, CFile::begin);
    g.Write("x", 1);
    EXPECT_EQ(g.Data(), (std::vector<BYTE>{0, 0, 0, 'x'}));
}

TEST_F(FileTest, AtomicFileReplacesOnlyOnCommit) {
    const fs::path p = dir / "target";
    std::ofstream(p) << "old";
    ::chmod(p.c_str(), 0640);
    {
        veneer::CAtomicFile f;
        ASSERT_TRUE(f.Open(p.c_str()));
        f.Write("new!", 4);
        EXPECT_EQ(Slurp(p), "old") << "nothing is visible before the commit";
        EXPECT_EQ(FileCount(), 2u);
    } // destroyed without commit
    EXPECT_EQ(Slurp(p), "old");
    EXPECT_EQ(FileCount(), 1u);

    veneer::CAtomicFile f;
    ASSERT_TRUE(f.Open(p.c_str()));
    f.Write("new!", 4);
    f.Close();
    EXPECT_TRUE(f.IsCommitted());
    EXPECT_EQ(Slurp(p), "new!");
    EXPECT_EQ(FileCount(), 1u);
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileTest, AtomicFileWritesThroughSymlinks) {
    const fs::path real = dir / "real", link = dir / "link";
    std::ofstream(real) << "old";
    fs::create_symlink(real, link);
    veneer::CAtomicFile f;
    ASSERT_TRUE(f.Open(link.c_str()));
    f.Write("new", 3);
    f.Commit();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Slurp(real), "new");
}

} // namespace
