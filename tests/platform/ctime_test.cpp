/*
 * Checks that CTime formats a fixed local time in English under another locale, and that the
 * current time falls between two clock readings.
 */
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

#include "veneer/platform/base/ctime.h"

namespace {

TEST(CTime, FormatIsEnglishWhateverTheLocale) {
    // Friday, March 05, 2010 at 14:07:09 local time.
    const CTime t(2010, 3, 5, 14, 7, 9);
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // may be absent; English must come out either way
    EXPECT_EQ(t.Format("%A, %B %d, %Y"), "Friday, March 05, 2010");
    EXPECT_EQ(t.Format("%Y"), "2010");
    EXPECT_EQ(t.Format("%a %b %#d %H:%M:%S %I%p %j %m/%d/%y %%"),
              "Fri Mar 5 14:07:09 02PM 064 03/05/10 %");
    // The locale is process-wide, so later tests would inherit it.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(t.GetYear(), 2010);
    EXPECT_EQ(t.GetMonth(), 3);
    EXPECT_EQ(t.GetDay(), 5);
    // Days count from Sunday as 1, so Friday is 6.
    EXPECT_EQ(t.GetDayOfWeek(), 6);
}

TEST(CTime, CurrentTimeIsNow) {
    const std::time_t before = std::time(nullptr);
    const CTime now = CTime::GetCurrentTime();
    EXPECT_GE(now.GetTime(), before);
    EXPECT_LE(now.GetTime(), std::time(nullptr));
}

} // namespace
