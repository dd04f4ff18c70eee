#pragma once
// The input stage that runs once per run, after the set-up loop: the rain-gauge weights and the
// periods of the rainfall files, the observed series, the soil volume limits, the first year's
// greenness and the initial stores; and the daily rainfall of every subcatchment.
//
// Once the set-up loop has ended with valid inputs and after SETLINKS and CONFIRM (which opens
// the error log "brimot.log" on channel UFLOW + 1 in a simulation run), the steps of
// prepare_inputs(m) run in its order; the driver's run preparation calls them one by one, with
// its console lines of the soil volume limits before the first year's greenness. Then, every
// day, after JDAY and the date IMDAY, IMONTH, IYEAR are set:
//   RAINDIST(m);
// The direct reads here return no status: a record that a file's header promises but that the
// file does not hold ends the run with the channel's report naming the channel and the file.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "io/channels.h"
#include "model/array.h"
#include "model/state.h"

namespace brimot {

// One kind's observed series into its table QMEAS (column ISUB(i), run day): -99.99 outside the
// file's period and for negative values, every other value divided by the area upstream of the
// site, TOTAREA(OSUB(i)). File k is open on channel base + k and is closed afterwards. Sites with
// ISUB 0 are passed over. A site whose area upstream is not above 0 gets -99.99 on every day.
void LOADDAT(Model& m, const Array<int32_t>& ISUB, const Array<int32_t>& OSUB, int32_t base,
             Array2<float>& QMEAS);

// Resets NDRYDAYS, NRESDAYS, IDAY and QGEN; reads each primary gauge's position (the map-zone
// offset NZONE x 1000000, formed in 64 bits, taken off an easting above it) and sets its
// inverse-distance weight WGT(gauge, subcatchment), 0 for a subcatchment that is not live.
void INITIALIZE(Model& m);

// The first and last day of each rainfall file: READSTART(21, NRAINP, IRSTART, IREND) reads the
// primary gauges (or, with no primary gauge, record 1 of the subcatchment rainfall file on
// channel 22 into element 1); READSTART(URAINR, NRAINR, IXSTART, IXEND) the reserve gauges.
void READSTART(Model& m, int32_t first_channel, int32_t count, Array<int32_t>& START,
               Array<int32_t>& END);

// PREC of every subcatchment for day JDAY: the weighted mean of the primary gauges that have a
// value (0 or more) that day, else the first reserve gauge with a value (counted in NRESDAYS),
// else no rain (counted in NDRYDAYS); or, without primary gauges, the day's record of the
// subcatchment rainfall file. Reserve and dry days get a "NOTE:" or "WARNING:" line in the error
// log in a simulation run.
void RAINDIST(Model& m);

// The initial stores of every subcatchment, the routing carry-overs and lake stores (0), the
// catchment means of the water stores over LIVEAREA, MU, and the first year's greenness floored
// and cleared for subcatchments that are not live; PUS/PAS and NUO/NAO from the phosphorus and
// nitrogen initial-store files when those quantities are simulated. LIVEAREA and CATAREA must be
// above 0 (the set-up refuses catchments without); initial stores that are not finite numbers
// (a greenness or rainfall that cannot be raised to its exponent) end the run with a report.
void INITSTORES(Model& m, float LIVEAREA, float CATAREA);

// AMEAN0, BMEAN0, FMEAN0, DMEAN0: the area-weighted means of the water stores A, B, F, D as they
// stand, over LIVEAREA (the stores of subcatchments that are not live are 0).
void set_store_means(Model& m, float LIVEAREA);

// AMINV, AMAXV, DMINV, DMAXV of every subcatchment from its soil columns.
void set_soil_volume_limits(Model& m);

// The observed series of every kind with observed files into their tables (LOADDAT).
void load_observed_series(Model& m);

// The first year's record of the greenness archive (channel 19) into GRN0 and of the riparian
// greenness archive (channel 12) into RIP0.
void read_first_greenness(Model& m);

// The once-per-run sequence above, in the driver's order: INITIALIZE, both READSTART calls,
// LOADDAT of every kind with observed files (water, salt, sediment, soluble and total
// phosphorus, nitrate, ammonium, total nitrogen), the soil volume limits, the first year's
// greenness, INITSTORES(TOTAREA(0), TOTAREA(1)). Runs in both run modes.
void prepare_inputs(Model& m);

namespace load_detail {

// The single-precision value at the start of record `rec` of the direct-access file on `unit`
// (whose RecordFile is `f`). The record number comes in 64 bits, so that a header with absurd
// day numbers cannot wrap it round into the file; a record the file does not hold ends the run
// with the channel's report.
inline float read_record_value(Model& m, io::RecordFile& f, int unit, int64_t rec) {
  float v = 0.0f;
  if (rec > std::numeric_limits<int32_t>::max()) {
    m.ch.fail(unit, "record " + std::to_string(rec) + " lies beyond the end of the file");
  }
  const auto r = static_cast<int32_t>(rec);
  if (f.read(r, {v}) != io::IoStat::Ok) m.ch.read_rec(unit, r, {v});  // reports and ends
  return v;
}

// Record `rec` of the direct-access file on `unit`: NSUB single-precision values into out(1..NSUB).
inline void read_record_values(Model& m, int unit, int64_t rec, Array<float>& out) {
  if (rec < 1 || rec > std::numeric_limits<int32_t>::max()) {
    m.ch.fail(unit, "record " + std::to_string(rec) + " lies outside the file");
  }
  std::vector<io::In> items;
  items.reserve(static_cast<std::size_t>(m.d.NSUB));
  for (int32_t k = 1; k <= m.d.NSUB; ++k) items.emplace_back(out(k));
  const auto r = static_cast<int32_t>(rec);
  if (m.ch.record(unit).read(r, items) != io::IoStat::Ok) {
    float v = 0.0f;
    m.ch.read_rec(unit, r, {v});  // reports a record beyond the file and ends
    m.ch.fail(unit, "record " + std::to_string(r) + " does not hold " + std::to_string(m.d.NSUB) +
                        " values");
  }
}

}  // namespace load_detail

}  // namespace brimot
