// The whole daily loop over the example catchment (examples/run.sh lays out its run tree with
// the data tools): every quantity simulated, ten years with a lake, channel losses and stream
// evaporation. Every day: no value that is not a finite number, the stores within their bounds,
// and the water of the whole catchment balanced, term by term.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "io/program_end.h"
#include "model/driver/dayclose.h"
#include "model/driver/dayhead.h"
#include "model/driver/end.h"
#include "model/driver/loop.h"
#include "model/driver/predict.h"
#include "model/driver/prepare.h"
#include "model/input/finddata.h"
#include "model/setup/setup.h"
#include "model/state.h"
#include "support/console.h"
#include "support/files.h"
#include "support/program.h"

namespace brimot::testing {
namespace {

namespace fs = std::filesystem;
using test_support::shell_quoted;

// The example's run tree, made once for every test of this file.
const fs::path& example_tree() {
  static test_support::TempDir dir("brimot-daily-");
  static const fs::path run = [] {
    const fs::path r = dir.path() / "run";
    const fs::path bin = test_support::built_program("brimot").parent_path();
    const std::string cmd = "BRIMOT_BIN=" + shell_quoted(bin.string()) + " bash " +
                            shell_quoted(std::string(BRIMOT_SOURCE_DIR) + "/examples/run.sh") +
                            " " + shell_quoted(r.string()) + " > " +
                            shell_quoted((dir.path() / "run.txt").string()) + " 2>&1";
    const int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << test_support::read_file(dir.path() / "run.txt");
    return r;
  }();
  return run;
}

// The model prepared on the example, as the program prepares it (one argument: a simulation
// run; "x", "xNAME", "x", "xREPORT": an unattended optimisation run).
class ExampleRun {
 public:
  explicit ExampleRun(bool fit) : cd_(example_tree() / "work"), m(console_.console) {
    m.cl = fit ? CommandLine({"brimot", "x", "xhollowcreek", "x", "xreport.txt"})
               : CommandLine({"brimot", "hollowcreek"});
    read_command_line(m);
    setup_loop(m, FINDDATA);
    prepare_run(m);
  }
  std::string output() const { return console_.output(); }

 private:
  test_support::ChangeDir cd_;
  test_support::StringConsole console_;

