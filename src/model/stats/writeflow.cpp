// WRITEFLOW: daily series files, statistics and their report for the sites of one output kind;
// and the end-of-run sequence of every kind.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "io/channels.h"
#include "model/stats/concentration.h"
#include "model/stats/stats.h"

namespace brimot {

void WRITEFLOW(Model& m, int32_t UBASE, const Array2<float>& QP, const Array2<float>& QM,
               const FitOutputs& out, const Array<int32_t>& OFSUB, const Array<int32_t>& IFSUB,
               const Array<int32_t>& SXFSUB, std::string_view TYPE) {
  const bool water = TYPE.substr(0, 4) == "wate";
  FitWork w(m);
  std::vector<io::Out> line;
  // The max keeps a negative NDAY from turning into a huge unsigned size, which reserve would
  // reject by throwing. 365 days reserve 738 items.
  line.reserve(static_cast<std::size_t>(8 + 2 * std::max(m.d.NDAY, 0)));
  for (int32_t L = 1; L <= OFSUB.size(); ++L) {
    write_daily_file(m, UBASE, QP, QM, OFSUB, IFSUB, L, TYPE, line);
    const SiteStats s = site_statistics(m, w, QP, QM, IFSUB, L, water);
    if (!m.d.FITMODE) {
      write_site_statistics(m, UBASE, OFSUB, SXFSUB, TYPE, L, s);
      continue;
    }
    const int32_t N = IFSUB(L);
    if (N < 1) continue;  // nowhere to store it
    // Stores go by observation column, not by site: if two sites share column N, the one with the
    // higher L overwrites the other.
    out.EFFICIENCY(N) = s.EFF;
    out.NOBS(N) = s.NOBSL;
    out.EFFIRECM(N) = s.EFFMEAN;
    out.EFFIRECMD(N) = s.EFFMED;
    out.EFFIRECV(N) = s.EFFVAR;
    out.EFFIRECK(N) = s.EFFKUR;
    out.EFFIRECWT(N) = s.EFFBAL;
    out.EFFIRECN(N) = s.EFFNPT;
    out.EFFIMONTH(N) = s.EFFMO;
    out.EFFIANNU(N) = s.EFFAN;
  }
}

// Water runs first because the other kinds add their rows below the headings it writes in the
// annual files. The remaining kinds then pass through one table and one loop, so the table order
// is the report order.
void write_statistics(Model& m) {
  DECLAR& d = m.d;
  TRANS& t = m.t;
  const bool fit = d.FITMODE;
  // Summed over all eight kinds, so a simulation run in which every one of these is 0 prints no
  // console heading.
  const int32_t files = d.NQM + d.NSQM + d.NDQM + d.NPTQM + d.NPSQM + d.NNTQM + d.NNO3QM + d.NNH4QM;
  if (!fit && files > 0) {
    constexpr int kConsole = io::kConsoleOut;
    if (d.RECSTAT) {
      m.ch.write(kConsole,
                 "(/,/,'DAILY PREDICTION STATISTICS/CONCENTRATION                    RECESSION "
                 "FACTOR STATISTICS/SPECIES CONC')",
                 {});
      m.ch.write(kConsole,
                 "(/,'Subc          n  Mean_Obs  Var_Obs     MAE     RMSE     Eff   Month    "
                 "Annual   Eff_Mn  Eff_Md  Eff_vr  Eff_Kr. Eff_bl  Eff_np')",
                 {});
    } else {
      m.ch.write(kConsole, "(/,/,'DAILY PREDICTION STATISTICS:')", {});
      m.ch.write(kConsole,
                 "(/,'Subc          n  Mean_Obs  Var_Obs     MAE     RMSE     Eff   Month    "
                 "Annual')",
                 {});
    }
  }

  // Every kind but water hands its recession results to the work arrays.
  auto with = [&t](Array<float>& EFFICIENCY, Array<int32_t>& NOBS, Array<float>& EFFIMONTH,
                   Array<float>& EFFIANNU) {
    // Filled by position in the member order of FitOutputs, where NOBS is last although it is the
    // second parameter here. Nine members share one type, so two swapped arrays would still
    // compile. In an optimisation run each later kind overwrites the columns of these shared
    // arrays that it stores.
    return FitOutputs{EFFICIENCY,   t.EFFIRECMX, t.EFFIRECMDX, t.EFFIRECVX, t.EFFIRECKX,
                      t.EFFIRECWTX, t.EFFIRECNX, EFFIMONTH,    EFFIANNU,    NOBS};
  };

  WRITEFLOW(m, d.UFLOW, t.QP, t.QM,
            FitOutputs{t.EFFICF, t.EFFIRECMF, t.EFFIRECMDF, t.EFFIRECVF, t.EFFIRECKF, t.EFFIRECWTF,
                       t.EFFIRECNF, t.EFFIMONTHF, t.EFFIANNUF, t.NOBSF},
            d.OFSUB, d.IFSUB, d.SXFSUB, "water");

  // Holds references into the model's arrays, not copies, so an entry is valid only while m lives.
  struct Kind {
    int32_t sites, files, base;
    const Array2<float>& QP;
    const Array2<float>& QM;
    FitOutputs out;
    const Array<int32_t>& OSUB;
    const Array<int32_t>& ISUB;
    const Array<int32_t>& XFSUB;
    std::string_view label;
  };
  // The labels also steer the code: an ending of P or N after the fourth character turns on the
  // scaling in write_site_statistics, and "salt" triggers the concentration report in the loop
  // below.
  const Kind kinds[] = {
      {d.NOS, d.NSQM, d.USALT, t.SQP, t.SQM, with(t.EFFICS, t.NOBSS, t.EFFIMONTHS, t.EFFIANNUS),
       d.OSSUB, d.ISSUB, d.SXFSUB, "salt"},
      {d.NOD, d.NDQM, d.USEDS, t.DQP, t.DQM, with(t.EFFICD, t.NOBSD, t.EFFIMONTHX, t.EFFIANNUX),
       d.ODSUB, d.IDSUB, d.DXFSUB, "seds"},
      {d.NOPT, d.NPTQM, d.UPHOT, t.PTQP, t.PTQM,
       with(t.EFFICPT, t.NOBSPT, t.EFFIMONTHX, t.EFFIANNUX), d.OPTSUB, d.IPTSUB, d.PTXFSUB,
       "tot.P"},
      {d.NOPS, d.NPSQM, d.UPHOS, t.PSQP, t.PSQM,
       with(t.EFFICPS, t.NOBSPS, t.EFFIMONTHX, t.EFFIANNUX), d.OPSSUB, d.IPSSUB, d.PSXFSUB,
       "sol.P"},
      {d.NONT, d.NNTQM, d.UNITT, t.NTQP, t.NTQM,
       with(t.EFFICNT, t.NOBSNT, t.EFFIMONTHX, t.EFFIANNUX), d.ONTSUB, d.INTSUB, d.NTXFSUB,
       "tot.N"},
      {d.NONO, d.NNO3QM, d.UNITO, t.NO3QP, t.NO3QM,
       with(t.EFFICNO, t.NOBSNO, t.EFFIMONTHX, t.EFFIANNUX), d.ONOSUB, d.INOSUB, d.NOXFSUB,
       "NO3-N"},
      {d.NONH, d.NNH4QM, d.UNITH, t.NH4QP, t.NH4QM,
       with(t.EFFICNH, t.NOBSNH, t.EFFIMONTHX, t.EFFIANNUX), d.ONHSUB, d.INHSUB, d.NHXFSUB,
       "NH4-N"},
  };
  for (const Kind& k : kinds) {
    // A kind without sites leaves no trace, not even a separator; for salt this drops the
    // concentration report too.
    if (k.sites < 1) continue;
    if (k.files > 0 && !fit) m.ch.write(io::kConsoleOut, "('===')", {});
    WRITEFLOW(m, k.base, k.QP, k.QM, k.out, k.OSUB, k.ISUB, k.XFSUB, k.label);
    // Called in both run modes, straight after the salt sites and before the next kind's
    // separator.
    if (k.label == "salt") write_concentration_statistics(m);
  }
}

}  // namespace brimot
