// The whole run preparation on a small catchment in both kinds of run: the order of the report
// and console lines, the notes and heading, the cross maps, the output files and the start values.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "input/full_fixture.h"
#include "model/driver/prepare.h"
#include "model/input/finddata.h"
#include "model/out/outfiles.h"
#include "model/setup/setup.h"

namespace brimot::testing {
namespace {

using Lines = std::vector<std::string>;

const std::string kShort =
    "Year      n    Obs.   Pred.  Error  %Error  Evap.   Rain    del-A   del-D   del-B   del-F   "
    "LAI";

// The chain 3 -> 2 -> 1 with its water site at 2 (so subcatchment 1 is not live), salt sites at
// 3 and 2 and a sediment site at 3.
InputCatchment catchment() {
  InputCatchment c = full_catchment(3);
  c.par.sections[0] = {site_line(2, 1.0, "flow1.bin"), kSectionEnd};
  c.par.sections[1] = {site_line(3, 1.0), site_line(2, 1.0), kSectionEnd};
  c.par.sections[2] = {site_line(3, 1.0), kSectionEnd};
  return c;
}

// The lines from the first of the store-limit lines on.
Lines from_store_limits(const std::string& out) {
  const Lines all = split_lines(out);
  const auto first = std::find_if(all.begin(), all.end(),
                                  [](const std::string& l) { return l.rfind(" dmaxv", 0) == 0; });
  return Lines(first, all.end());
}

void prepare(PassRun& run) {
  setup_loop(run.m(), FINDDATA);
  ASSERT_TRUE(run.m().d.INPUTOK) << run.output();
  prepare_run(run.m());
}

TEST(PrepareRun, SimulationRun) {
  const InputCatchment c = catchment();
  PassRun run(c, false);
  prepare(run);
  Model& m = run.m();
  const DECLAR& d = m.d;
  const std::string out = run.output();
  // The set-up summary comes first.
  EXPECT_LT(out.find("Finished reading input parameters"), out.find(" dmaxv"));
  // Soil depths 0.3 and 1.5 m, porosity 0.45, field capacity 0.25.
  EXPECT_EQ(from_store_limits(out),
            (Lines{" dmaxv   675.0000    ", " dminv   375.0000    ", " amaxv   300.0000    ",
                   " aminv   60.00000    ", "", "Initialization completed.", "", "", "********", "",
                   "NB: in the following annual summary the streamflow data are for subcatchment 2",
                   "    while the remaining variables are averaged over all live subcatchments.",
                   "    S_obs and S_pred refer to salt load observations and predictions in g/m^2.",
                   "", kShort + "    n   S_Obs. S_Pred."}));
  EXPECT_EQ(d.ISUMSUB, 2);
  EXPECT_EQ(elements(d.FXSSUB), (std::vector<int32_t>{2}));
  EXPECT_EQ(elements(d.SXFSUB), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(elements(d.FXDSUB), (std::vector<int32_t>{0}));
  EXPECT_EQ(elements(d.DXFSUB), (std::vector<int32_t>{0}));

  // The error log, then water site 1, salt sites 1 and 2, sediment site 1 on the channel plan.
  const std::string cat = "..\\catchments\\creek/";
  EXPECT_EQ(m.ch.name(d.UFLOW + 1), "..\\catchments\\creek\\brimot.log");
  EXPECT_EQ(m.ch.name(d.UFLOW + 2), cat + "sc002_store.wat");
  EXPECT_EQ(m.ch.name(d.UFLOW + 3), cat + "sc002_daily.wat");
  EXPECT_EQ(m.ch.name(d.UFLOW + 4), cat + "sc002_annual.wat");
  EXPECT_EQ(d.USALT, d.UFLOW + 4);
  EXPECT_EQ(m.ch.name(d.USALT + 2), cat + "sc003_store.sal");
  EXPECT_EQ(m.ch.name(d.USALT + 5), cat + "sc002_store.sal");
  EXPECT_EQ(m.ch.name(d.USEDS + 1), cat + "sc003_store.sed");
  EXPECT_EQ(m.ch.name(d.USEDS + 2), cat + "sc003_daily.sed");
  m.ch.flush_all();
  EXPECT_EQ(read_file(c.dir(run.root()) / "sc002_annual.wat"), kShort + "\n");

  // Fixed values of B for subcatchments 1 to 3, live or not. The balance lines measure from the
  // stores the run starts from: water site 1 (subcatchment 2) and the catchment, whose live
  // subcatchments 2 and 3 both hold 850 (subcatchment 1 is not live and does not count).
  for (int32_t k = 1; k <= 3; ++k) EXPECT_EQ(m.s.B(k), 850.0);
  EXPECT_EQ(m.s.B0(1), 850.0f);
  EXPECT_EQ(m.s.BLAST(1), 850.0f);
  EXPECT_FLOAT_EQ(m.s.BMEAN0, 850.0f);
  EXPECT_EQ(m.s.BLAST(0), m.s.BMEAN0);
  EXPECT_EQ(m.s.ALAST(0), m.s.AMEAN0);
  EXPECT_EQ(d.IDAY, 0);
  EXPECT_EQ(d.IMDAY, 100);
  EXPECT_EQ(d.JDAY, d.JSTART);
  EXPECT_EQ(d.IFIRST, 1);
}

TEST(PrepareRun, OptimisationRun) {
  const InputCatchment c = catchment();
  PassRun run(c, true);
  prepare(run);
  Model& m = run.m();
  const DECLAR& d = m.d;
  EXPECT_EQ(from_store_limits(run.output()),
            (Lines{" dmaxv   675.0000    ", " dminv   375.0000    ", " amaxv   300.0000    ",
                   " aminv   60.00000    ", "", "Initialization completed.", "", "", "********", "",
                   "NB: in the following annual summary the streamflow data are for subcatchment 2",
                   "    while the remaining variables are averaged over all live subcatchments.",
                   "    S_obs and S_pred refer to salt load observations and predictions in g/m^2.",
                   "", kShort}));
  EXPECT_EQ(elements(d.FXSSUB), (std::vector<int32_t>{0}));
  EXPECT_EQ(elements(d.FXDSUB), (std::vector<int32_t>{0}));
  // No error log and no output file.
  for (int32_t u = 22; u <= d.UFLOW + 20; ++u) {
    if (m.ch.is_open(u)) {
      EXPECT_EQ(m.ch.name(u).find("catchments"), std::string_view::npos) << u;
    }
  }
  const fs::path dir = c.dir(run.root());
  for (const auto& e : fs::directory_iterator(dir)) {
    EXPECT_NE(e.path().filename().string().rfind("sc", 0), 0u) << e.path();
  }
  for (int32_t k = 1; k <= 3; ++k) EXPECT_EQ(m.s.B(k), 850.0);
  EXPECT_FLOAT_EQ(m.s.BLAST(0), 850.0f);  // the catchment's start values in both kinds of run
  EXPECT_EQ(d.JDAY, d.JSTART);
}

// A catchment in direct-access mode: the store files hold the run's first and last day.
TEST(PrepareRun, DirectAccessStoreFiles) {
  InputCatchment c = full_catchment(3);
  c.par.output_switch = "b";
  PassRun run(c, false);
  prepare(run);
  Model& m = run.m();
  m.ch.flush_all();
  const std::string store = read_file(c.dir(run.root()) / "sc001_store.wat");
  ASSERT_EQ(store.size(), 4u * 64u);
  EXPECT_EQ(word_i4(store, 128), m.d.JSTART);
  EXPECT_EQ(word_i4(store, 192), m.d.JEND);
  // Water site 1 is observed: its daily file has records of twice 4 x (4 + NDAY) words.
  EXPECT_EQ(m.ch.record(m.d.UFLOW + 3).record_bytes(), 2 * 16 * (4 + m.d.NDAY));
}

}  // namespace
}  // namespace brimot::testing

namespace brimot::testing {
namespace {

// Lakes on links 2 and 3 with their sites listed the other way round: each lake file bears the
// name of the lake whose stores it records (the lake on its site's link).
TEST(PrepareRun, LakeFilesAfterTheRoutingNetwork) {
  InputCatchment c = full_catchment(3);
  c.lakes = std::vector<LakeRecord>{
      LakeRecord{2, 2.5f, 0.75f, 120.0f, 5000.0f, 8000.0f, 300.0f, 1.25f, "'Big Lake'"},
      LakeRecord{3, 1.0f, 0.5f, 10.0f, 900.0f, 1000.0f, 20.0f, 2.0f, "Mill"}};
  c.par.lakes = {site_line(3, 0.0), site_line(2, 0.0), kSectionEnd};
  PassRun run(c, false);
  prepare(run);
  Model& m = run.m();
  const DECLAR& d = m.d;
  EXPECT_EQ(elements(d.OLSUB), (std::vector<int32_t>{3, 2}));
  EXPECT_EQ(m.ch.name(d.ULAKE + 2), "..\\catchments\\creek/sc003_Mill.lak");
  EXPECT_FALSE(m.ch.is_open(d.ULAKE + 3));
  EXPECT_EQ(m.ch.name(d.ULAKE + 4), "..\\catchments\\creek/sc002_Big Lake.lak");
  // The day's records go to the same files: lake 2 (Mill) for site 1, lake 1 for site 2.
  m.s.LSTOR(1) = 11.0;
  m.s.LSTOR(2) = 22.0;
  m.d.IDAY = 1;
  m.d.JDAY = m.d.JSTART;
  write_store_records(m);
  m.ch.flush_all();
  const std::vector<std::string> mill =
      split_lines(read_file(c.dir(run.root()) / "sc003_Mill.lak"));
  ASSERT_EQ(mill.size(), 1u);
  EXPECT_EQ(mill[0].substr(12, 13), "        22.00");
  const std::vector<std::string> big =
      split_lines(read_file(c.dir(run.root()) / "sc002_Big Lake.lak"));
  ASSERT_EQ(big.size(), 1u);
  EXPECT_EQ(big[0].substr(12, 13), "        11.00");
}

}  // namespace
}  // namespace brimot::testing
