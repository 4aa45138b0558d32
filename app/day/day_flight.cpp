/*
 * Parses, prints and numbers calendar dates, and holds this run's choice between the day's flight
 * and normal flights in two file-scope variables. FlyDay and FlyNormalFlights set that choice, and
 * StartFlightRandom reads it at each flight's start. For the day's flight, the random states come
 * from the chosen date alone; for a normal flight, the kinds rejoin the one sequence.
 */
#include "app/day/day_flight.h"

#include <cstdio>
#include <ctime>

#include "core/game_random.h"

namespace {

bool g_flying = false;
FlightDay g_day;

bool Leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, which ParseFlightDay checks first. For example, 2024-02 gives 29,
    // and 2100-02 gives 28 because 2100 is a century year not divisible by 400.
    return month == 2 && Leap(year) ? 29 : kDays[month - 1];
}

}  // namespace

bool ParseFlightDay(const std::string& text, FlightDay* day) {
    // The fixed shape is checked first, so stoi only ever sees digits. "2024-2-29" fails here on
    // its length.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return false;
    FlightDay d;
    d.year = std::stoi(text.substr(0, 4));
    d.month = std::stoi(text.substr(5, 2));
    d.day = std::stoi(text.substr(8, 2));
    if (d.year < 2000 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysIn(d.year, d.month))
        return false;
    *day = d;
    return true;
}

FlightDay TodayUtc() {
    const std::time_t now = std::time(nullptr);
    std::tm utc = {};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    FlightDay d;
    d.year = utc.tm_year + 1900;
    d.month = utc.tm_mon + 1;
    d.day = utc.tm_mday;
    return d;
}

std::string DayText(const FlightDay& day) {
    char text[16];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}

uint32_t DayNumber(const FlightDay& day) {
    // 2026-12-13 gives 2026*10000 + 12*100 + 13 = 20261213. A four-digit year keeps the result
    // within uint32_t.
    return (uint32_t)(day.year * 10000 + day.month * 100 + day.day);
}

void FlyDay(const FlightDay& day) {
    g_day = day;
    g_flying = true;
}

void FlyNormalFlights() { g_flying = false; }

bool FlyingDay() { return g_flying; }
FlightDay CurrentDay() { return g_day; }

void StartFlightRandom() {
    if (!g_flying) {
        JoinGameRandKinds();
        return;
    }
    const DayStates s = DayRandomStates(g_day.year, g_day.month, g_day.day);
    SetGameRandState(s.main);
    SplitGameRandKinds(s.kinds);
}
