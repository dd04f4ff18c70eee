#pragma once
// The daily loop of the model: every day of the run from JSTART to JEND, the day head, the
// routing passes with the subcatchment balances, the predictions at the output sites, the
// sediment step and the day close.
#include <span>

#include "model/balance/balance.h"

namespace brimot {

struct Model;

// Every day from JSTART to JEND. Needs the run prepared (prepare_run); the end of the run
// follows it.
void daily_loop(Model& m);

// One day: the day head (with the year close on 1 January after the first year), the routing
// passes and balances, the predictions, the sediment step (when NUTRI), the day close. JDAY is
// the day's number. `water`, when not empty, has NSUB elements and receives each live
// subcatchment's water terms of the day (for ledgers).
void run_day(Model& m, std::span<WaterDay> water = {});

// Whether the day has a trial routing pass: when the velocity grows with flow (dVel), the
// streams evaporate (Omega), or sediment or a nutrient is simulated (NUTRI), whose sediment step
// needs the sub-links' mean flows.
bool wants_trial_pass(const Model& m);

// ACAP of every link from the stores A as they stand: the deficit of A below AMINV as a volume,
// no more than ACAPF per unit link length, never below 0; 0 for the valley links 1 to 3, whose
// subcatchments keep no store A. AFILL cleared.
void set_channel_capacities(Model& m);

// STREVAP of every sub-link: EVFAC x EP of its link x its length x the root of its mean flow.
void set_stream_evaporation(Model& m);

// The balance of every live subcatchment (valley for 1 to 3, upland above) and its generated
// water and loads as volumes; BADD cleared first in a run without salt. A valley subcatchment
// generates no salt, phosphorus or nitrogen.
void subcatchment_balances(Model& m, std::span<WaterDay> water = {});

// The middle of the day: the trial pass on copies of the lake stores when `trial`, the
// balances, the stream evaporation, the channel capacities and the real pass. Leaves PREPASS
// false and NOPRE = !trial.
void routing_passes(Model& m, bool trial, std::span<WaterDay> water = {});

}  // namespace brimot
