#pragma once
// The stream network of sub-links and the daily routing of water and dissolved loads through it.
//
// Each link is cut into NEWLINKS sub-links, numbered across the catchment in link order; within
// a link water runs from the highest number (top) to the lowest (outlet), and the outlet drains
// into the top sub-link of the downstream link. A lake sits on the outlet sub-link of its link.
//
// A day routes in one or two passes, each ROUTEMIDN then ROUTEGEN: an optional trial pass on
// copies of the lake stores (PREPASS true) that builds each sub-link's mean flow QAVE, and the
// real pass on the real lake stores, which fills the carry-overs QIN, the outflows QOUT and their
// load twins. The routines do no I/O and allocate nothing.
#include <cstdint>

#include "model/array.h"
#include "model/state.h"

namespace brimot {

// Builds MAXLN, OLDLINK, SUBLKNEXT, SUBLKLEN and LAKLINK from NEXT, NEWLINKS, LINKLEN and IDLAK,
// once per run after the set-up loop. Needs NEWLINKS, NSUBLK and the per-sub-link arrays.
// A link whose NEXT is not a lower-numbered link (which the set-up refuses) drains out of the
// network, so every path downstream ends; sub-links beyond the arrays' extent are not given out.
void SETLINKS(Model& m);

// The five lake stores a pass works on, in the order water, salt, soluble phosphorus, nitrate,
// ammonium: the real LSTOR .. NH4LSTOR or their trial copies OLDLSTOR .. OLDNH4LSTOR.
struct LakeStores {
  Array<double>& L;
  Array<double>& SL;
  Array<double>& PSL;
  Array<double>& NO3L;
  Array<double>& NH4L;
};

// An amount to route with the coefficients of its inflow shape a + b t over the day (t from 0
// to 1; read for generated water only).
struct Pulse {
  double q = 0.0;
  float a = 0.0f;
  float b = 0.0f;
};

// A pulse of water with its salt, soluble phosphorus, nitrate and ammonium; the loads of a
// quantity that is not simulated are not read.
struct PulseSet {
  Pulse water, salt, phos, no3, nh4;
};

// What the routing takes out of the water and loads without keeping it in the model state, and
// the rounding of its single-precision sums, added up over the calls given one; for balances,
// not needed to route. Rounding is the value stored less the exact one.
struct RouteBook {
  double stream_evap = 0.0;  // water evaporated from the sub-links
  double lake_evap = 0.0;    // water evaporated from the lakes
  double remainder = 0.0;    // water passed out by the remainder rule that no sub-link below gets
  double unkept[3] = {};     // soluble phosphorus, nitrate, ammonium kept nowhere
  double water_rounding = 0.0;  // carry-over kept in single precision, and AFILL
  double salt_rounding = 0.0;   // DRYSALTDEP
};

// Routes one pulse that starts in sub-link LSTART down the successor array NEXT (SUBLKNEXT)
// until the day is used up, no water is passed on, or it leaves the catchment, through the lake
// stores given. PREPASS and GENFLOW say which pass and which kind of water it is.
void ROUTE(Model& m, const PulseSet& pulse, const LakeStores& lakes, int32_t LSTART,
           const Array<int32_t>& NEXT, RouteBook* book = nullptr);

// The share of each of NLINKS sub-links of today's amount, QSHARE = QTODAY / NLINKS, and the
// inflow-shape coefficients from today's and yesterday's amounts.
void TEMPORALFLOW(double QTODAY, double QYESTER, double& QSHARE, int32_t NLINKS, float& COEFA,
                  float& COEFB);

// Opens a pass: in the first pass of the day (PREPASS or NOPRE) resets the day's sums and moves
// the carry-over into QSTOR; lets the lakes evaporate; routes the stored water.
void ROUTEMIDN(Model& m, Array<double>& L, Array<double>& SL, Array<double>& PSL,
               Array<double>& NO3L, Array<double>& NH4L, RouteBook* book = nullptr);

// Routes the water and loads generated today (QGEN and its twins) from the sub-links of each
// link; in the real pass then rolls today's amounts into yesterday's and the day's dry salt into
// the mobile dry salt.
void ROUTEGEN(Model& m, Array<double>& L, Array<double>& SL, Array<double>& PSL,
              Array<double>& NO3L, Array<double>& NH4L, RouteBook* book = nullptr);

}  // namespace brimot
