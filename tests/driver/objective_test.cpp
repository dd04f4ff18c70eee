// The objective of an optimisation run and the file "objfun.tmp". Expected objectives come from
// tests/driver/objective_oracle.py (single precision emulated with struct), the file's layout
// from gfortran writing the same values with (1X,G24.15E3,nG15.7E2).
#include "model/driver/objective.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "io/program_end.h"
#include "model/state.h"
#include "support/console.h"
#include "support/files.h"

namespace brimot {
namespace {

namespace fs = std::filesystem;
using test_support::ChangeDir;
using test_support::read_file;
using test_support::split_lines;
using test_support::StringConsole;
using test_support::TempDir;
using test_support::write_file;

template <class T>
Array<T> values(const std::vector<T>& v) {
  Array<T> a;
  a.alloc(static_cast<int32_t>(v.size()));
  for (std::size_t i = 0; i < v.size(); ++i) a(static_cast<int32_t>(i) + 1) = v[i];
  return a;
}

// Three water sites (the second not observed; the first observed in column 2, the third in
// column 1), two salt sites (columns 2 and 1) and one sediment site, with the statistics an
// optimisation run leaves. The same fixture as objective_oracle.py.
struct Fit {
  StringConsole console;
  std::unique_ptr<Model> model = std::make_unique<Model>(console.console);
  Model& m = *model;

  Fit() {
    DECLAR& d = m.d;
    TRANS& t = m.t;
    d.FITMODE = true;
    d.NOF = 3;
    d.IFSUB = values<int32_t>({2, 0, 1});
    d.IWGTF = values<float>({1.0f, 5.0f, 3.0f});
    t.EFFICF = values<float>({0.75f, 0.5f, 0.0f});
    t.NOBSF = values<int32_t>({10, 20, 0});
    d.IWGT1 = values<float>({1.0f, 2.0f, 0.5f});
    d.IWGT2 = values<float>({0.25f, 1.0f, 2.0f});
    d.IWGT3 = values<float>({1.5f, 0.0f, 1.0f});
    d.IWGT4 = values<float>({2.0f, 1.0f, 0.0f});
    d.IWGT5 = values<float>({1.0f, 1.0f, 1.0f});
    d.IWGT6 = values<float>({0.5f, 3.0f, 1.5f});
    d.IWGT7 = values<float>({1.0f, 2.0f, 4.0f});
    d.IWGT8 = values<float>({3.0f, 1.0f, -1.0f});
    t.EFFIRECMF = values<float>({0.9f, 0.8f, 0.0f});
    t.EFFIRECMDF = values<float>({-99.0f, 0.7f, 0.0f});
    t.EFFIRECVF = values<float>({0.6f, -9999.99f, 0.0f});
    t.EFFIRECKF = values<float>({0.4f, 0.3f, 0.0f});
    t.EFFIRECWTF = values<float>({0.95f, 0.85f, 0.0f});
    t.EFFIRECNF = values<float>({0.5f, -98.9f, 0.0f});
    t.EFFIXF = values<float>({-9999.99f, -9999.99f, -9999.99f});
    t.EFFIMONTHF = values<float>({0.82f, 0.61f, 0.0f});
    t.EFFIANNUF = values<float>({0.93f, -9999.999f, 0.0f});
    d.NOS = 2;
    d.ISSUB = values<int32_t>({2, 1});
    d.IWGTS = values<float>({2.0f, 0.5f});
    t.EFFICS = values<float>({0.3f, -0.2f});
    t.NOBSS = values<int32_t>({5, 12});
    t.EFFIXS = values<float>({-9999.99f, -9999.99f});
    t.EFFIMONTHS = values<float>({0.45f, 0.55f});
    t.EFFIANNUS = values<float>({0.65f, -100.0f});
    t.EFFICSC = values<float>({0.2f, 0.35f});
    t.EFFICNSC = values<float>({0.7f, -9999.99f});
    t.EFFICWTSC = values<float>({0.88f, 0.77f});
    t.EFFICMOSC = values<float>({0.15f, 0.25f});
    t.EFFICANSC = values<float>({-9999.999f, 0.5f});
    d.NOD = 1;
    d.IDSUB = values<int32_t>({1});
    d.IWGTD = values<float>({2.0f});
    t.EFFICD = values<float>({0.1f});
    t.NOBSD = values<int32_t>({7});
  }
  void switches(bool rec, bool obj, bool spec) {
    m.d.RECSTAT = rec;
    m.d.OBJSTAT = obj;
    m.d.SPECSTAT = spec;
  }
  // Every statistic of the failure test at a marker.
  void all_markers() {
    TRANS& t = m.t;
    for (Array<float>* a : {&t.EFFICF, &t.EFFICS, &t.EFFICD}) a->fill(-9999.999f);
    for (Array<float>* a :
         {&t.EFFIRECMF, &t.EFFIRECMDF, &t.EFFIRECVF, &t.EFFIRECKF, &t.EFFIRECWTF, &t.EFFIRECNF,
          &t.EFFIXF, &t.EFFIXS, &t.EFFICSC, &t.EFFICWTSC, &t.EFFICNSC, &t.EFFIMONTHF, &t.EFFIANNUF,
          &t.EFFIMONTHS, &t.EFFIANNUS}) {
      a->fill(-9999.99f);
    }
  }
};

TEST(Objective, EightSwitchCombinations) {
  struct Case {
    bool rec, obj, spec;
    int32_t terms;
    double want;  // objective_oracle.py
  };
  const Case cases[] = {
      {false, false, false, 8, 0.3176470644333783},  {false, false, true, 11, 0.4531249962747097},
      {false, true, false, 12, 0.47030302611264313}, {false, true, true, 17, 0.47866666118303935},
      {true, false, false, 16, -2.4101449691731},    {true, false, true, 19, -1.4959596293141144},
      {true, true, false, 20, -1.446138646933112},   {true, true, true, 25, -0.7720000240110582},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "RECSTAT " << c.rec << " OBJSTAT " << c.obj << " SPECSTAT " << c.spec);
    Fit f;
    f.switches(c.rec, c.obj, c.spec);
    const Objective r = objective_value(f.m);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.terms, c.terms);
    EXPECT_EQ(r.OBJFUN, c.want);
    EXPECT_EQ(r.MAXEFF, 0);
  }
}

