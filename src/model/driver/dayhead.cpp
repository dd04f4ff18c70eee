#include "model/driver/dayhead.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "io/channels.h"
#include "model/calendar.h"
#include "model/input/finddata.h"
#include "model/input/load.h"
#include "model/state.h"

namespace brimot {
namespace {

constexpr int kRipGrnUnit = 12;
constexpr int kImpUnit = 16;
constexpr int kGrnUnit = 19;
constexpr int kNatUnit = 20;

// One year's record of a greenness archive into `out`, times LIVESUB; a record the archive does
// not hold leaves `out` as it was (the read fills nothing unless it succeeds).
void read_greenness_year(Model& m, int unit, int64_t rec, Array<float>& out) {
  DECLAR& d = m.d;
  if (rec < 1 || rec > INT32_MAX) return;
  std::vector<io::In> items;
  items.reserve(static_cast<std::size_t>(d.NSUB));
  for (int32_t i = 1; i <= d.NSUB; ++i) items.emplace_back(out(i));
  if (m.ch.record(unit).read(static_cast<int32_t>(rec), items) != io::IoStat::Ok) return;
  for (int32_t i = 1; i <= d.NSUB; ++i) out(i) = out(i) * static_cast<float>(d.LIVESUB(i));
}

// NSUB values of one free-format record of a fraction file into `out`, as percentages.
void read_fraction_year(Model& m, int unit, Array<float>& out) {
  std::vector<io::In> items;
  items.reserve(static_cast<std::size_t>(m.d.NSUB));
  for (int32_t i = 1; i <= m.d.NSUB; ++i) items.emplace_back(out(i));
  input_detail::read_values(m, unit, items);
}

}  // namespace

void advance_date(Model& m) {
  DECLAR& d = m.d;
  d.IDAY += 1;
  if (d.IMDAY >= 28) {
    JUL2DATE(d.JDAY, d.IMDAY, d.IMONTH, d.IYEAR);
  } else {
    d.IMDAY += 1;
  }
}

void keep_site_rainfall(Model& m) {
  DECLAR& d = m.d;
  TRANS& t = m.t;
  for (int32_t k = 1; k <= d.NOF; ++k) t.PRECFORFILE(k, d.IDAY) = t.PREC(d.OFSUB(k));
}

bool is_year_change(const Model& m) {
  return m.d.IMONTH * m.d.IMDAY == 1 && m.d.IYEAR != m.d.IYSTART;
}

void read_year_values(Model& m) {
  DECLAR& d = m.d;
  const int64_t rec = int64_t{d.IYEAR} - d.IGRN1 + 2;
  read_greenness_year(m, kGrnUnit, rec, d.GRN0);
  read_greenness_year(m, kRipGrnUnit, rec, d.RIP0);

  read_fraction_year(m, kImpUnit, d.IMPERV);
  for (int32_t i = 1; i <= d.NSUB; ++i)
    d.IMPERV(i) = d.IMPERV(i) / 100.0f * static_cast<float>(d.LIVESUB(i));
  for (int32_t k = 1; k <= d.NLAK; ++k) {
    const int32_t j = d.IDLAK(k);
    if (j < 1 || j > d.NSUB) continue;
    const double share = static_cast<double>(d.LAKAMAX(k)) / d.AREA(j);
    d.IMPERV(j) = static_cast<float>(std::min(static_cast<double>(d.IMPERV(j)) + share, 1.0));
  }

  read_fraction_year(m, kNatUnit, d.FORFRACGRN);
  for (int32_t i = 1; i <= d.NSUB; ++i) d.FORFRACGRN(i) = d.FORFRACGRN(i) / 100.0f;
}

void set_month_greenness(Model& m) {
  DECLAR& d = m.d;
  if (d.IMDAY != 1 && d.JDAY != d.JSTART) return;
  const float seas = d.SEAS(d.IMONTH);
  for (int32_t i = 1; i <= d.NSUB; ++i) {
    d.GRN(i) = d.GRN0(i) * seas;
    d.RIP(i) = d.RIP0(i) * seas;
  }
}

namespace {

// Applications i with DAY(i) = IMDAY and MONTH(i) = IMONTH add AMOUNT(j, i) times the open share
// of subcatchment j to STORE(j). The share 1 - FORFRACGRN - IMPERV is limited at 0: where forest
// and impervious fractions add up above 1 (a lake subcatchment) nothing is applied.
void apply_applications(Model& m, int32_t n, const Array<int32_t>& DAY, const Array<int32_t>& MONTH,
                        const Array2<float>& AMOUNT, Array<double>& STORE) {
  DECLAR& d = m.d;
  for (int32_t i = 1; i <= n; ++i) {
    if (DAY(i) != d.IMDAY || MONTH(i) != d.IMONTH) continue;
    for (int32_t j = 1; j <= d.NSUB; ++j) {
      const float open = std::max(1.0f - d.FORFRACGRN(j) - d.IMPERV(j), 0.0f);
      STORE(j) = STORE(j) + static_cast<double>(AMOUNT(j, i) * open);
    }
  }
}

}  // namespace

void apply_fertiliser(Model& m) {
  DECLAR& d = m.d;
  apply_applications(m, d.NFERP, d.DFERP, d.MFERP, d.PHOSFERT, m.s.PUS);
  apply_applications(m, d.NFERN, d.DFERN, d.MFERN, d.NITRFERT, m.s.NH4U);
}

namespace {

// STORE = STORE + k x UPTAKE, then UPTAKE = 0, for every subcatchment; the rest of the uptake
// goes into no store.
void return_uptake(int32_t nsub, double k, Array<double>& STORE, Array<double>& UPTAKE) {
  for (int32_t i = 1; i <= nsub; ++i) {
    STORE(i) = STORE(i) + k * UPTAKE(i);
    UPTAKE(i) = 0.0;
  }
}

}  // namespace

void yearly_nutrient_transfer(Model& m) {
  DECLAR& d = m.d;
  STOR& s = m.s;
  if (d.IMDAY != d.IDTRANS || d.IMONTH != d.IMTRANS) return;
  if (d.NPSITE > 0) {
    return_uptake(d.NSUB, m.p.kyp, s.PUS, s.PUB);
    return_uptake(d.NSUB, m.p.kyp, s.PAS, s.PAB);
  }
  if (d.NNSITE > 0) {
    return_uptake(d.NSUB, m.p.kyn, s.NUO, s.NUB);
    return_uptake(d.NSUB, m.p.kyn, s.NAO, s.NAB);
  }
}

void potential_evaporation(Model& m) {
  DECLAR& d = m.d;
  const float day = 30.44f * static_cast<float>(d.IMONTH - 1) + static_cast<float>(d.IMDAY);
  const float EVSEAS = 1.0f + d.EVAMP * std::sin(d.OMEGAY * (day + d.EVPHASE));
  // A negative potential evaporation would create water in the stream network.
  for (int32_t i = 1; i <= d.NSUB; ++i) m.t.EP(i) = std::max(d.EPBASE(i) * EVSEAS, 0.0f);
}

void day_head(Model& m, YearClose close_year) {
  DECLAR& d = m.d;
  advance_date(m);
  RAINDIST(m);
  keep_site_rainfall(m);
  if (is_year_change(m)) {
    d.NDY = d.IDAY - d.IFIRST;
    if (close_year != nullptr) close_year(m);
    d.IFIRST = d.IDAY;
    read_year_values(m);
  }
  set_month_greenness(m);
  apply_fertiliser(m);
  yearly_nutrient_transfer(m);
  potential_evaporation(m);
}

}  // namespace brimot
