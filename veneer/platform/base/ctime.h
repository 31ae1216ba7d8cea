// CTime: a moment in seconds since 1970, shown in local time.
#pragma once

#include <ctime>

#include "veneer/platform/base/api.h"
#include "veneer/platform/base/cstring.h"

class VENEER_API CTime {
public:
    CTime() = default;
    CTime(std::time_t t) : m_time(t) {}
    // A local date and time (month 1-12, day 1-31); -1 is the daylight-saving flag of mktime.
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);

    static CTime GetCurrentTime();

    std::time_t GetTime() const { return m_time; }
    int GetYear() const;
    int GetMonth() const; // 1-12
    int GetDay() const;   // 1-31
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday

    // strftime-like codes (%a %A %b %B %c %d %H %I %j %m %M %p %S %U %w %W %x %X %y %Y %z %Z
    // %%, and the '#' flag that drops leading zeros). Day and month names are English
    // whatever the process locale, so stored texts do not depend on where they were made.
    CString Format(const char* format) const;

    bool operator==(const CTime& o) const { return m_time == o.m_time; }
    bool operator!=(const CTime& o) const { return m_time != o.m_time; }
    bool operator<(const CTime& o) const { return m_time < o.m_time; }

private:
    std::tm Local() const;
    std::time_t m_time = 0;
};