// Each site's statistic (at its observation column) goes with its own weight (at its place in
// the list): sites 1 and 2 observed in columns 2 and 1 with efficiencies 0.5 and 0.75 and weights
// 1 and 3 give (0.5 + 2.25) / 4; pairing by index would give (0.75 + 1.5) / 4.
TEST(Objective, WeightOfEachSiteGoesWithItsOwnStatistic) {
  for (const bool swapped : {false, true}) {
    StringConsole console;
    auto m = std::make_unique<Model>(console.console);
    m->d.FITMODE = true;
    m->d.NOF = 2;
    m->d.IFSUB = values<int32_t>(swapped ? std::vector<int32_t>{2, 1} : std::vector<int32_t>{1, 2});
    m->d.IWGTF = values<float>({1.0f, 3.0f});
    m->t.EFFICF =
        values<float>(swapped ? std::vector<float>{0.75f, 0.5f} : std::vector<float>{0.5f, 0.75f});
    m->t.NOBSF = values<int32_t>({4, 9});
    EXPECT_EQ(objective_value(*m).OBJFUN, 0.6875) << "swapped " << swapped;
  }
}

TEST(Objective, FailureValue) {
  constexpr double kFailed = -9999.900390625;
  EXPECT_EQ(kObjectiveFailed, kFailed);
  static constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  static constexpr float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    void (*change)(Fit&);
    bool failed;
  };
  const Case cases[] = {
      {"every statistic a marker, with recession statistics",
       [](Fit& f) {
         f.switches(true, true, true);
         f.all_markers();
       },
       true},
      {"every statistic a marker, without recession statistics: a weighted mean of markers",
       [](Fit& f) {
         f.switches(false, true, true);
         f.all_markers();
       },
       false},
      {"one statistic of the test at -99.9999, which truncates to -99",
       [](Fit& f) {
         f.switches(true, false, false);
         f.all_markers();
         f.m.t.EFFIMONTHS(2) = -99.9999f;
       },
       false},
      {"every counted weight 0",
       [](Fit& f) {
         for (Array<float>* w : {&f.m.d.IWGTF, &f.m.d.IWGTS, &f.m.d.IWGTD}) w->fill(0.0f);
       },
       true},
      {"no observed day anywhere",
       [](Fit& f) {
         for (Array<int32_t>* n : {&f.m.t.NOBSF, &f.m.t.NOBSS, &f.m.t.NOBSD}) n->fill(0);
       },
       true},
      {"no water sites and nothing counted",
       [](Fit& f) {
         f.m.d.NOF = 0;
         for (Array<int32_t>* n : {&f.m.t.NOBSF, &f.m.t.NOBSS, &f.m.t.NOBSD}) n->fill(0);
       },
       true},
      {"a counted daily efficiency not a number", [](Fit& f) { f.m.t.EFFICF(2) = nan; }, true},
      {"a counted weight infinite", [](Fit& f) { f.m.d.IWGTS(1) = inf; }, true},
      {"a masked daily efficiency not a number (no observed day)",
       [](Fit& f) {
         f.m.t.NOBSF(1) = 0;
         f.m.t.EFFICF(1) = nan;
       },
       false},
      {"a further statistic not a number fails its test and adds nothing",
       [](Fit& f) {
         f.switches(true, true, true);
         f.m.t.EFFIMONTHF(1) = nan;
       },
       false},
      {"a column without a site holds a not-a-number", [](Fit& f) { f.m.t.EFFICF(3) = nan; },
       false},
  };
  for (const Case& c : cases) {
    Fit f;
    c.change(f);
    const Objective r = objective_value(f.m);
    EXPECT_EQ(r.failed, c.failed) << c.what;
    if (c.failed) {
      EXPECT_EQ(r.OBJFUN, kFailed) << c.what;
    } else {
      EXPECT_TRUE(std::isfinite(r.OBJFUN)) << c.what;
    }
  }
  // The weighted mean of markers: the counted daily efficiencies, all -9999.999, in site order.
  Fit f;
  f.switches(false, false, false);
  f.all_markers();
  const float x = -9999.999f;
  float water = x * 1.0f;
  water += x * 3.0f;
  float salt = x * 2.0f;
  salt += x * 0.5f;
  const float sum = water + salt + x * 2.0f;
  EXPECT_EQ(objective_value(f.m).OBJFUN, static_cast<double>(sum) / 8.5);
}

