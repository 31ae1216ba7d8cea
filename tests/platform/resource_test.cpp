/*
 * Puts bytes and strings into resource modules and reads them back through FindResourceA,
 * SizeofResource, LockResource and LoadStringA. The second test also follows the current resource
 * handle, which starts as the application's, can be pointed at another module, and falls back when
 * that module is destroyed.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "veneer/platform/base/resource.h"

namespace {

TEST(Resource, FindLoadLockBySizeAndName) {
    veneer::ResourceModule module;
    const BYTE bytes[] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(veneer::AddBitmapResource(module, 300, bytes, sizeof bytes));
    HRSRC r = FindResourceA(module, MAKEINTRESOURCEA(300), RT_BITMAP);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(SizeofResource(module, r), 5u);
    const void* p = LockResource(LoadResource(module, r));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(0, std::memcmp(p, bytes, 5));
    // "#300" names the same resource; the type must match.
    EXPECT_EQ(FindResourceA(module, "#300", RT_BITMAP), r);
    EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(300), RT_STRING), nullptr);
    EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(301), RT_BITMAP), nullptr);
}

TEST(Resource, StringsAndCurrentModule) {
    HINSTANCE app = AfxGetInstanceHandle();
    EXPECT_EQ(AfxGetResourceHandle(), app);
    HINSTANCE other = veneer::CreateResourceModule();
    ASSERT_TRUE(veneer::AddStringResource(other, 5, "Volume"));
    // Four bytes hold three characters and the terminator, so "Volume" comes back as "Vol" and the
    // returned count, 3, leaves the terminator out.
    char buf[4];
    EXPECT_EQ(LoadStringA(other, 5, buf, sizeof buf), 3); // cut to the buffer
    EXPECT_STREQ(buf, "Vol");
    AfxSetResourceHandle(other);
    EXPECT_EQ(AfxGetResourceHandle(), other);
    veneer::DestroyResourceModule(other); // the current one: the application's comes back
    EXPECT_EQ(AfxGetResourceHandle(), app);
    // The handle is stale here, and a lookup through it must still answer null.
    EXPECT_EQ(FindResourceA(other, MAKEINTRESOURCEA(5), RT_STRING), nullptr);
}

} // namespace
