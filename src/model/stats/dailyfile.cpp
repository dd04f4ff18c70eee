// The daily series file of one output site, as text lines or one direct-access record.
#include <cstdint>
#include <string_view>
#include <vector>

#include "io/channels.h"
#include "model/stats/stats.h"

namespace brimot {
namespace {

constexpr std::string_view kUnobservedLine = "(I5,I7,40(F28.6))";
constexpr std::string_view kObservedLine = "(I5,I7,41(F23.5))";

// A value per day as a flow: depth (or load) / 1000 x (1.0E6 x area / 86400).
float as_flow(float v, float area) { return v / 1000.0f * ((1.0E6f * area) / 86400.0f); }

// The water-site row whose rainfall and balance values the site's file shows: a water site's
// own row, for any other kind the first water site at the same subcatchment; 0 when none.
int32_t diagnostic_row(const Model& m, const Array<int32_t>& OFSUB, int32_t L, bool water) {
  if (water) return L <= m.t.PRECFORFILE.size1() ? L : 0;
  const auto rows = site_rows(m, OFSUB(L));
  return rows.empty() ? 0 : rows.front();
}

}  // namespace

void write_daily_file(Model& m, int32_t UBASE, const Array2<float>& QP, const Array2<float>& QM,
                      const Array<int32_t>& OFSUB, const Array<int32_t>& IFSUB, int32_t L,
                      std::string_view TYPE, std::vector<io::Out>& line) {
  const DECLAR& d = m.d;
  const TRANS& t = m.t;
  if (d.FITMODE) return;
  const bool water = same_text(TYPE, "water");
  const int32_t step = water || same_text(TYPE, "salt") ? 3 : 2;
  const int32_t unit = UBASE + step * L;
  const int32_t N = IFSUB(L);
  const int32_t nday = d.JEND - d.JSTART + 1;

  if (!d.ASCIIOUT) {
    line.clear();
    if (N == 0) {
      for (int32_t w : {0, 0, d.JSTART, d.JEND}) line.emplace_back(w);
      for (int32_t day = 1; day <= nday; ++day) line.emplace_back(QP(L, day));
    } else {
      for (int32_t w : {0, 0, 0, 0, d.JSTART, 0, d.JEND, 0}) line.emplace_back(w);
      for (int32_t day = 1; day <= nday; ++day) {
        line.emplace_back(QM(N, day));
        line.emplace_back(QP(L, day));
      }
    }
    m.ch.write_rec(unit, 1, line);
    return;
  }

  const Array2<float>* diagnostics[] = {
      &t.RECHFORFILE,  &t.EVAPBFORFILE,  &t.PG_FORFILE,  &t.PC_FORFILE,  &t.QIE_FORFILE,
      &t.QSE_FORFILE,  &t.RELD_FORFILE,  &t.R2_FORFILE,  &t.R1_FORFILE,  &t.QB_FORFILE,
      &t.QA_FORFILE,   &t.RUNA_FORFILE,  &t.QT_FORFILE,  &t.DWT_FORFILE, &t.DWP_FORFILE,
      &t.EF_FORFILE,   &t.EA_FORFILE,    &t.ED_FORFILE,  &t.EB_FORFILE,  &t.ET_FORFILE,
      &t.PHIC_FORFILE, &t.PHISS_FORFILE, &t.FSS_FORFILE, &t.SQ_FORFILE};
  const int32_t row = diagnostic_row(m, OFSUB, L, water);
  // A subcatchment without a water site has no record of its rainfall and balance terms.
  auto kept = [&](const Array2<float>& a, int32_t day) { return row > 0 ? a(row, day) : kMissing; };
  const float area = d.TOTAREA(OFSUB(L));
  for (int32_t day = 1; day <= nday; ++day) {
    line.clear();
    line.emplace_back(day);
    line.emplace_back(d.JSTART + day - 1);
    line.emplace_back(kept(t.PRECFORFILE, day));
    line.emplace_back(QP(L, day));
    line.emplace_back(as_flow(QP(L, day), area));
    if (N != 0) {
      line.emplace_back(QM(N, day));
      line.emplace_back(as_flow(QM(N, day), area));
    }
    for (const Array2<float>* a : diagnostics) line.emplace_back(kept(*a, day));
    m.ch.write(unit, N == 0 ? kUnobservedLine : kObservedLine, line);
  }
}

}  // namespace brimot