TEST(Objective, TruncatedMaxima) {
  struct Case {
    float x;
    int32_t want;
  };
  const Case cases[] = {
      {0.99f, 0},
      {-0.5f, 0},
      {-99.9999f, -99},
      {-9999.999f, -9999},
      {-100.0f, -100},
      {2147483520.0f, 2147483520},
      {2147483648.0f, std::numeric_limits<int32_t>::min()},
      {-3.4028235E+38f, std::numeric_limits<int32_t>::min()},
      {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<int32_t>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(truncated(c.x), c.want) << c.x;

  // The best daily efficiency over the kinds with sites; -99 without water sites.
  Fit f;
  f.m.t.EFFICD(1) = 3.7f;
  EXPECT_EQ(objective_value(f.m).MAXEFF, 3);
  f.m.d.NOD = 0;  // a kind without sites has no statistics
  EXPECT_EQ(objective_value(f.m).MAXEFF, 0);
  f.all_markers();
  EXPECT_EQ(objective_value(f.m).MAXEFF, -9999);
  f.m.d.NOF = 0;
  for (Array<float>* a : {&f.m.t.EFFICF, &f.m.t.EFFIRECMF, &f.m.t.EFFIRECMDF, &f.m.t.EFFIRECVF,
                          &f.m.t.EFFIRECKF, &f.m.t.EFFIRECWTF}) {
    a->alloc(0);
  }
  f.switches(true, false, false);
  const Objective r = objective_value(f.m);
  EXPECT_EQ(r.MAXEFF, -99);
  EXPECT_EQ(r.MAXRECF, std::numeric_limits<int32_t>::min());  // no water entries at all
  EXPECT_EQ(r.MAXRECX, -9999);
}

TEST(ObjectiveFile, ValuesAndLayout) {
  Fit f;
  // gfortran: (1X,G24.15E3,6G15.7E2) of the objective and the 3 + 2 + 1 daily efficiencies.
  const std::string none =
      "   0.317647064433378       0.7500000      0.5000000       0.000000      0.3000000     "
      "-0.2000000      0.1000000    \n";
  EXPECT_EQ(objective_text(f.m, 0.3176470644333783), none);

  // Any switch: 1 + 6 daily + 18 water recession + 3 unfilled + 2 salt daily again + 6
  // concentration + 6 water and 4 salt monthly and annual efficiencies; gfortran with
  // (1X,G24.15E3,45G15.7E2).
  const std::string any =
      "   -9999.90039062500       0.7500000      0.5000000       0.000000      0.300000"
      "0     -0.2000000      0.1000000      0.9000000      0.8000000       0.000000    "
      "  -99.00000      0.7000000       0.000000      0.6000000      -9999.990       0."
      "000000      0.4000000      0.3000000       0.000000      0.9500000      0.850000"
      "0       0.000000      0.5000000      -98.90000       0.000000      -9999.990    "
      "  -9999.990      -9999.990      0.3000000     -0.2000000      0.7000000      -99"
      "99.990      0.8800000      0.7700000      0.2000000      0.3500000      0.820000"
      "0      0.6100000       0.000000      0.9300000      -9999.990       0.000000    "
      "  0.4500000      0.5500000      0.6500000      -100.0000    "
      "\n";
  // gfortran 12 writes -9999.999 in G15.7E2 as -10000.00, the free-format writer as -9999.999;
  // the fixture's one such entry is changed here so that the whole record can be compared.
  f.m.t.EFFIANNUF(2) = -9999.99f;
  for (const auto& [rec, obj, spec] :
       {std::tuple{true, false, false}, std::tuple{false, true, false},
        std::tuple{false, false, true}}) {
    f.switches(rec, obj, spec);
    EXPECT_EQ(objective_text(f.m, kObjectiveFailed), any);
  }
  EXPECT_EQ(any.size(), 1u + 24u + 45u * 15u + 1u);

  // A listed statistic that is not a number is written as -9999.999.
  f.m.t.EFFICS(2) = std::numeric_limits<float>::quiet_NaN();
  f.switches(false, false, false);
  const std::string text = objective_text(f.m, 0.25);
  EXPECT_EQ(std::stof(text.substr(1 + 24 + 4 * 15, 15)), -9999.999f);
  EXPECT_EQ(text.size(), 1u + 24u + 6u * 15u + 1u);
}

// The file in the working directory replaces an older one whole; nothing is left beside it.
TEST(ObjectiveFile, WrittenInPlaceOfTheOldOne) {
  TempDir dir;
  ChangeDir cd(dir.path());
  write_file(dir.path() / "objfun.tmp", "an older and much longer objective file\n\n\n");
  Fit f;
  write_objective(f.m);
  EXPECT_EQ(read_file(dir.path() / "objfun.tmp"), objective_text(f.m, 0.3176470644333783));
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
  EXPECT_FALSE(f.m.ch.is_open(7));

  // The failure value is written too.
  f.all_markers();
  f.switches(true, false, false);
  write_objective(f.m);
  EXPECT_EQ(read_file(dir.path() / "objfun.tmp").substr(0, 25), "   -9999.90039062500     ");
}

TEST(ObjectiveFile, SimulationRunLeavesItAlone) {
  TempDir dir;
  ChangeDir cd(dir.path());
  Fit f;
  f.m.d.FITMODE = false;
  write_objective(f.m);
  EXPECT_FALSE(fs::exists(dir.path() / "objfun.tmp"));
  write_file(dir.path() / "objfun.tmp", "kept\n");
  write_objective(f.m);
  EXPECT_EQ(read_file(dir.path() / "objfun.tmp"), "kept\n");
}

// A file that cannot be put in place ends the run with a report and leaves no temporary file.
TEST(ObjectiveFile, FailureEndsTheRunAndLeavesNothingHalfWritten) {
  TempDir dir;
  ChangeDir cd(dir.path());
  fs::create_directory(dir.path() / "objfun.tmp");  // in the way of the rename
  write_file(dir.path() / "objfun.tmp" / "x", "x");
  Fit f;
  int status = 0;
  try {
    write_objective(f.m);
  } catch (const io::ProgramEnd& e) {
    status = e.status;
  }
  EXPECT_NE(status, 0);
  EXPECT_NE(f.console.output().find("I/O error on channel 7, file objfun.tmp"), std::string::npos)
      << f.console.output();
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
  EXPECT_TRUE(fs::is_directory(dir.path() / "objfun.tmp"));
}

}  // namespace
}  // namespace brimot
