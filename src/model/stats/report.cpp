// The statistics line of a site on the report channel and its row in a water site's annual file.
#include <cstdint>
#include <string_view>
#include <vector>

#include "io/channels.h"
#include "model/stats/stats.h"

namespace brimot {
namespace {

// Each format must fit what values() appends: I6 the count, 4F9.4 the daily statistics, 3F8.3 the
// efficiencies. The Rec forms end in 6F8.3 for the recession values.
constexpr std::string_view kLine = "(I3,A7,I6,4F9.4,3F8.3)";
constexpr std::string_view kLineRec = "(I3,A7,I6,4F9.4,3F8.3,6F8.3)";
constexpr std::string_view kRow = "(A5,I6,4F9.4,3F8.3)";
constexpr std::string_view kRowRec = "(A5,I6,4F9.4,3F8.3,TR1,6F8.3)";
constexpr std::string_view kHead1 = "(/,/,'DAILY PREDICTION STATISTICS:')";
constexpr std::string_view kHead2 =
    "(T10,'n  Mean_Obs  Var_Obs     MAE     RMSE     Eff    Month   Ann')";
constexpr std::string_view kHead1Rec =
    "(/,/,'DAILY PREDICTION STATISTICS                              RECESSION FACTOR "
    "STATISTICS')";
constexpr std::string_view kHead2Rec =
    "(T10,'n  Mean_Obs  Var_Obs     MAE     RMSE     Eff   Month   Eff_Mean   Eff_Med.   "
    "Eff_var   Eff_Kur.   Eff_bal.  Eff_npt')";

// The values after the label: the count, the four daily statistics and the efficiencies.
void values(std::vector<io::Out>& out, const SiteStats& s, bool scaled, bool recession) {
  const float f = scaled ? 1000.0f : 1.0f;
  out.emplace_back(s.NOBSL);
  out.emplace_back(s.OMEAN * f);
  // A variance takes the factor squared: an observed mean of 0.002 prints as 2, a variance of
  // 0.000004 as 4. The efficiencies below are ratios and need no factor.
  out.emplace_back(scaled ? s.OVAR * 1.0E6f : s.OVAR);
  out.emplace_back(s.MAE * f);
  out.emplace_back(s.RMSE * f);
  for (float e : {s.EFF, s.EFFMO, s.EFFAN}) out.emplace_back(e);
  if (!recession) return;
  // Same order as the Eff_ columns of kHead2Rec, so the two change together.
  for (float e : {s.EFFMEAN, s.EFFMED, s.EFFVAR, s.EFFKUR, s.EFFBAL, s.EFFNPT}) out.emplace_back(e);
}

}  // namespace

void write_site_statistics(Model& m, int32_t UBASE, const Array<int32_t>& OFSUB,
                           const Array<int32_t>& SXFSUB, std::string_view TYPE, int32_t L,
                           const SiteStats& s) {
  const DECLAR& d = m.d;
  if (d.FITMODE) return;
  const bool rec = d.RECSTAT;
  // Phosphorus and nitrogen are reported in mg/m^2.
  const std::string_view tail = TYPE.size() > 4 ? TYPE.substr(4) : std::string_view();
  // Decided by the text from the fifth character on: tot.P gives P and NO3-N gives N, while salt
  // and seds give nothing and water gives r, so these three stay unscaled.
  const bool scaled = same_text(tail, "P") || same_text(tail, "N");
  const bool water = same_text(TYPE, "water");

  std::vector<io::Out> line{OFSUB(L), water ? TYPE.substr(0, 5) : TYPE};
  values(line, s, scaled, rec);
  std::vector<io::Out> row{TYPE};
  values(row, s, scaled, rec);

  if (water) {
    // Successive sites lie three channels apart: UBASE + 4 for L = 1, UBASE + 7 for L = 2.
    const int32_t annual = UBASE + 3 * L + 1;
    m.ch.write(d.LUOUT, rec ? kLineRec : kLine, line);
    m.ch.write(annual, rec ? kHead1Rec : kHead1, {});
    m.ch.write(annual, rec ? kHead2Rec : kHead2, {});
    m.ch.write(annual, rec ? kRowRec : kRow, row);
    return;
  }
  m.ch.write(d.LUOUT, rec ? kLineRec : kLine, line);
  const int32_t j = SXFSUB(L);
  // The annual channel of water site j, as water runs with UBASE = d.UFLOW. The row lands under
  // the headings only if water was reported first. With j = 0 no row is written.
  if (j > 0) m.ch.write(d.UFLOW + 3 * j + 1, rec ? kRowRec : kRow, row);
}

}  // namespace brimot
