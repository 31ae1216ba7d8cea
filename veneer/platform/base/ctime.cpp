/*
 * Converts between a stored time_t and local calendar fields, and renders them as text. The
 * constructor goes through mktime; the getters and Format go the other way through Local, which
 * breaks the time down afresh at each call. Format walks its pattern once, appending to a string
 * with the helpers above it. Those helpers and the name tables keep the C fields' zero-based
 * months and weekdays, so the +1 and +1900 adjustments are made where a number is shown.
 */
#include "veneer/platform/base/ctime.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Indexed by tm_wday, with Sunday at 0. The short names are the first three letters, so each entry
// needs at least three.
constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

// Without dropZeros the format takes the width and then the value, so 7 at width 2 gives "07".
// With it, "%d" reads just the first argument, which is therefore the value too, and the surplus
// one is ignored.
void AppendNumber(std::string& out, int value, int width, bool dropZeros) {
    char buf[16];
    std::snprintf(buf, sizeof buf, dropZeros ? "%d" : "%0*d", dropZeros ? value : width, value);
    out += buf;
}

// Week of the year with weeks starting on firstDay (0 = Sunday, 1 = Monday), as strftime's
// %U and %W count them.
int WeekOfYear(const std::tm& tm, int firstDay) {
    // Days since the last firstDay. For Monday 1 January (tm_yday 0, tm_wday 1), Monday weeks give
    // 0 and (0 + 7 - 0) / 7 = week 1; Sunday weeks give 1 and (0 + 7 - 1) / 7 = week 0.
    const int wday = (tm.tm_wday + 7 - firstDay) % 7;
    return (tm.tm_yday + 7 - wday) / 7;
}

void AppendTime(std::string& out, const std::tm& tm) {
    AppendNumber(out, tm.tm_hour, 2, false);
    out += ':';
    AppendNumber(out, tm.tm_min, 2, false);
    out += ':';
    AppendNumber(out, tm.tm_sec, 2, false);
}

// The short form is mm/dd/yy; with the '#' flag the long English form.
void AppendDate(std::string& out, const std::tm& tm, bool longForm) {
    if (longForm) {
        out += kDays[tm.tm_wday % 7];
        out += ", ";
        out += kMonths[tm.tm_mon % 12];
        out += ' ';
        AppendNumber(out, tm.tm_mday, 2, true);
        out += ", ";
        AppendNumber(out, tm.tm_year + 1900, 4, true);
        return;
    }
    AppendNumber(out, tm.tm_mon + 1, 2, false);
    out += '/';
    AppendNumber(out, tm.tm_mday, 2, false);
    out += '/';
    // tm_year counts from 1900, so 2024 is 124 and prints as 24.
    AppendNumber(out, tm.tm_year % 100, 2, false);
}

} // namespace

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = dst;
    // mktime normalizes fields beyond their range, so month 13 becomes January of the next year. A
    // negative dst leaves it to work out whether daylight saving applies.
    m_time = std::mktime(&tm);
}

CTime CTime::GetCurrentTime() {
    return CTime(std::time(nullptr));
}

std::tm CTime::Local() const {
    std::tm tm{};
    const std::time_t t = m_time;
    // The reentrant form fills our own tm instead of the static one localtime shares between
    // callers.
    localtime_r(&t, &tm);
    return tm;
}

int CTime::GetYear() const {
    return Local().tm_year + 1900;
}
int CTime::GetMonth() const {
    return Local().tm_mon + 1;
}
int CTime::GetDay() const {
    return Local().tm_mday;
}
int CTime::GetHour() const {
    return Local().tm_hour;
}
int CTime::GetMinute() const {
    return Local().tm_min;
}
int CTime::GetSecond() const {
    return Local().tm_sec;
}
int CTime::GetDayOfWeek() const {
    return Local().tm_wday + 1;
}

CString CTime::Format(const char* format) const {
    if (!format)
        return CString();
    // Converted once, so all codes in the pattern describe the same broken-down time.
    const std::tm tm = Local();
    const char* day = kDays[tm.tm_wday % 7];
    const char* month = kMonths[tm.tm_mon % 12];
    // Midnight and noon both show as 12; 13 becomes 1.
    const int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    std::string out;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        ++p;
        // The flag sits between '%' and the code letter. For %c and %x it selects the long date
        // instead of dropping zeros, and codes that print names or the time of day ignore it.
        const bool drop = *p == '#';
        if (drop)
            ++p;
        switch (*p) {
        case 'a':
            out.append(day, 3);
            break;
        case 'A':
            out += day;
            break;
        case 'b':
            out.append(month, 3);
            break;
        case 'B':
            out += month;
            break;
        case 'c':
            AppendDate(out, tm, drop);
            out += ' ';
            AppendTime(out, tm);
            break;
        case 'd':
            AppendNumber(out, tm.tm_mday, 2, drop);
            break;
        case 'H':
            AppendNumber(out, tm.tm_hour, 2, drop);
            break;
        case 'I':
            AppendNumber(out, hour12, 2, drop);
            break;
        case 'j':
            AppendNumber(out, tm.tm_yday + 1, 3, drop);
            break;
        case 'm':
            AppendNumber(out, tm.tm_mon + 1, 2, drop);
            break;
        case 'M':
            AppendNumber(out, tm.tm_min, 2, drop);
            break;
        case 'p':
            out += tm.tm_hour < 12 ? "AM" : "PM";
            break;
        case 'S':
            AppendNumber(out, tm.tm_sec, 2, drop);
            break;
        case 'U':
            AppendNumber(out, WeekOfYear(tm, 0), 2, drop);
            break;
        case 'w':
            // Sunday is 0 here, while GetDayOfWeek returns 1 for it.
            AppendNumber(out, tm.tm_wday, 1, drop);
            break;
        case 'W':
            AppendNumber(out, WeekOfYear(tm, 1), 2, drop);
            break;
        case 'x':
            AppendDate(out, tm, drop);
            break;
        case 'X':
            AppendTime(out, tm);
            break;
        case 'y':
            AppendNumber(out, tm.tm_year % 100, 2, drop);
            break;
        case 'Y':
            AppendNumber(out, tm.tm_year + 1900, 4, drop);
            break;
        case 'z':
        case 'Z': {
            // Zone names depend on the system's zone data; the numeric offset does not.
            const long off = tm.tm_gmtoff / 60;
            char buf[32];
            // The sign is printed separately and both parts use the absolute value, since the
            // remainder of a negative number is negative too. An offset of -12600 seconds is -210
            // minutes and prints as -0330.
            std::snprintf(buf, sizeof buf, "%c%02ld%02ld", off < 0 ? '-' : '+', std::labs(off) / 60,
                          std::labs(off) % 60);
            out += buf;
            break;
        }
        case '%':
            out += '%';
            break;
        case '\0':
            // Steps back so that the loop's ++p lands on the terminator again instead of running
            // past it. This also covers a pattern ending in "%#".
            --p;
            break; // a lone '%' at the end is dropped
        default:
            // An unknown code is copied with its '%', but without a '#' flag: "%#Q" comes out as
            // "%Q".
            out += '%';
            out += *p;
            break;
        }
    }
    return CString(out);
}
