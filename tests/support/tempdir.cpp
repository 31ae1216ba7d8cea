/*
 * Gives a test a private directory named after it and reads or writes whole files in binary mode.
 * The constructor stores the path only once the directory exists, and the destructor relies on
 * that to know whether there is anything to remove.
 */
#include "tests/support/tempdir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace veneer::test {

namespace fs = std::filesystem;

namespace {

// The running test's name, usable in a file name ("Suite.Name/3" becomes "Suite.Name_3").
std::string TestName() {
    // Null when no test is running, for example in an object built before the tests start.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
    for (char& c : name)
        if (c == '/' || c == ' ')
            c = '_';
    return name;
}

} // namespace

ScratchDir::ScratchDir() {
    std::string pattern =
        (fs::canonical(fs::temp_directory_path()) / ("veneer-" + TestName() + "-XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so afterwards pattern holds the real path.
    if (!::mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot create a directory like " << pattern;
        return;
    }
    dir_ = pattern;
}

ScratchDir::~ScratchDir() {
    if (dir_.empty())
        return;
    std::error_code ignored, walking;
    // A test may have taken the write permission away to make a write fail.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    // Each directory gets its permissions back when the walk reaches it, before the increment
    // tries to descend into it. Links are skipped because permissions would follow them out of the
    // tree.
    for (auto it = fs::recursive_directory_iterator(dir_, walking);
         !walking && it != fs::recursive_directory_iterator(); it.increment(walking))
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
}

size_t ScratchDir::FileCount() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {}));
}

std::vector<BYTE> ReadBytes(const fs::path& path) {
    // A file that cannot be opened reads as empty, with no failure reported.
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::vector<BYTE>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error still shows in the state checked next.
    out.close();
    EXPECT_TRUE(out) << "cannot write " << path;
}

} // namespace veneer::test
