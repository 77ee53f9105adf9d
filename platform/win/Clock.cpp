/*
 * Answers the Windows time functions from one chosen ClockSource. The choice in source() is made
 * anew per call: the source set by set_clock_source, then the program's exported clock, then real
 * time. Tick counts and the performance counter read elapsed time, while GetLocalTime splits local
 * milliseconds since 1970 into a date and a time of day. The two calendar helpers are inverses and
 * count from 1 March of year 0, which puts the leap day at the end of a year.
 */
#include "platform/win/Clock.h"

#include <dlfcn.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace {

constexpr std::int64_t kMillisecondsPerDay = 86400000;

// Days from 1970-01-01 to a date, and back (the proleptic Gregorian calendar).
std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day)
{
    // January and February count as months 10 and 11 of the year before. For 1970-01-01 the year
    // becomes 1969, era 4, year_of_era 369, day_of_year 306 and day_of_era 135080; 4 * 146097 +
    // 135080 - 719468 gives 0.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto year_of_era = static_cast<unsigned>(year - era * 400);
    const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + static_cast<std::int64_t>(day_of_era) - 719468;
}

void civil_from_days(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day)
{
    days += 719468;
    // Subtracting 146096 first makes the division round down for negative days, so day_of_era
    // stays within 0 to 146096.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto day_of_era = static_cast<unsigned>(days - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 gives the year. Day 0 has
    // day_of_era 135080: (135080 - 92 + 3 - 0) / 365 is 369.
    const unsigned year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const unsigned day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const unsigned shifted_month = (5 * day_of_year + 2) / 153;
    day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
    month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
    year = static_cast<std::int64_t>(year_of_era) + era * 400 + (month <= 2);
}

class RealClock : public win::ClockSource {
public:
    std::uint64_t now_milliseconds() override { return now_microseconds() / 1000; }
    std::uint64_t now_microseconds() override
    {
        // The steady clock does not jump when the system's date is set, so elapsed time cannot run
        // backwards.
        auto elapsed = std::chrono::steady_clock::now() - m_start;
        return std::uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
    }
    void sleep(std::uint64_t milliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    std::int64_t local_milliseconds() override
    {
        auto since_1970 = std::chrono::system_clock::now().time_since_epoch();
        std::int64_t utc = std::chrono::duration_cast<std::chrono::milliseconds>(since_1970).count();
        std::time_t seconds = static_cast<std::time_t>(utc / 1000);
        std::tm local{};
        localtime_r(&seconds, &local);
        // tm_gmtoff is in seconds east of UTC: one hour east adds 3600000. Taking it for this very
        // moment includes daylight saving time.
        return utc + static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
    }

private:
    std::chrono::steady_clock::time_point m_start{std::chrono::steady_clock::now()};
};

RealClock& real_clock()
{
    static RealClock clock;
    return clock;
}

// The clock of the program that exports one, asked through its C functions.
class ProgramClock : public win::ClockSource {
public:
    using Microseconds = std::uint64_t (*)();
    using SleepFunction = void (*)(std::uint64_t milliseconds);
    using LocalMilliseconds = std::int64_t (*)();

    // Null when the program exports no clock.
    static ProgramClock* find()
    {
        // The symbols are looked up once, at the first call. A program that exports just one or
        // two of the three functions counts as having no clock, so the sources are not mixed.
        static ProgramClock clock;
        return clock.m_now != nullptr && clock.m_sleep != nullptr && clock.m_local != nullptr ? &clock : nullptr;
    }

    std::uint64_t now_milliseconds() override { return m_now() / 1000; }
    std::uint64_t now_microseconds() override { return m_now(); }
    void sleep(std::uint64_t milliseconds) override { m_sleep(milliseconds); }
    std::int64_t local_milliseconds() override { return m_local(); }

private:
    ProgramClock()
        : m_now(reinterpret_cast<Microseconds>(dlsym(RTLD_DEFAULT, "platform_clock_microseconds")))
        , m_sleep(reinterpret_cast<SleepFunction>(dlsym(RTLD_DEFAULT, "platform_clock_sleep")))
        , m_local(reinterpret_cast<LocalMilliseconds>(dlsym(RTLD_DEFAULT, "platform_clock_local_milliseconds")))
    {
    }

    Microseconds m_now;
    SleepFunction m_sleep;
    LocalMilliseconds m_local;
};

// Not owned: a source set here must outlive its use, since source() dereferences it.
win::ClockSource* g_source = nullptr;

// In the program itself the exports answer from its own clock, so asking them there comes back
// to the same source.
win::ClockSource& source()
{
    if (g_source != nullptr)
        return *g_source;
    if (ProgramClock* program = ProgramClock::find())
        return *program;
    return real_clock();
}

}

// Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
DWORD GetTickCount() { return DWORD(GetTickCount64()); }
std::uint64_t GetTickCount64() { return source().now_milliseconds(); }
void Sleep(DWORD milliseconds) { source().sleep(milliseconds); }

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    // Must match QueryPerformanceCounter, which counts microseconds.
    frequency->QuadPart = 1000000;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    count->QuadPart = static_cast<std::int64_t>(source().now_microseconds());
    return TRUE;
}

void GetLocalTime(SYSTEMTIME* time)
{
    std::int64_t now = source().local_milliseconds();
    // Rounds down before 1970 as well, so of_day is not negative: for -1 the day is -1 and of_day
    // 86399999, the last millisecond of 1969-12-31.
    std::int64_t days = now >= 0 ? now / kMillisecondsPerDay : (now - kMillisecondsPerDay + 1) / kMillisecondsPerDay;
    std::int64_t of_day = now - days * kMillisecondsPerDay;
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    civil_from_days(days, year, month, day);
    time->wYear = static_cast<WORD>(year);
    time->wMonth = static_cast<WORD>(month);
    // Adding 11, which is 4 + 7, keeps the sum positive for negative days: day 0 gives 4, and day
    // -1 gives 10 % 7 = 3, a Wednesday.
    time->wDayOfWeek = static_cast<WORD>((days % 7 + 11) % 7);  // 1970-01-01 was a Thursday
    time->wDay = static_cast<WORD>(day);
    time->wHour = static_cast<WORD>(of_day / 3600000);
    time->wMinute = static_cast<WORD>(of_day / 60000 % 60);
    time->wSecond = static_cast<WORD>(of_day / 1000 % 60);
    time->wMilliseconds = static_cast<WORD>(of_day % 1000);
}

namespace win {

ClockSource* set_clock_source(ClockSource* clock)
{
    ClockSource* previous = g_source;
    g_source = clock;
    return previous;
}

// Leaves out ProgramClock on purpose: an export that answered through source() would find itself
// and call itself without end.
ClockSource& own_clock_source() { return g_source != nullptr ? *g_source : real_clock(); }

std::int64_t milliseconds_since_1970(const SYSTEMTIME& time)
{
    // Fields are weighted and summed without range checks. 1970-01-02 01:00 gives 1 * 86400000 +
    // 3600000 = 90000000.
    return days_from_civil(time.wYear, time.wMonth, time.wDay) * kMillisecondsPerDay + time.wHour * 3600000LL +
           time.wMinute * 60000LL + time.wSecond * 1000LL + time.wMilliseconds;
}

}
