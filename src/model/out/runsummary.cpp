// The run summary.
#include "model/out/runsummary.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "io/channels.h"
#include "io/types.h"
#include "model/out/balances.h"
#include "model/state.h"

namespace brimot {
namespace {

constexpr int32_t kConsole = io::kConsoleOut;

constexpr std::string_view kHeader1 = "Subc   n     Obs.   Pred.  Error  %Error  Evap.   Rain";
constexpr std::string_view kHeader2 = "    del-A   del-D   del-B   del-F    n   S_Obs. S_Pred. ";

// Kinds other than water in the order of the summary's blocks, as indices into other_kinds(),
// with their titles (salt has none).
struct Block {
  int index;
  const char* title;
};
// The blocks are written in this order, which is not that of other_kinds(): index 4 stands before
// 3, so soluble phosphorus follows total phosphorus. A change to the order in other_kinds() needs
// these indices changed too.
constexpr std::array<Block, 7> kBlocks = {{
    {0, nullptr},
    {1, "('Sediment load  (g/m^2):')"},
    {2, "('Total phosphorus load  (mg/m^2):')"},
    {4, "('Soluble phosphorus load  (mg/m^2):')"},
    {3, "('Total nitrogen load  (mg/m^2):')"},
    {5, "('Nitrate-nitrogen load  (mg/m^2):')"},
    {6, "('Ammonium-nitrogen load  (mg/m^2):')"},
}};

void write_heading(Model& m, int32_t NQ) {
  // With NQ = 0 the cut at 34 characters ends just after del-F; with NQ = 1 it is 22 + 34 = 56,
  // the full length of kHeader2, and takes in n, S_Obs. and S_Pred.
  const std::string_view second = kHeader2.substr(0, static_cast<std::size_t>(22 * NQ + 34));
  m.ch.write(m.d.LUOUT, "(A,A)", {rtrim(kHeader1), rtrim(second)});
}

void write_summaries_title(Model& m) {
  m.ch.write(m.d.LUOUT, "(/,/,'SUBCATCHMENT SUMMARIES:')", {});
}

}  // namespace

bool summary_wanted(const Model& m) {
  const DECLAR& d = m.d;
  const std::array<OtherKind, 7> kinds = other_kinds(m);
  int32_t most = d.NOF;
  int32_t others = 0;
  for (const OtherKind& k : kinds) {
    most = std::max(most, k.count);
    others += k.count;
  }
  if (most > 1 || others > 1) return true;
  for (const OtherKind& k : kinds) {
    // Each count is at most 1 here, so a sum of 2 means one water site and one site of this kind.
    if (d.NOF + k.count != 2) continue;
    int32_t at_water = 0;
    for (int32_t i = 1; i <= d.NOF; ++i) at_water += (*k.from_water)(i);
    if (at_water == 0) return true;
  }
  return false;
}

void SUMMARIZE(Model& m, float TOTAREA0, float ASUM0, float DSUM0, float BSUM0, float FSUM0) {
  DECLAR& d = m.d;
  const STOR& s = m.s;
  const TRANS& t = m.t;
  const bool fit = d.FITMODE;
  const bool SUBFLAG = summary_wanted(m);
  const std::array<OtherKind, 7> kinds = other_kinds(m);
  int32_t others = 0;
  for (const OtherKind& k : kinds) others += k.count;
  // A switch and not a count: 1 as soon as a kind other than water has a site, which adds three
  // columns to the heading.
  const int32_t NQ = std::min(1, others);

  // The catchment's evaporation and rainfall of the run; none over an area of 0.
  double et = 0.0;
  // Depths are weighted by area, then divided by the catchment area: 400 over an area of 10 and
  // 600 over 30 give (4000 + 18000) / 40 = 550.
  double rain = 0.0;
  for (int32_t k = 1; k <= d.NSUB; ++k) {
    et += static_cast<double>(t.CUMET(k)) * d.AREA(k);
    rain += static_cast<double>(t.CUMRAIN(k)) * d.AREA(k);
  }
  const double area = TOTAREA0;
  BalanceValues catchment;
  catchment.EVAP = area != 0.0 ? static_cast<float>(et / area) : 0.0f;
  catchment.RAIN = area != 0.0 ? static_cast<float>(rain / area) : 0.0f;
  catchment.AEND = ASUM0;
  catchment.DEND = DSUM0;
  catchment.BEND = BSUM0;
  catchment.FEND = FSUM0;
  catchment.ASTART = s.AMEAN0;
  catchment.DSTART = s.DMEAN0;
  catchment.BSTART = s.BMEAN0;
  catchment.FSTART = s.FMEAN0;

  // A subcatchment's run totals and end-of-run stores, measured from the start values given.
  auto site_values = [&](int32_t sc, BalanceValues& v) {
    v.EVAP = t.CUMET(sc);
    v.RAIN = t.CUMRAIN(sc);
    set_end_stores(s, sc, v);
  };

  // A fitting run needs water site 1 for the catchment line alone and writes no site lines.
  const int32_t water_sites = fit ? std::min(d.NOF, 1) : d.NOF;
  for (int32_t i = 1; i <= water_sites; ++i) {
    BalanceValues v;
    CUMULATE(t.QP, i, t.QM, d.IFSUB, i, 1, d.NDAY, v.N, v.OBS, v.PRED);
    const int32_t K = other_quantity(m, i, 1, d.NDAY, v);
    if (i == 1) {
      // Formed before site_values puts the site's own evaporation, rainfall and end stores into v.
      const BalanceValues c = with_site_totals(catchment, v);
      ANNWRITE(m, 0, K, d.LUOUT, 0, c, 0.0f, SUBFLAG);
      if (SUBFLAG && !fit) {
        write_summaries_title(m);
        write_heading(m, NQ);
        m.ch.write(d.LUOUT, "('Water  (mm):')", {});
      }
    }
    if (fit) continue;
    const int32_t sc = d.OFSUB(i);
    site_values(sc, v);
    // The start stores are indexed by water site i, the sums and end stores by subcatchment sc.
    // INITLASTS fills A0 .. D0 only outside a fitting run, which has left the loop body by now.
    v.ASTART = s.A0(i);
    v.DSTART = s.D0(i);
    v.BSTART = s.B0(i);
    v.FSTART = s.F0(i);
    ANNWRITE(m, sc, K, d.UFLOW + 1 + 3 * i, 0, v, 0.0f, SUBFLAG);
  }

  bool earlier = d.NOF > 0;  // an earlier block had sites
  for (const Block& b : kBlocks) {
    const OtherKind& k = kinds[static_cast<std::size_t>(b.index)];
    for (int32_t i = 1; i <= k.count; ++i) {
      BalanceValues v;
      kind_totals(k, i, 1, d.NDAY, v);
      if (i == 1) {
        // The first kind with sites writes the catchment line if water has none: with salt and
        // nitrate sites only, the salt block writes it and the nitrate block finds earlier set.
        if (!earlier) {
          const BalanceValues c = with_site_totals(catchment, v);
          ANNWRITE(m, 0, 1, kConsole, 0, c, 0.0f, SUBFLAG);
          if (!fit && SUBFLAG) {
            write_summaries_title(m);
            // The salt lines stand under the summaries' title alone.
            if (b.title) write_heading(m, NQ);
          }
        }
        if (!fit && b.title) m.ch.write(d.LUOUT, b.title, {});
      }
      if (fit) break;
      const int32_t sc = (*k.sites)(i);
      site_values(sc, v);
      // Only water sites have an annual file, so -1 stands where they pass its channel.
      ANNWRITE(m, sc, i, -1, 0, v, 0.0f, SUBFLAG);
    }
    if (k.count > 0) earlier = true;
  }
}

}  // namespace brimot
