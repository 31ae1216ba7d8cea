// The base of every fixture that runs on the headless desktop: a fresh desktop of the given
// size before and after each test, and a check that the test left no window and no device
// context behind.
#pragma once

#include <cstddef>
#include <gtest/gtest.h>

#include "veneer/platform/backend/headless/desktop.h"

namespace veneer::test {

class HeadlessTest : public ::testing::Test {
protected:
    explicit HeadlessTest(int width = 1024, int height = 768) : width_(width), height_(height) {}

    // Derived fixtures call these first in their own SetUp and TearDown.
    void SetUp() override;
    // Resets the desktop, which destroys every window the test left open, then checks that no
    // window record survived and that every DC the test got was released or deleted.
    void TearDown() override;

private:
    int width_, height_;
    std::size_t dcs_ = 0;
};

} // namespace veneer::test
