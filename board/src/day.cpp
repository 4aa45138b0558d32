/*
 * Works with YYYYMMDD dates and UTC milliseconds. IsDay and ParseDay check a date, and DayStartMs
 * and DayOf convert between a date and its midnight through day counts since 1970. DayOpenAt
 * builds its window on DayStartMs, and DayStatesOf hashes the text DayText makes.
 */
#include "day.h"

#include <cstdio>

namespace board {
namespace {

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A year divisible by 4 but not by 100, or one divisible by 400, is a leap year: 2024 and 2000
    // have a 29th of February, and 2100 does not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a date of the (proleptic Gregorian) calendar.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // January and February count as the end of the year before. For 19700101, y becomes 1969, era
    // 4, yoe 369 and doy 306, and the total comes to 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

uint32_t Fnv1a(const std::string& text) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

bool IsDay(uint32_t yyyymmdd) {
    // The month is checked before DaysInMonth, whose table takes only 1 to 12. 20230229 fails and
    // 20240229 passes.
    const int year = int(yyyymmdd / 10000), month = int(yyyymmdd / 100 % 100), day = int(yyyymmdd % 100);
    return year >= 1970 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

DayStates DayStatesOf(uint32_t yyyymmdd) {
    const std::string date = DayText(yyyymmdd);
    return DayStates{Fnv1a(date + " stars"), Fnv1a(date + " kinds")};
}

int64_t DayStartMs(uint32_t yyyymmdd) {
    return DaysFromCivil(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100) * 86400000;
}

bool DayOpenAt(uint32_t yyyymmdd, int64_t receivedMs) {
    const int64_t start = DayStartMs(yyyymmdd);
    // The end is exclusive: the board of 20261201 takes flights until just before 02:00 UTC on
    // 20261202.
    return receivedMs >= start && receivedMs < start + kDayOpenMs;
}

uint32_t DayOf(int64_t ms) {
    // The inverse of DaysFromCivil (the same era arithmetic run backwards).
    int64_t z = (ms >= 0 ? ms : ms - 86399999) / 86400000 + 719468;
    // The step above floors toward minus infinity, so -1 ms falls on 19691231, and era floors the
    // same way. DayOf(0) traces back to 19700101.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    const int64_t y = yoe + era * 400 + (m <= 2);
    return uint32_t(y * 10000 + m * 100 + d);
}

std::string DayText(uint32_t yyyymmdd) {
    char text[16];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", yyyymmdd / 10000 % 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
    return text;
}

std::optional<uint32_t> ParseDay(const std::string& text) {
    // Only ten characters with dashes at 4 and 7 are taken. The eight digits concatenate, so
    // "2026-12-01" gives 20261201 without overflow, and IsDay then drops dates such as 2026-02-30.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    uint32_t value = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == 4 || i == 7) continue;
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + uint32_t(text[i] - '0');
    }
    if (!IsDay(value)) return std::nullopt;
    return value;
}

}  // namespace board
