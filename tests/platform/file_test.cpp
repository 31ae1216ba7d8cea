#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "tests/support/tempdir.h"
#include "veneer/platform/base/file.h"

namespace fs = std::filesystem;

namespace {

class FileTest : public veneer::test::TempDir {
protected:
    static std::string Slurp(const fs::path& p) { return veneer::test::ReadText(p); }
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

// The path is the text given at open, made absolute: links and "." stay as written, so one
// spelling always reports one path.
TEST_F(FileTest, FilePathKeepsTheSpellingGivenAtOpen) {
    std::ofstream(dir / "data.bin") << "x";
    fs::create_directory_symlink(dir, dir / "via");
    struct InDir {
        fs::path previous = fs::current_path();
        explicit InDir(const fs::path& d) { fs::current_path(d); }
        ~InDir() { fs::current_path(previous); }
    } inDir(dir);
    const std::string here = fs::current_path().string();
    const struct {
        std::string given, reported;
    } cases[] = {
        {"data.bin", here + "/data.bin"},
        {"./data.bin", here + "/./data.bin"},
        {"via/data.bin", here + "/via/data.bin"},
        {here + "/via/./data.bin", here + "/via/./data.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        CFile f;
        ASSERT_TRUE(f.Open(c.given.c_str(), CFile::modeRead));
        EXPECT_EQ(std::string(f.GetFilePath()), c.reported);
        EXPECT_EQ(std::string(f.GetFileName()), "data.bin");
    }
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

TEST_F(FileTest, AtomicFileThroughADanglingLinkCreatesItsTarget) {
    fs::create_directory(dir / "sub");
    // A link naming a file not there yet, relative to the link's own folder, through a second
    // link, and by an absolute name.
    fs::create_symlink("sub/new", dir / "relative");
    fs::create_symlink("relative", dir / "twice");
    fs::create_symlink(dir / "sub" / "absolute", dir / "absolute");
    const struct {
        const char* link;
        fs::path target;
    } cases[] = {{"relative", dir / "sub" / "new"},
                 {"twice", dir / "sub" / "new"},
                 {"absolute", dir / "sub" / "absolute"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        fs::remove(c.target);
        veneer::CAtomicFile f;
        ASSERT_TRUE(f.Open((dir / c.link).c_str()));
        f.Write("made", 4);
        f.Commit();
        EXPECT_TRUE(fs::is_symlink(dir / c.link));
        EXPECT_EQ(Slurp(c.target), "made");
        EXPECT_EQ(std::string(f.GetFilePath()), c.target.string());
    }
    // Links round in a circle lead nowhere: refused, and both stay links.
    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    CFileException error;
    veneer::CAtomicFile f;
    EXPECT_FALSE(f.Open((dir / "loop-a").c_str(), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_lOsError, ELOOP);
    EXPECT_TRUE(fs::is_symlink(dir / "loop-a"));
    EXPECT_TRUE(fs::is_symlink(dir / "loop-b"));
    // A target in a folder that is not there cannot be made: refused, the link kept.
    fs::create_symlink("nowhere/file", dir / "lost");
    veneer::CAtomicFile g;
    EXPECT_FALSE(g.Open((dir / "lost").c_str()));
    EXPECT_TRUE(fs::is_symlink(dir / "lost"));
}

// A FIFO, or a link to one, cannot be replaced by a rename without destroying it; it is
// written in place and stays what it was.
TEST_F(FileTest, AtomicFileWritesFifosInPlace) {
    const fs::path fifo = dir / "out.bmp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opened without waiting, so the writer's open finds a reader and does not block.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    veneer::CAtomicFile f;
    ASSERT_TRUE(f.Open(fifo.c_str()));
    EXPECT_TRUE(f.GetTempPath().IsEmpty());
    EXPECT_EQ(FileCount(), 1u);
    // More than a pipe holds: the writer only gets through with a reader draining beside it.
    ::fcntl(reader, F_SETFL, 0);
    std::string got;
    std::thread drain([&] {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(reader, buf, sizeof buf)) > 0)
            got.append(buf, static_cast<size_t>(n));
    });
    std::string data(300000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7 + i / 251);
    EXPECT_NO_THROW({
        f.Write(data.data(), static_cast<UINT>(data.size()));
        f.Commit();
    });
    f.Abort(); // after a failure, lets the reader see the end
    drain.join();
    ::close(reader);
    EXPECT_TRUE(f.IsCommitted());
    EXPECT_EQ(got, data);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(FileCount(), 1u);

    // A link to a pipe, as /dev/stdout is when the output is piped.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const std::string link = "/proc/self/fd/" + std::to_string(pipeEnds[1]);
    veneer::CAtomicFile out;
    ASSERT_TRUE(out.Open(link.c_str()));
    out.Write("piped", 5);
    out.Close();
    ::close(pipeEnds[1]);
    char buf[16] = {};
    EXPECT_EQ(::read(pipeEnds[0], buf, sizeof buf), 5);
    EXPECT_EQ(std::string(buf), "piped");
    ::close(pipeEnds[0]);
}

// Character devices are written in place too. The device is a null node made in the test
// directory, so a writer that wrongly renamed over it would destroy only that; /dev/null
// itself is used only where it could not be replaced.
TEST_F(FileTest, AtomicFileWritesDevicesInPlaceAndRefusesSockets) {
    fs::path device = dir / "null";
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        if (::access("/dev", W_OK) == 0)
            GTEST_SKIP() << "no device node can be made here, and a faulty writer could "
                            "replace /dev/null";
        device = "/dev/null";
    }
    const size_t ownFiles = device == dir / "null" ? 1 : 0;
    fs::create_symlink(device, dir / "link");
    for (const fs::path& p : {device, dir / "link"}) {
        SCOPED_TRACE(p);
        veneer::CAtomicFile f;
        ASSERT_TRUE(f.Open(p.c_str()));
        EXPECT_TRUE(f.GetTempPath().IsEmpty());
        f.Write("data", 4);
        f.Close();
        EXPECT_TRUE(f.IsCommitted());
        EXPECT_TRUE(fs::is_character_file(device));
    }
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(FileCount(), ownFiles + 1);

    const fs::path socketPath = dir / "sock";
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    veneer::CAtomicFile f;
    CFileException e;
    EXPECT_FALSE(f.Open(socketPath.c_str(), CFile::modeCreate | CFile::modeWrite, &e));
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    EXPECT_TRUE(fs::is_socket(socketPath));
    EXPECT_EQ(FileCount(), ownFiles + 2);
    ::close(s);
}

} // namespace