 public:
  Model m;
};

bool finite_all(const Array<double>& a) {
  for (double v : a)
    if (!std::isfinite(v)) return false;
  return true;
}
bool finite_all(const Array<float>& a) {
  for (float v : a)
    if (!std::isfinite(v)) return false;
  return true;
}

// Water held by the catchment: the live subcatchments' stores, the carry-over in the sub-links
// and the lakes, as volumes.
struct Held {
  double stores = 0.0, channels = 0.0, lakes = 0.0;
};
Held water_held(const Model& m) {
  Held h;
  for (int32_t i = 1; i <= m.d.NSUB; ++i) {
    if (m.d.LIVESUB(i) <= 0) continue;
    h.stores += (m.s.A(i) + m.s.D(i) + m.s.F(i) + m.s.B(i)) * m.d.AREA(i);
  }
  for (double q : m.s.QIN) h.channels += q;
  for (double l : m.s.LSTOR) h.lakes += l;
  return h;
}

TEST(WholeRun, EveryDayFiniteWithinBoundsAndTheCatchmentWaterBalanced) {
  ExampleRun run(false);
  Model& m = run.m;
  DECLAR& d = m.d;
  const STOR& s = m.s;
  const TRANS& t = m.t;
  // Every quantity, a lake, the trial pass with stream evaporation and channel losses.
  ASSERT_GT(d.NOF, 0);
  ASSERT_GT(d.NOS, 0);
  ASSERT_GT(d.NOD, 0);
  ASSERT_GT(d.NPSITE, 0);
  ASSERT_GT(d.NNSITE, 0);
  ASSERT_GT(d.NLAK, 0);
  ASSERT_GT(d.NYEARS, 2);
  ASSERT_NE(m.p.Omega, 0.0);
  ASSERT_GT(d.ACAPF, 0.0f);

  // The balance lines measure store changes from the stores the first day starts from (the
  // fixed start values included): each water site's own, and the catchment's live means.
  for (int32_t k = 1; k <= d.NOF; ++k) {
    const int32_t j = d.OFSUB(k);
    EXPECT_EQ(s.A0(k), static_cast<float>(s.A(j))) << k;
    EXPECT_EQ(s.D0(k), static_cast<float>(s.D(j))) << k;
    EXPECT_EQ(s.B0(k), static_cast<float>(s.B(j))) << k;
    EXPECT_EQ(s.F0(k), static_cast<float>(s.F(j))) << k;
    EXPECT_EQ(s.BLAST(k), s.B0(k)) << k;
  }
  {
    const Held start = water_held(m);
    const double mean = start.stores / d.TOTAREA(0);
    const double held = static_cast<double>(s.ALAST(0)) + s.DLAST(0) + s.BLAST(0) + s.FLAST(0);
    EXPECT_NEAR(held, mean, 1e-6 * mean);
  }

  std::vector<WaterDay> water(static_cast<std::size_t>(d.NSUB));
  SedimentLedger sediment;
  sediment.create(d.NSUB);
  double worst = 0.0, afill_total = 0.0, stream_evap = 0.0, lake_evap = 0.0;
  int32_t days = 0;
  const int32_t last = d.JEND;
  for (d.JDAY = d.JSTART; d.JDAY <= last; ++d.JDAY) {
    const Held before = water_held(m);
    DayBook book{water, {}, &sediment};
    run_day(m, &book);
    ++days;
    ASSERT_EQ(d.IDAY, days);
    const Held after = water_held(m);

    // Rain in = interception + evaporation + pumping + spills - boundary inflow, over the live
    // subcatchments; outflow at the outlets; the network's evaporation and remainder.
    double rain = 0.0, lost = 0.0;
    for (int32_t i = 1; i <= d.NSUB; ++i) {
      if (d.LIVESUB(i) <= 0) continue;
      const WaterDay& w = water[static_cast<std::size_t>(i - 1)];
      const double area = d.AREA(i);
      rain += t.PREC(i) * area;
      const double spills = w.spill_F_start + w.spill_D + w.spill_A + w.spill_B + w.spill_F;
      lost += (static_cast<double>(t.PREC(i) - w.PG) + t.ET(i) + w.QPUMP - w.QBC + spills) * area;
      afill_total += t.AFILL(i);
    }
    double outflow = 0.0;
    for (int32_t l = 1; l <= d.NSUBLK; ++l)
      if (d.SUBLKNEXT(l) == 0) outflow += s.QOUT(l);
    const double network = book.route.stream_evap + book.route.lake_evap + book.route.remainder -
                           book.route.water_rounding;
    stream_evap += book.route.stream_evap;
    lake_evap += book.route.lake_evap;
    const double change = (after.stores - before.stores) + (after.channels - before.channels) +
                          (after.lakes - before.lakes);
    const double residual = rain - (lost + outflow + network + change);
    // Relative to the day's rain, or on a dry day to the water it moved (float terms times areas
    // round at about 1e-10 of what they carry).
    const double scale = std::max({rain, lost + outflow + std::abs(change), 1.0});
    worst = std::max(worst, std::abs(residual) / scale);
    ASSERT_LE(std::abs(residual), 1e-6 * scale)
        << "day " << d.JDAY << ": rain " << rain << ", lost " << lost << ", outflow " << outflow
        << ", network " << network << ", change " << change;

    // Bounds and finite values.
    for (int32_t i = 1; i <= d.NSUB; ++i) {
      if (d.LIVESUB(i) <= 0) continue;
      const WaterDay& w = water[static_cast<std::size_t>(i - 1)];
      ASSERT_GE(s.D(i), 0.0) << i;
      ASSERT_LE(s.D(i), d.DMAXV(i)) << i;
      ASSERT_GE(s.A(i), 0.0) << i;
      ASSERT_LE(s.A(i), std::max(d.AMAXV(i), d.AMINV(i))) << i;
      ASSERT_GE(s.F(i), 0.0) << i;
      ASSERT_GE(s.B(i), 0.0) << i;
      if (i <= 3) {
        ASSERT_EQ(s.A(i), 0.0);
        ASSERT_EQ(s.F(i), 0.0);
        // A valley subcatchment generates water only.
        ASSERT_EQ(t.SQGEN(i) + t.PSQGEN(i) + t.NO3QGEN(i) + t.NH4QGEN(i), 0.0);
      } else {
        ASSERT_LE(s.F(i), w.FCAP + 1e-9) << i;
        ASSERT_GE(s.DWT(i), 0.0) << i;
        ASSERT_LE(s.DWT(i), d.DWTMAXV(i)) << i;
      }
    }
    for (const Array<double>* a :
         {&s.SA,     &s.SB,    &s.SF,     &s.SD,      &s.SP,       &s.PUS,     &s.PAS,
          &s.PUB,    &s.PAB,   &s.NO3U,   &s.NH4U,    &s.NO3A,     &s.NH4A,    &s.NUO,
          &s.NAO,    &s.NUB,   &s.NAB,    &s.QIN,     &s.SQIN,     &s.PSQIN,   &s.NO3QIN,
          &s.NH4QIN, &s.LSTOR, &s.SLSTOR, &s.PSLSTOR, &s.NO3LSTOR, &s.NH4LSTOR}) {
      ASSERT_TRUE(finite_all(*a));
      for (double v : *a) ASSERT_GE(v, 0.0) << "day " << d.JDAY;
    }
    for (const Array<float>* a : {&s.SEDSTOR, &s.PCHSTOR, &s.NCHSTOR}) {
      ASSERT_TRUE(finite_all(*a));
      for (float v : *a) ASSERT_GE(v, 0.0f) << "day " << d.JDAY;
    }
    for (const Array<double>* a :
         {&s.A, &s.D, &s.F, &s.B, &s.DWT, &s.QOUT, &s.SQOUT, &s.PSQOUT, &s.NO3QOUT, &s.NH4QOUT,
          &s.QAVE, &t.QGEN, &t.SQGEN, &t.PSQGEN, &t.NO3QGEN, &t.NH4QGEN})
      ASSERT_TRUE(finite_all(*a));
    for (const Array<float>* a :
         {&t.PREC, &t.EP, &t.ET, &t.QIE, &t.ACAP, &t.AFILL, &t.ANNPREC, &t.ANNET, &t.ASUM, &t.BSUM,
          &t.DSUM, &t.FSUM, &s.STREVAP, &s.SEDOUT, &s.PPOUT, &s.NPOUT, &s.BADD})
      ASSERT_TRUE(finite_all(*a));
    // The day's predictions at every site of every kind; totals at least their dissolved parts.
    for (const Array2<float>* p :
         {&t.QP, &t.SQP, &t.DQP, &t.PSQP, &t.PTQP, &t.NO3QP, &t.NH4QP, &t.NTQP}) {
      for (int32_t k = 1; k <= p->size1(); ++k) {
        ASSERT_TRUE(std::isfinite((*p)(k, d.IDAY)));
        ASSERT_GE((*p)(k, d.IDAY), 0.0f);
      }
    }
  }
  EXPECT_EQ(days, d.NDAY);
  // The daily records of the water sites, every day of the run.
  for (const Array2<float>* table :
       {&t.PRECFORFILE, &t.RECHFORFILE,  &t.EVAPBFORFILE,  &t.PG_FORFILE,  &t.PC_FORFILE,
        &t.QIE_FORFILE, &t.QSE_FORFILE,  &t.RELD_FORFILE,  &t.R2_FORFILE,  &t.R1_FORFILE,
        &t.QB_FORFILE,  &t.QA_FORFILE,   &t.RUNA_FORFILE,  &t.QT_FORFILE,  &t.DWT_FORFILE,
        &t.DWP_FORFILE, &t.EF_FORFILE,   &t.EA_FORFILE,    &t.ED_FORFILE,  &t.EB_FORFILE,
        &t.ET_FORFILE,  &t.PHIC_FORFILE, &t.PHISS_FORFILE, &t.FSS_FORFILE, &t.SQ_FORFILE,
        &t.CG_FORFILE,  &t.SD_FORFILE,   &t.SA_FORFILE,    &t.SB_FORFILE,  &t.SF_FORFILE,
        &t.SP_FORFILE,  &t.CD_FORFILE,   &t.CA_FORFILE,    &t.CF_FORFILE,  &t.CB_FORFILE,
        &t.CX_FORFILE,  &t.QWPRED}) {
    ASSERT_EQ(table->size2(), d.NDAY);
    for (float v : *table) ASSERT_TRUE(std::isfinite(v));
  }
  // The run moved water through every term of the ledger.
  EXPECT_GT(afill_total, 0.0);
  EXPECT_GT(stream_evap, 0.0);
  EXPECT_GT(lake_evap, 0.0);
  std::printf("worst daily water residual: %.3g of the day's rain\n", worst);

  // The end of the run closes the files: one store record a day for every site of every kind.
  EXPECT_EQ(end_run(m), 0);
  m.ch.flush_all();  // the lake files stay open until the program ends
  const fs::path cat = example_tree() / "catchments" / "hollowcreek";
  int32_t store_files = 0;
  for (const auto& e : fs::directory_iterator(cat)) {
    const std::string name = e.path().filename().string();
    if (name.find("_store.") == std::string::npos && e.path().extension() != ".lak") continue;
    ++store_files;
    const auto lines = test_support::split_lines(test_support::read_file(e.path()));
    EXPECT_EQ(static_cast<int32_t>(lines.size()), d.NDAY) << name;
  }
  EXPECT_EQ(store_files,
            d.NOF + d.NOS + d.NOD + d.NOPS + d.NOPT + d.NONO + d.NONH + d.NONT + d.NOL);
}

}  // namespace
}  // namespace brimot::testing

