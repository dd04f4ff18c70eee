#include "model/driver/predict.h"

#include <cstdint>

#include "model/state.h"

namespace brimot {

int32_t outlet_sublink(const Model& m, int32_t sub) {
  const int32_t n = m.d.NEWLINKS(sub);
  return n > 0 ? m.d.MAXLN(sub) - n + 1 : 0;
}

namespace {

// An amount over the area upstream, in double precision, stored in single; 0 without area.
float total_over_area(double amount, float area) {
  return area != 0.0f ? static_cast<float>(amount / static_cast<double>(area)) : 0.0f;
}

// TABLE(k, IDAY) = OUT(J) / TOTAREA(s) for every site k of the list, J the outlet sub-link of s.
void predict_kind(Model& m, int32_t nsites, const Array<int32_t>& SITES, const Array<double>& OUT,
                  Array2<float>& TABLE) {
  const DECLAR& d = m.d;
  for (int32_t k = 1; k <= nsites; ++k) {
    const int32_t s = SITES(k);
    const int32_t J = outlet_sublink(m, s);
    TABLE(k, d.IDAY) = J > 0 ? total_over_area(OUT(J), d.TOTAREA(s)) : 0.0f;
  }
}

}  // namespace

void predict_dissolved(Model& m) {
  const DECLAR& d = m.d;
  const STOR& s = m.s;
  TRANS& t = m.t;
  predict_kind(m, d.NOF, d.OFSUB, s.QOUT, t.QP);
  for (int32_t k = 1; k <= d.NOF; ++k) {
    t.QWPRED(k, d.IDAY) = t.QP(k, d.IDAY);
    const int32_t c = d.IFSUB(k);
    if (c > 0) t.QWOBS(c, d.IDAY) = t.QM(c, d.IDAY);
  }
  predict_kind(m, d.NOS, d.OSSUB, s.SQOUT, t.SQP);
  predict_kind(m, d.NOPS, d.OPSSUB, s.PSQOUT, t.PSQP);
  predict_kind(m, d.NONO, d.ONOSUB, s.NO3QOUT, t.NO3QP);
  predict_kind(m, d.NONH, d.ONHSUB, s.NH4QOUT, t.NH4QP);
}

void clear_sediment_inflows(Model& m) {
  m.s.SEDIN.fill(0.0f);
  m.s.PPIN.fill(0.0f);
  m.s.NPIN.fill(0.0f);
}

void predict_particulate(Model& m) {
  const DECLAR& d = m.d;
  const STOR& s = m.s;
  TRANS& t = m.t;
  for (int32_t k = 1; k <= d.NOD; ++k) {
    const int32_t sub = d.ODSUB(k);
    const float area = d.TOTAREA(sub);
    t.DQP(k, d.IDAY) = area != 0.0f ? s.SEDOUT(sub) / area : 0.0f;
  }
  // Totals: the link's particulate part, widened, plus the dissolved parts at the outlet
  // sub-link, in that order, over the widened area.
  for (int32_t k = 1; k <= d.NOPT; ++k) {
    const int32_t sub = d.OPTSUB(k);
    const int32_t J = outlet_sublink(m, sub);
    const double soluble = J > 0 ? s.PSQOUT(J) : 0.0;
    t.PTQP(k, d.IDAY) =
        total_over_area(static_cast<double>(s.PPOUT(sub)) + soluble, d.TOTAREA(sub));
  }
  for (int32_t k = 1; k <= d.NONT; ++k) {
    const int32_t sub = d.ONTSUB(k);
    const int32_t J = outlet_sublink(m, sub);
    const double no3 = J > 0 ? s.NO3QOUT(J) : 0.0;
    const double nh4 = J > 0 ? s.NH4QOUT(J) : 0.0;
    t.NTQP(k, d.IDAY) =
        total_over_area((static_cast<double>(s.NPOUT(sub)) + no3) + nh4, d.TOTAREA(sub));
  }
}

}  // namespace brimot
