#pragma once
// Fit statistics of the output sites at the end of a run: monthly and calendar-year totals,
// recession ratios, the statistics of one site, the daily series files, the statistics lines
// and rows, and WRITEFLOW, which does all of it for one output kind.
//
// The statistics themselves are pure functions of the predicted and observed tables and the
// run's dates; only the writers touch channels. The end of a run calls
//   write_statistics(m);
// once, after the run summary (it writes the console headings and runs every kind in turn).
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "io/format.h"
#include "model/array.h"
#include "model/state.h"

namespace brimot {

// Marker values of the statistics (single precision, as stored and printed).
inline constexpr float kNoDays = -99.9999f;       // a daily statistic of a site without days
inline constexpr float kNoVariance = -9999.999f;  // an efficiency whose variance is not above 0
inline constexpr float kNoRecession = -9999.99f;  // a recession or balance efficiency not formed
inline constexpr float kNotFormed = -1.0f;        // a recession statistic RECESSION cannot form
inline constexpr float kPresent = -1.0E-4f;       // an observation counts when greater than this
inline constexpr float kMissing = -99.99f;        // missing, or left out as warm-up
inline constexpr float kMonthOutNoVariance = -99.999f;  // MONTHOUT's efficiency without variance

// Totals per calendar month (CUMULATEMONTH) or calendar year (CUMULATEYEAR) of site ISITE.
// Observed site (IFSUB(ISITE) >= 1): only days after the first NWARM with a present observation
// count, for both totals, each total at least 0; nothing is written when NOBSL <= 0. Site without
// observations: predicted totals over every day, observed totals and day positions 0. Periods
// are clipped to the run's days. The outputs hold NMONTHS (NYEARS) elements.
void CUMULATEMONTH(const Model& m, const Array2<float>& QP, const Array2<float>& QM, int32_t NOBSL,
                   Array<float>& OBSM, Array<float>& PREDM, Array<float>& JDM,
                   const Array<int32_t>& IFSUB, int32_t ISITE);
void CUMULATEYEAR(const Model& m, const Array2<float>& QP, const Array2<float>& QM, int32_t NOBSL,
                  Array<float>& OBSY, Array<float>& PREDY, Array<float>& JDY,
                  const Array<int32_t>& IFSUB, int32_t ISITE);

// Results of RECESSION. A statistic that cannot be formed (no ratio, a single predicted ratio,
// a variance of 0 under a kurtosis, no histogram median) is -1.
struct RecessionResult {
  float MEANO = kNotFormed, MEANP = kNotFormed;
  float VARO = kNotFormed, VARP = kNotFormed;
  float KURO = kNotFormed, KURP = kNotFormed;
  float MEDO = kNotFormed, MEDP = kNotFormed;
  int32_t NRECP = 0, NRECO = 0;
};

// Day-to-day ratios of the observed and predicted series (days 1 .. JEND - JSTART + 1 of both
// spans) on the days where the observed series can be compared, and their count, mean,
// variance, kurtosis and histogram median. Reads FITMODE and FITEXP.
void RECESSION(const Model& m, int32_t JSTART, int32_t JEND, std::span<const double> QPRE,
               std::span<const double> QOBS, RecessionResult& r);

// The fit measures of one series, each at its marker until formed.
struct FitStats {
  float OMEAN = kNoDays, OVAR = kNoDays, MAE = kNoDays, RMSE = kNoDays;
  float EFF = kNoVariance, EFFMO = kNoVariance, EFFAN = kNoVariance;
  float EFFMEAN = kNoRecession, EFFMED = kNoRecession, EFFVAR = kNoRecession;
  float EFFKUR = kNoRecession, EFFBAL = kNoRecession, EFFNPT = kNoRecession;
};

// The statistics of one site.
struct SiteStats : FitStats {
  int32_t NOBSL = 0;
};

// Working arrays of one WRITEFLOW call, sized once for the run and reused for every site.
struct FitWork {
  explicit FitWork(const Model& m);
  std::vector<uint8_t> mask;         // NDAY: the day counts
  std::vector<double> QPRED, QOBSV;  // NDAY: masked series for RECESSION
  Array<float> OBSM, PREDM, JDM;     // NMONTHS
  Array<float> OBSY, PREDY, JDY;     // NYEARS
  std::vector<double> terms;         // scratch for the variances
};

// The statistics of site L (row L of QP, observation column N of QM; N = 0: not observed),
// formed as WRITEFLOW forms them; `water` selects the recession statistics (with RECSTAT).
SiteStats site_statistics(const Model& m, FitWork& w, const Array2<float>& QP,
                          const Array2<float>& QM, const Array<int32_t>& IFSUB, int32_t L,
                          bool water);

// The daily series file of site L of a kind on its channel UBASE + step x L (text or record as
// ASCIIOUT says); `line` is reused scratch. Nothing in an optimisation run.
void write_daily_file(Model& m, int32_t UBASE, const Array2<float>& QP, const Array2<float>& QM,
                      const Array<int32_t>& OFSUB, const Array<int32_t>& IFSUB, int32_t L,
                      std::string_view TYPE, std::vector<io::Out>& line);

// The statistics line of site L on the report channel and its row in the annual file of the
// water site at its subcatchment (for water: its own, under two headings). Nothing in an
// optimisation run.
void write_site_statistics(Model& m, int32_t UBASE, const Array<int32_t>& OFSUB,
                           const Array<int32_t>& SXFSUB, std::string_view TYPE, int32_t L,
                           const SiteStats& s);

// Where an optimisation run stores a kind's statistics, by observation column.
struct FitOutputs {
  Array<float>& EFFICIENCY;
  Array<float>& EFFIRECM;
  Array<float>& EFFIRECMD;
  Array<float>& EFFIRECV;
  Array<float>& EFFIRECK;
  Array<float>& EFFIRECWT;
  Array<float>& EFFIRECN;
  Array<float>& EFFIMONTH;
  Array<float>& EFFIANNU;
  Array<int32_t>& NOBS;
};

// For each site of one kind in site order: the daily series file, the statistics, then the
// statistics line and row (simulation run) or the stores at the observation column
// (optimisation run; a site without observation column stores nothing).
void WRITEFLOW(Model& m, int32_t UBASE, const Array2<float>& QP, const Array2<float>& QM,
               const FitOutputs& out, const Array<int32_t>& OFSUB, const Array<int32_t>& IFSUB,
               const Array<int32_t>& SXFSUB, std::string_view TYPE);

// The statistics of every kind in the end-of-run order (water, salt, sediment, total and
// soluble phosphorus, total nitrogen, nitrate, ammonium) with the console headings and the
// separator lines. The salt concentration report, when it exists, follows the salt call.
void write_statistics(Model& m);

// Monthly totals of every site of one kind into CUMMOQP (site, month) and CUMMOQM (column,
// month), and in an optimisation run the monthly efficiency into EFFM (column). A site without
// observation column fills its CUMMOQP row only.
void MONTHOUT(const Model& m, const Array2<float>& QP, const Array2<float>& QM,
              const Array<int32_t>& OFSUB, const Array<int32_t>& IFSUB, Array2<float>& CUMMOQP,
              Array2<float>& CUMMOQM, Array<float>& EFFM);

// Population variance of `values`, in double precision with the mean first: exactly 0 for a
// constant series. None: 0.
double population_variance(std::span<const double> values);

}  // namespace brimot
