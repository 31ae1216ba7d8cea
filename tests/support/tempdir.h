// A fresh directory for the running test, and files read and written whole.
#pragma once

#include <cstddef>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

#include "veneer/platform/base/types.h"

namespace veneer::test {

// Created empty under the system's temporary directory, its path canonical so that a path
// built here is byte for byte what an opened file reports; removed with everything in it when
// this goes, whatever the test left there (read-only directories included).
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }
    std::string Path(std::string_view name) const { return (dir_ / name).string(); }
    // Entries directly inside: a test that must leave no temporary file behind counts them.
    size_t FileCount() const;

private:
    std::filesystem::path dir_;
};

std::vector<BYTE> ReadBytes(const std::filesystem::path& path);
std::string ReadText(const std::filesystem::path& path);
// Replaces the file with exactly these bytes; fails the test when it cannot.
void WriteBytes(const std::filesystem::path& path, const std::vector<BYTE>& bytes);

// The fixture for tests that work on files: one scratch directory per test.
class TempDir : public ::testing::Test {
protected:
    std::string Path(std::string_view name) const { return scratch_.Path(name); }
    size_t FileCount() const { return scratch_.FileCount(); }

private:
    ScratchDir scratch_; // made before dir, which is taken from it

protected:
    const std::filesystem::path dir = scratch_.Dir();
};

} // namespace veneer::test
