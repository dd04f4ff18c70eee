#pragma once
// The preparation of a run, once the set-up loop has ended with valid inputs and before the
// first day.
#include <cstdint>

namespace brimot {

struct Model;

// In this order: the monthly leaf-growth fractions DLAI (when phosphorus or nitrogen is
// simulated), the routing network, the set-up summary (and, in a simulation run, the error log),
// ISUMSUB, the cross maps (simulation run), the rain-gauge weights and rainfall periods, the
// observed series, the soil volume limits with their four console lines, the first year's
// greenness, the initial stores, the fixed start values of B and F, the catchment means of the
// stores and the year-start and run-start values (both from the stores the run starts from), the
// per-site output files (simulation run), "Initialization completed." with its notes and the
// heading of the annual balances on the report channel, and the constants of the daily loop
// (EVFAC, ACAPF, OMEGAY, IMDAY 100, JDAY = JSTART).
void prepare_run(Model& m);

// The steps of prepare_run that compute or write something of their own.
void set_leaf_growth_fractions(Model& m);      // DLAI from SEAS
int32_t summary_subcatchment(const Model& m);  // the first site of water, salt, sediment, ...
void build_cross_maps(Model& m);               // CROSSREF per kind, or forward maps cleared
void write_store_limits(Model& m);             // the four console lines
void open_output_files(Model& m);              // OPENOUTF per kind with sites, water always
void set_fixed_start_values(Model& m);         // B and F of the fixed subcatchments up to NSUB
void write_start_notes(Model& m);              // "Initialization completed." to the heading
void set_loop_constants(Model& m);             // EVFAC, ACAPF, OMEGAY, IMDAY, JDAY

}  // namespace brimot
