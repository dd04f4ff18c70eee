#pragma once
// The head of each day of the daily loop: the date, the day's rainfall (kept for the water
// sites), the year change with the new year's vegetation and cover fractions, the month's
// greenness, fertiliser, the yearly nutrient transfer and the day's potential evaporation.
#include <cstdint>

namespace brimot {

struct Model;

// IDAY + 1, then the date of JDAY: the day of the month is counted on while it is below 28 and
// taken from the day number otherwise (IMDAY is 100 before the first day).
void advance_date(Model& m);

// PRECFORFILE(k, IDAY) = PREC(OFSUB(k)) for every water site k.
void keep_site_rainfall(Model& m);

// True on 1 January of a year after the run's first.
bool is_year_change(const Model& m);

// The new year's values, read on 1 January of a year after the first: greenness and riparian
// greenness from their archives (channels 19 and 12; a year the archive does not hold keeps the
// previous year's values, silently), the impervious fraction (channel 16, with each lake's area
// counted as impervious, up to the whole subcatchment) and the forest fraction (channel 20).
// A fraction file that holds too few years ends the run with a report naming channel and file.
void read_year_values(Model& m);

// GRN and RIP from the year's values and the month's seasonal factor, on the first day of the
// run and of each month.
void set_month_greenness(Model& m);

// The phosphorus and nitrogen fertiliser applications dated today, into PUS and NH4U, on the
// part of each subcatchment that is neither forest nor impervious (never below none of it).
void apply_fertiliser(Model& m);

// On the transfer day: the returned share kyp (kyn) of the vegetation uptake stores back into
// the soil stores, the uptake stores emptied.
void yearly_nutrient_transfer(Model& m);

// EP of every subcatchment: EPBASE times the day's seasonal factor (OMEGAY the angular frequency
// of the year), never below 0.
void potential_evaporation(Model& m);

// What closes the year that ends before today (the annual balances); called on 1 January of
// every year after the first, after NDY is set and before IFIRST moves to today.
using YearClose = void (*)(Model& m);

// The whole head of the day, in order: advance_date, RAINDIST, keep_site_rainfall, the year
// change (NDY = IDAY - IFIRST, close_year, IFIRST = IDAY, read_year_values), the month's
// greenness, fertiliser, the nutrient transfer, the potential evaporation.
void day_head(Model& m, YearClose close_year);

}  // namespace brimot
