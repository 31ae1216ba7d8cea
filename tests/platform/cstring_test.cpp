/*
 * Checks CString as a value that is copied and edited, as a formatter with a writable buffer, and
 * as a reader of strings from the current resource module.
 */
#include <gtest/gtest.h>

#include "veneer/platform/base/cstring.h"
#include "veneer/platform/base/resource.h"

namespace {

TEST(CString, ValueSemanticsAndEditing) {
    CString a("Hello");
    CString b = a;
    b += ", world";
    EXPECT_EQ(a, "Hello");
    EXPECT_EQ(b, "Hello, world");
    EXPECT_EQ(b.GetLength(), 12);
    EXPECT_EQ(b.Left(5), "Hello");
    EXPECT_EQ(b.Right(5), "world");
    EXPECT_EQ(b.Mid(7, 100), "world");
    // A negative start counts as 0, so this takes two characters from the front.
    EXPECT_EQ(b.Mid(-3, 2), "He");
    EXPECT_EQ(b.Find(','), 5);
    EXPECT_EQ(b.Find("zz"), -1);
    EXPECT_EQ(b.ReverseFind('o'), 8);
    CString c("a-b-c");
    // Inserted text is not searched again, so two dashes give two replacements.
    EXPECT_EQ(c.Replace("-", "--"), 2);
    EXPECT_EQ(c, "a--b--c");
    CString t("  x y \t");
    EXPECT_EQ(t.Trim(), "x y");
    EXPECT_EQ(CString(nullptr), "");
    EXPECT_EQ(CString("abc").CompareNoCase("ABC"), 0);
}

TEST(CString, FormatAndBuffer) {
    CString s;
    s.Format("%s %d %04X", "id", 7, 0xBEEFu);
    EXPECT_EQ(s, "id 7 BEEF");
    char* buf = s.GetBuffer(32);
    std::snprintf(buf, 32, "rewritten");
    // Writing through the pointer leaves the length stale; this call finds it again from the
    // terminator, here 9.
    s.ReleaseBuffer();
    EXPECT_EQ(s, "rewritten");
    EXPECT_EQ(s.GetLength(), 9);
}

TEST(CString, LoadStringFromCurrentModule) {
    veneer::ResourceModule module;
    ASSERT_TRUE(veneer::AddStringResource(module, 42, "Play"));
    CString s("unchanged");
    EXPECT_FALSE(s.LoadString(42)); // the application's module is current
    EXPECT_EQ(s, "unchanged");
    AfxSetResourceHandle(module);
    EXPECT_TRUE(s.LoadString(42));
    EXPECT_EQ(s, "Play");
    // The current module outlives the test, so it is put back.
    AfxSetResourceHandle(AfxGetInstanceHandle());
}

} // namespace