namespace brimot::testing {
namespace {

// One day as the loop runs it up to the predictions, with the trial pass forced on or off; the
// sediment step is left out (it changes no water).
void water_day(Model& m, bool trial) {
  day_head(m, close_year_balances);
  if (trial) {
    trial_pass(m);
  } else {
    no_trial_pass(m);
  }
  real_pass(m);
  predict_dissolved(m);
  day_close(m);
}

TEST(TrialPass, LeavesTheRealLakeStoresAsThePreviousDayLeftThem) {
  ExampleRun run(true);
  Model& m = run.m;
  DECLAR& d = m.d;
  STOR& s = m.s;
  ASSERT_TRUE(wants_trial_pass(m));
  int32_t copies_moved = 0;
  for (d.JDAY = d.JSTART; d.JDAY <= d.JSTART + 400; ++d.JDAY) {
    day_head(m, close_year_balances);
    const std::vector<double> lakes(s.LSTOR.begin(), s.LSTOR.end());
    const std::vector<double> salt(s.SLSTOR.begin(), s.SLSTOR.end());
    trial_pass(m);
    ASSERT_TRUE(d.PREPASS);
    ASSERT_FALSE(d.NOPRE);
    for (int32_t k = 1; k <= d.NLAK; ++k) {
      ASSERT_EQ(s.LSTOR(k), lakes[static_cast<std::size_t>(k - 1)]);
      ASSERT_EQ(s.SLSTOR(k), salt[static_cast<std::size_t>(k - 1)]);
      if (s.OLDLSTOR(k) != s.LSTOR(k)) ++copies_moved;
    }
    real_pass(m);
    ASSERT_FALSE(d.PREPASS);
    predict_dissolved(m);
    clear_sediment_inflows(m);
    SEDIMENT(m);
    predict_particulate(m);
    day_close(m);
  }
  EXPECT_GT(copies_moved, 300);  // the trial pass did work on its copies
}

TEST(TrialPass, WithoutVelocityGrowthOrStreamEvaporationChangesNoWaterResult) {
  ExampleRun with(true);
  ExampleRun without(true);
  for (Model* m : {&with.m, &without.m}) {
    m->p.dVel = 0.0;
    m->p.Omega = 0.0;
    m->d.EVFAC = 0.0f;
  }
  DECLAR& a = with.m.d;
  DECLAR& b = without.m.d;
  int32_t flowing = 0;
  for (a.JDAY = b.JDAY = a.JSTART; a.JDAY <= a.JEND; ++a.JDAY, ++b.JDAY) {
    water_day(with.m, true);
    water_day(without.m, false);
    ASSERT_FALSE(b.PREPASS);
    ASSERT_TRUE(b.NOPRE);
    for (int32_t k = 1; k <= a.NOF; ++k) {
      ASSERT_EQ(with.m.t.QP(k, a.IDAY), without.m.t.QP(k, b.IDAY)) << a.JDAY;
      if (with.m.t.QP(k, a.IDAY) > 0.0f) ++flowing;
    }
    for (int32_t i = 1; i <= a.NSUB; ++i) {
      ASSERT_EQ(with.m.s.A(i), without.m.s.A(i)) << a.JDAY << " " << i;
      ASSERT_EQ(with.m.s.D(i), without.m.s.D(i));
      ASSERT_EQ(with.m.s.F(i), without.m.s.F(i));
      ASSERT_EQ(with.m.s.B(i), without.m.s.B(i));
    }
    for (int32_t l = 1; l <= a.NSUBLK; ++l) {
      ASSERT_EQ(with.m.s.QIN(l), without.m.s.QIN(l));
      ASSERT_EQ(without.m.s.QAVE(l), 0.0);
      ASSERT_EQ(without.m.s.STREVAP(l), 0.0f);
    }
    for (int32_t k = 1; k <= a.NLAK; ++k) ASSERT_EQ(with.m.s.LSTOR(k), without.m.s.LSTOR(k));
  }
  EXPECT_GT(flowing, 1000);
}

}  // namespace
}  // namespace brimot::testing
