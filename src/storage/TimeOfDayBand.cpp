/*
 * Sorts a local time into one of four day bands by its hour and gives each band a fixed background
 * colour.
 */
#include "TimeOfDayBand.h"

int TimeOfDayBand(const DateTime& localNow) {
    DateTime::Fields f;
    if (!localNow.ToFields(f)) return 3;
    if (f.hour >= 6 && f.hour <= 11) return 0;
    if (f.hour >= 12 && f.hour <= 15) return 1;
    if (f.hour >= 16 && f.hour <= 18) return 2;
    return 3;
}

std::uint32_t TimeOfDayColor(int band) {
    switch (band) {
        case 0: return 0xF0C8DB;
        case 1: return 0xC1E8C2;
        case 2: return 0xB3C8F7;
        default: return 0xB6ABAA;
    }
}
