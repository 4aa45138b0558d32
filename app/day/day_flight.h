// The flight of the day: everyone who flies it on a UTC date meets the same collectibles'
// kinds in the same order and the same stars, whatever their frame rate and whatever they
// caught before. At its first frame the random sequence takes a state made from the date
// alone, and the kinds draw from a sequence of their own (core/game_random.h says how
// both are made). A normal flight keeps the one sequence, going on from where the last
// flight left it, as it always did.
#pragma once

#include <cstdint>
#include <string>

struct FlightDay {
    int year = 0, month = 0, day = 0;
};

// "YYYY-MM-DD", a real date of the years 2000 to 9999. False for anything else.
bool ParseFlightDay(const std::string& text, FlightDay* day);
// Today's date in UTC, by this machine's clock.
FlightDay TodayUtc();
std::string DayText(const FlightDay& day);  // "2026-12-13"
uint32_t DayNumber(const FlightDay& day);   // 20261213, as a recording holds it

// This run's flights are the day's flights of `day`, from the next flight on; or normal
// flights again.
void FlyDay(const FlightDay& day);
void FlyNormalFlights();
// Whether they are, and of which day.
bool FlyingDay();
FlightDay CurrentDay();

// At a flight's first frame (not in a replay, whose recording says where its random
// sequences start): puts them where the day's flight starts, or back on the one sequence
// for a normal flight.
void StartFlightRandom();
