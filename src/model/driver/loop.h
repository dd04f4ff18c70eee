#pragma once
// The daily loop of the model: every day of the run from JSTART to JEND, the day head, the
// routing passes with the subcatchment balances, the predictions at the output sites, the
// sediment step and the day close.
#include <span>

#include "model/balance/balance.h"
#include "model/route/route.h"
#include "model/sediment/sediment.h"

namespace brimot {

struct Model;

// What a day takes out of the water and loads beyond the model state, for a caller that keeps
// ledgers; the daily loop keeps none.
struct DayBook {
  std::span<WaterDay> water;  // NSUB elements: each live subcatchment's water terms of the day
  RouteBook route;            // the real pass's evaporation and rounding, added up
  SedimentLedger* sediment = nullptr;  // the sediment step's sources per link (extent NSUB)
};

// Every day from JSTART to JEND. Needs the run prepared (prepare_run); the end of the run
// (end_run) follows it.
void daily_loop(Model& m);

// One day, JDAY: the day head (closing the annual balances on 1 January after the first year),
// the routing passes and balances, the predictions, the sediment step with its predictions
// (when NUTRI), the day close. A book, when given, receives the day's terms (its route sums
// are added to, not reset).
void run_day(Model& m, DayBook* book = nullptr);

// The annual balances of the year that ended yesterday (ANNOUT), with the catchment's stores as
// the close of 31 December left them: the day head's year close.
void close_year_balances(Model& m);

// Whether the day has a trial routing pass: when the velocity grows with flow (dVel), the
// streams evaporate (Omega), or sediment or a nutrient is simulated (NUTRI), whose sediment step
// needs the sub-links' mean flows. The trial pass changes no water result.
bool wants_trial_pass(const Model& m);

// ACAP of every link from the stores A as they stand: the deficit of A below AMINV as a volume,
// no more than ACAPF per unit link length, never below 0; 0 for the valley links 1 to 3, whose
// subcatchments keep no store A. AFILL cleared.
void set_channel_capacities(Model& m);

// STREVAP of every sub-link: EVFAC x EP of its link x its length x the root of its mean flow.
void set_stream_evaporation(Model& m);

// The balance of every live subcatchment (valley for 1 to 3, upland above) and its generated
// water and loads as volumes; BADD cleared first in a run without salt. A valley subcatchment
// generates no salt, phosphorus or nitrogen. `water`, when not empty, has NSUB elements.
void subcatchment_balances(Model& m, std::span<WaterDay> water = {});

// A day with a trial pass, up to the real pass: the lake stores copied, the channel capacities
// set, PREPASS true and NOPRE false, the carried-over water routed through the copies, the
// balances, today's generation routed through the copies. The real lake stores are not touched.
void trial_pass(Model& m, std::span<WaterDay> water = {});

// A day without a trial pass, up to the real pass: PREPASS false, NOPRE true, the balances.
void no_trial_pass(Model& m, std::span<WaterDay> water = {});

// The rest of the middle of the day: stream evaporation, PREPASS false, the channel capacities
// set again from today's stores, and the real pass on the real lake stores.
void real_pass(Model& m, RouteBook* book = nullptr);

}  // namespace brimot
