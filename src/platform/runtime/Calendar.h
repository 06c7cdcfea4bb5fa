#pragma once
// The local calendar date, for the few rules that count months (not for timing: all timing
// reads the Clock). The date comes from the system's wall clock and time zone.
namespace plat {

struct CalendarDate {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1; // 1..31
};

CalendarDate localDate();

} // namespace plat
