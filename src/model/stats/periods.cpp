// Monthly and calendar-year totals of one site (CUMULATEMONTH, CUMULATEYEAR).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/calendar.h"
#include "model/stats/stats.h"

namespace brimot {
namespace {

// Common-year month lengths; the day positions of the months are formed from them.
constexpr int32_t MONTH[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Last run day of each period: the day before day number first_after(p), clipped to the run; the
// last period ends on run day NDAY.
template <class FirstAfter>
void period_ends(const Model& m, int32_t periods, FirstAfter first_after, int32_t* E) {
  const int32_t nday = m.d.JEND - m.d.JSTART + 1;
  for (int32_t p = 1; p <= periods; ++p) E[p - 1] = std::min(first_after(p) - m.d.JSTART, nday);
  if (periods > 0) E[periods - 1] = nday;
}

// Totals of the periods ending at E into OBS and PRED (the caller's arrays, 1-based).
void totals(const Model& m, const Array2<float>& QP, const Array2<float>& QM, int32_t NOBSL,
            Array<float>& OBS, Array<float>& PRED, Array<float>& JD, const Array<int32_t>& IFSUB,
            int32_t ISITE, int32_t periods, const int32_t* E) {
  const int32_t N = IFSUB(ISITE);
  if (N < 1) {
    int32_t d = 1;
    for (int32_t p = 1; p <= periods; ++p) {
      float pred = 0.0f;
      for (; d <= E[p - 1]; ++d) pred += QP(ISITE, d);
      PRED(p) = pred;
      OBS(p) = 0.0f;
      JD(p) = 0.0f;
    }
    return;
  }
  if (NOBSL <= 0) return;
  const int32_t nwarm = m.d.NWARM;
  int32_t d = 1;
  for (int32_t p = 1; p <= periods; ++p) {
    float obs = 0.0f, pred = 0.0f;
    for (; d <= E[p - 1]; ++d) {
      const float q = d <= nwarm ? -99.999f : QM(N, d);
      if (q > kPresent) {
        obs += q;
        pred += QP(ISITE, d);
      }
    }
    OBS(p) = std::max(obs, 0.0f);
    PRED(p) = std::max(pred, 0.0f);
  }
}

// Totals of the `periods` periods, period p ending the day before day number first_after(p)
// (clipped to the run), into the caller's arrays. True when the site's day positions are to be
// formed (an observed site with counted days); E receives the last run day of each period.
template <class FirstAfter>
bool period_totals(const Model& m, const Array2<float>& QP, const Array2<float>& QM, int32_t NOBSL,
                   Array<float>& OBS, Array<float>& PRED, Array<float>& JD,
                   const Array<int32_t>& IFSUB, int32_t ISITE, int32_t periods,
                   FirstAfter first_after, std::vector<int32_t>& E) {
  E.assign(static_cast<std::size_t>(std::max(periods, 1)), 0);
  period_ends(m, periods, first_after, E.data());
  totals(m, QP, QM, NOBSL, OBS, PRED, JD, IFSUB, ISITE, periods, E.data());
  return IFSUB(ISITE) >= 1 && NOBSL > 0;
}

}  // namespace

void CUMULATEMONTH(const Model& m, const Array2<float>& QP, const Array2<float>& QM, int32_t NOBSL,
                   Array<float>& OBSM, Array<float>& PREDM, Array<float>& JDM,
                   const Array<int32_t>& IFSUB, int32_t ISITE) {
  const int32_t n = m.d.NMONTHS;
  int32_t D0 = 0, M0 = 0, Y0 = 0;
  JUL2DATE(m.d.JSTART, D0, M0, Y0);
  const auto first_after = [&](int32_t p) {
    const int32_t next = M0 - 1 + p;  // months after January of Y0
    int32_t j = 0;
    DATE2JUL(1, next % 12 + 1, Y0 + next / 12, j);
    return j;
  };
  std::vector<int32_t> E;
  if (!period_totals(m, QP, QM, NOBSL, OBSM, PREDM, JDM, IFSUB, ISITE, n, first_after, E)) return;
  // Day positions: the start, then common-year month lengths, the end last.
  JDM(1) = static_cast<float>(m.d.JSTART);
  for (int32_t p = 2; p <= n - 1; ++p) {
    const int32_t c = (M0 - 1 + p - 2) % 12;  // calendar month of month p - 1, 0-based
    JDM(p) = JDM(p - 1) + static_cast<float>(MONTH[c]);
  }
  JDM(n) = static_cast<float>(m.d.JEND);
}

void CUMULATEYEAR(const Model& m, const Array2<float>& QP, const Array2<float>& QM, int32_t NOBSL,
                  Array<float>& OBSY, Array<float>& PREDY, Array<float>& JDY,
                  const Array<int32_t>& IFSUB, int32_t ISITE) {
  int32_t D0 = 0, M0 = 0, Y0 = 0;
  JUL2DATE(m.d.JSTART, D0, M0, Y0);
  const auto first_after = [&](int32_t k) {
    int32_t j = 0;
    DATE2JUL(1, 1, Y0 + k, j);
    return j;
  };
  std::vector<int32_t> E;
  const int32_t n = m.d.NYEARS;
  if (!period_totals(m, QP, QM, NOBSL, OBSY, PREDY, JDY, IFSUB, ISITE, n, first_after, E)) return;
  // Day positions: the run days through the end of each year.
  for (int32_t k = 1; k <= n; ++k) JDY(k) = static_cast<float>(E[static_cast<std::size_t>(k - 1)]);
}

}  // namespace brimot
