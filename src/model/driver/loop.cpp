/*
 * Runs the model day by day: day_head sets the date and the inputs, the balances turn them into
 * generated water and loads, and routing carries these through the links. On a day with a trial
 * pass, the routing is done first on copies of the lake stores and then on the real ones. The
 * steps share the model state and pass results through it, so their order matters. Predictions
 * follow the real pass, and day_close comes last because it uses the AFILL which that pass leaves.
 */
#include "model/driver/loop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/balance/balance.h"
#include "model/driver/dayclose.h"
#include "model/driver/dayhead.h"
#include "model/driver/predict.h"
#include "model/out/balances.h"
#include "model/route/route.h"
#include "model/sediment/sediment.h"
#include "model/state.h"

namespace brimot {
namespace {

// The trial pass works on copies of the five lake stores, taken afresh each day.
void copy_lake_stores(STOR& s) {
  const auto copy = [](const Array<double>& from, Array<double>& to) {
    // std::copy writes into storage that already exists, so each OLD array must be at least as
    // long as its source.
    std::copy(from.begin(), from.end(), to.begin());
  };
  copy(s.LSTOR, s.OLDLSTOR);
  copy(s.SLSTOR, s.OLDSLSTOR);
  copy(s.PSLSTOR, s.OLDPSLSTOR);
  copy(s.NO3LSTOR, s.OLDNO3LSTOR);
  copy(s.NH4LSTOR, s.OLDNH4LSTOR);
}

}  // namespace

void close_year_balances(Model& m) {
  const DECLAR& d = m.d;
  const TRANS& t = m.t;
  ANNOUT(m, d.TOTAREA(0), t.ASUM(0), t.DSUM(0), t.BSUM(0), t.FSUM(0), d.IFIRST, d.NDY);
}

bool wants_trial_pass(const Model& m) { return m.p.dVel != 0.0 || m.p.Omega != 0.0 || m.d.NUTRI; }

void set_channel_capacities(Model& m) {
  const DECLAR& d = m.d;
  TRANS& t = m.t;
  for (int32_t i = 1; i <= d.NSUB; ++i) {
    if (i <= 3) {
      t.ACAP(i) = 0.0f;
    } else {
      const float per_length = d.ACAPF * d.LINKLEN(i);
      const auto deficit =
          static_cast<float>((static_cast<double>(d.AMINV(i)) - m.s.A(i)) * d.AREA(i));
      // With AMINV 10, A 8 and AREA 100 the deficit is 200, and a per_length of 150 limits ACAP to
      // 150. With A 12 the deficit is -200 and ACAP is 0.
      t.ACAP(i) = std::max(0.0f, std::min(per_length, deficit));
    }
    // Clearing this before each pass keeps the trial pass's losses out of the total that day_close
    // adds to A.
    t.AFILL(i) = 0.0f;
  }
}

void set_stream_evaporation(Model& m) {
  const DECLAR& d = m.d;
  STOR& s = m.s;
  for (int32_t l = 1; l <= d.NSUBLK; ++l) {
    s.STREVAP(l) =
        d.EVFAC * m.t.EP(d.OLDLINK(l)) * d.SUBLKLEN(l) * std::sqrt(static_cast<float>(s.QAVE(l)));
  }
}

void subcatchment_balances(Model& m, std::span<WaterDay> water) {
  const DECLAR& d = m.d;
  STOR& s = m.s;
  TRANS& t = m.t;
  const int32_t nsub = d.NSUB;
  for (int32_t i = 1; i <= nsub; ++i) {
    // A subcatchment that is not live is skipped whole, so its QGEN and loads keep the values they
    // had.
    if (d.LIVESUB(i) <= 0) continue;
    if (d.NOS == 0) s.BADD(i) = 0.0f;
    const BalanceArgs a = balance_args(m, i);
    const bool upland = static_cast<float>(i) > 3.0f;
    const WaterDay w = upland ? WBDAILYUP(m, a) : WBDAILYVALLEY(m, a);
    // Subcatchments count from 1 and the span from 0.
    if (!water.empty()) water[static_cast<std::size_t>(i - 1)] = w;
    const double area = d.AREA(i);
    // QTDAY and the other day terms are single values for the current subcatchment, so they must
    // be stored as volumes before the next balance is run.
    t.QGEN(i) = t.QTDAY * area;
    if (d.NUTRI) t.QIE(i) = static_cast<float>(t.QIEDEP * area);
    // The valley balance returns water only: its subcatchments generate no loads.
    if (d.NOS > 0) t.SQGEN(i) = upland ? t.SQDAY * area : 0.0;
    if (d.NPSITE > 0) t.PSQGEN(i) = upland ? t.PSQDAY * area : 0.0;
    if (d.NNSITE > 0) {
      t.NO3QGEN(i) = upland ? t.NO3QDAY * area : 0.0;
      t.NH4QGEN(i) = upland ? t.NH4QDAY * area : 0.0;
    }
  }
}

void trial_pass(Model& m, std::span<WaterDay> water) {
  DECLAR& d = m.d;
  STOR& s = m.s;
  copy_lake_stores(s);
  set_channel_capacities(m);
  d.PREPASS = true;
  d.NOPRE = false;
  // Water carried over is routed before the balances run, and today's generation after them, since
  // QGEN holds today's volumes only once the balances are done.
  ROUTEMIDN(m, s.OLDLSTOR, s.OLDSLSTOR, s.OLDPSLSTOR, s.OLDNO3LSTOR, s.OLDNH4LSTOR);
  subcatchment_balances(m, water);
  ROUTEGEN(m, s.OLDLSTOR, s.OLDSLSTOR, s.OLDPSLSTOR, s.OLDNO3LSTOR, s.OLDNH4LSTOR);
}

void no_trial_pass(Model& m, std::span<WaterDay> water) {
  m.d.PREPASS = false;
  m.d.NOPRE = true;
  subcatchment_balances(m, water);
}

void real_pass(Model& m, RouteBook* book) {
  STOR& s = m.s;
  set_stream_evaporation(m);
  m.d.PREPASS = false;
  // The balances have run since the trial pass set the capacities, so the deficits are worked out
  // again.
  set_channel_capacities(m);
  ROUTEMIDN(m, s.LSTOR, s.SLSTOR, s.PSLSTOR, s.NO3LSTOR, s.NH4LSTOR, book);
  ROUTEGEN(m, s.LSTOR, s.SLSTOR, s.PSLSTOR, s.NO3LSTOR, s.NH4LSTOR, book);
}

void run_day(Model& m, DayBook* book) {
  const std::span<WaterDay> water = book != nullptr ? book->water : std::span<WaterDay>();
  day_head(m, close_year_balances);
  if (wants_trial_pass(m)) {
    trial_pass(m, water);
  } else {
    no_trial_pass(m, water);
  }
  real_pass(m, book != nullptr ? &book->route : nullptr);
  predict_dissolved(m);
  if (m.d.NUTRI) {
    clear_sediment_inflows(m);
    SEDIMENT(m, book != nullptr ? book->sediment : nullptr);
    predict_particulate(m);
  }
  day_close(m);
}

void daily_loop(Model& m) {
  DECLAR& d = m.d;
  const int32_t last = d.JEND;
  // JDAY is model state that advance_date reads, not just a counter; after the loop it stands one
  // past the last day.
  for (d.JDAY = d.JSTART; d.JDAY <= last; ++d.JDAY) run_day(m);
}

}  // namespace brimot
