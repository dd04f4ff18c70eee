// Salt concentration statistics against tests/stats/concentration_oracle.py (an independent
// calculation over whole series, calendar from datetime, single precision emulated), and the
// daily concentrations and the edge cases of the sites by hand.
#include "model/stats/concentration.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "io/channels.h"
#include "stats/stats_fixture.h"
#include "support/files.h"

namespace brimot {
namespace {

using stats_test::list;
using stats_test::StatsRun;
using stats_test::table;
using test_support::read_file;
using test_support::split_lines;
using test_support::TempDir;

float from_bits(const std::string& hex) {
  return std::bit_cast<float>(static_cast<uint32_t>(std::stoul(hex, nullptr, 16)));
}

struct OracleCase {
  std::string name;
  int32_t nwarm = 0;
  bool recstat = false, fit = false;
  float fitexp = 1.0f;
  std::vector<std::pair<std::string, std::string>> out;       // channel name, record
  std::vector<std::tuple<int32_t, std::string, float>> want;  // site, result, value
  double tol = 0.0;
};

struct Oracle {
  std::vector<int32_t> run;
  std::map<std::string, std::vector<std::vector<float>>> tables;
  std::vector<OracleCase> cases;
};

const Oracle& oracle() {
  static const Oracle o = [] {
    Oracle r;
    const auto said = stats_test::script_output("concentration_oracle.py");
    if (!said) return r;
    std::istringstream in(*said);
    std::string line;
    OracleCase c;
    while (std::getline(in, line)) {
      std::istringstream ls(line);
      std::string key;
      ls >> key;
      if (key == "run") {
        int32_t v = 0;
        while (ls >> v) r.run.push_back(v);
      } else if (key == "table") {
        std::string name;
        int rows = 0;
        ls >> name >> rows;
        auto& t = r.tables[name];
        for (int k = 0; k < rows && std::getline(in, line); ++k) {
          std::istringstream vs(line);
          std::vector<float> row;
          std::string hex;
          while (vs >> hex) row.push_back(from_bits(hex));
          t.push_back(row);
        }
      } else if (key == "case") {
        c = OracleCase{};
        int rec = 0, fit = 0;
        double F = 1.0;
        ls >> c.name >> c.nwarm >> rec >> fit >> F;
        c.recstat = rec != 0;
        c.fit = fit != 0;
        c.fitexp = static_cast<float>(F);
      } else if (key == "out") {
        std::string channel;
        ls >> channel;
        // The record follows the channel name and one blank.
        const std::size_t at = line.find(channel, 4) + channel.size() + 1;
        c.out.emplace_back(channel, line.substr(at));
      } else if (key == "want") {
        int32_t site = 0;
        std::string name, hex;
        ls >> site >> name >> hex;
        c.want.emplace_back(site, name, from_bits(hex));
      } else if (key == "tol") {
        ls >> c.tol;
      } else if (key == "end") {
        r.cases.push_back(c);
      }
    }
    return r;
  }();
  return o;
}

// The oracle's catchment: water sites at subcatchments 2 and 4 (columns 2 and 1), salt sites at
// 4 (column 2), 2 (column 1), 5 (not observed) and 7 (column 3, no water site there). Water
// channels from 30: the annual files of water sites 1 and 2 are channels 34 and 37.
struct OracleRun {
  const Oracle& o = oracle();
  StatsRun run{o.run[0], o.run[1], o.run[2], o.run[3], o.run[4], o.run[5]};
  Model& m = run.m();
  TempDir dir;

  explicit OracleRun(const OracleCase& c) {
    DECLAR& d = m.d;
    TRANS& t = m.t;
    d.NSUB = 7;
    d.NOF = 2;
    d.NQM = 2;
    d.OFSUB = list({2, 4});
    d.IFSUB = list({2, 1});
    d.NOS = 4;
    d.NSQM = 3;
    d.OSSUB = list({4, 2, 5, 7});
    d.ISSUB = list({2, 1, 0, 3});
    d.SXFSUB = list(c.fit ? std::vector<int32_t>{0, 0, 0, 0} : std::vector<int32_t>{2, 1, 0, 0});
    d.UFLOW = 30;
    d.USALT = 40;
    d.NWARM = c.nwarm;
    d.RECSTAT = c.recstat;
    d.FITMODE = c.fit;
    d.FITEXP = c.fitexp;
    d.SPECSTAT = true;
    const int32_t n = run.nday();
    t.SQM = table(n, o.tables.at("SQM"));
    t.SQP = table(n, o.tables.at("SQP"));
    t.QWOBS = table(n, o.tables.at("QWOBS"));
    t.QWPRED = table(n, o.tables.at("QWPRED"));
    for (Array<float>* a : results()) a->alloc(c.fit ? d.NOS : 0, kUntouched);
    if (!c.fit) {
      for (int unit : {34, 37}) m.ch.open(unit, path(unit), io::OpenStatus::Replace);
    }
  }

  static constexpr float kUntouched = 12345.0f;
  std::vector<Array<float>*> results() {
    TRANS& t = m.t;
    return {&t.EFFICSC,   &t.EFFIRECMX, &t.EFFIRECMDX, &t.EFFIRECVX, &t.EFFIRECKX,
            &t.EFFICWTSC, &t.EFFICNSC,  &t.EFFICMOSC,  &t.EFFICANSC};
  }
  Array<float>& result(const std::string& name) {
    static const std::vector<std::string> names = {
        "EFF", "EFFMEAN", "EFFMED", "EFFVAR", "EFFKUR", "EFFBAL", "EFFNPT", "EFFMO", "EFFAN"};
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return *results()[i];
    throw std::invalid_argument(name);
  }
  std::string path(int unit) const { return (dir.path() / ("u" + std::to_string(unit))).string(); }
  std::vector<std::string> records(const std::string& channel) {
    m.ch.flush_all();
    if (channel == "report") return split_lines(run.console.output());
    return split_lines(read_file(path(channel == "annual1" ? 34 : 37)));
  }
};

TEST(ConcentrationOracle, EveryCaseAgrees) {
  const Oracle& o = oracle();
  ASSERT_EQ(o.cases.size(), 5u) << "the oracle did not run";
  for (const OracleCase& c : o.cases) {
    SCOPED_TRACE(c.name);
    OracleRun r(c);
    write_concentration_statistics(r.m);
    if (!c.fit) {
      for (const std::string channel : {"report", "annual1", "annual2"}) {
        std::vector<std::string> want;
        for (const auto& [ch, text] : c.out)
          if (ch == channel) want.push_back(text);
        EXPECT_EQ(r.records(channel), want) << channel;
      }
      continue;
    }
    // An optimisation run writes nothing and stores at the sites' observation columns only.
    EXPECT_EQ(r.run.console.output(), "");
    std::map<std::pair<std::string, int32_t>, bool> stored;
    for (const auto& [site, name, want] : c.want) {
      const int32_t N = r.m.d.ISSUB(site);
      const float got = r.result(name)(N);
      stored[{name, N}] = true;
      if (c.tol == 0.0 || want <= -9999.0f) {
        EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want))
            << "site " << site << " " << name << ": " << got << " against " << want;
      } else {
        EXPECT_NEAR(got, want, c.tol * std::max(1.0f, std::fabs(want)))
            << "site " << site << " " << name;
      }
    }
    for (const std::string name :
         {"EFF", "EFFMEAN", "EFFMED", "EFFVAR", "EFFKUR", "EFFBAL", "EFFNPT", "EFFMO", "EFFAN"}) {
      for (int32_t N = 1; N <= r.m.d.NOS; ++N) {
        if (!stored.count({name, N})) {
          EXPECT_EQ(r.result(name)(N), OracleRun::kUntouched);
        }
      }
    }
  }
}

// The flow of a salt site is that of the water site at its subcatchment, whatever the order of
// the water sites: reversing the water site list (and its tables) changes no result.
TEST(ConcentrationFlow, FollowsTheWaterSiteAtTheSameSubcatchment) {
  const Oracle& o = oracle();
  ASSERT_FALSE(o.cases.empty());
  const OracleCase& c = o.cases[3];  // an optimisation case with recession statistics
  OracleRun a(c);
  write_concentration_statistics(a.m);
  OracleRun b(c);
  b.m.d.OFSUB = list({4, 2});
  b.m.d.IFSUB = list({1, 2});
  const auto& qw = o.tables.at("QWPRED");
  b.m.t.QWPRED = table(b.run.nday(), {qw[1], qw[0]});
  write_concentration_statistics(b.m);
  for (const std::string name : {"EFF", "EFFMEAN", "EFFBAL", "EFFNPT", "EFFMO", "EFFAN"}) {
    for (int32_t N = 1; N <= 3; ++N) EXPECT_EQ(a.result(name)(N), b.result(name)(N)) << name;
  }
  // Salt site 1 lies at the second water site of the first list and the first of the second.
  EXPECT_EQ(concentration_flow_site(a.m, a.m.d.OSSUB, 1), 2);
  EXPECT_EQ(concentration_flow_site(b.m, b.m.d.OSSUB, 1), 1);
  EXPECT_EQ(concentration_flow_site(a.m, a.m.d.OSSUB, 4), 0);
}

TEST(Concent, DailyConcentrations) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // load pred, load obs, flow pred, flow obs -> conc pred, conc obs
  struct Day {
    double sqp, sqo, qwp, qwo, csp, cso;
  };
  const std::vector<Day> days = {
      {2.0, 1.0, 4.0, 2.0, 0.5, 0.5},      // both formed
      {2.0, 1.0, 0.0, 2.0, 0.0, 0.5},      // no predicted flow: predicted concentration 0
      {2.0, 1.0, -1.0, 2.0, 0.0, 0.5},     // negative predicted flow: 0
      {2.0, 0.0, 4.0, 2.0, 0.5, 0.0},      // an observed load of 0 counts
      {2.0, 1.0, 4.0, 0.0, 7.0, -1.0},     // no observed flow: predicted left alone
      {2.0, 1.0, 4.0, -99.99, 7.0, -1.0},  // missing observed flow
      {2.0, -5e-5, 4.0, 2.0, 7.0, -1.0},   // a negative observed load
      {2.0, nan, 4.0, 2.0, 7.0, -1.0},     // not a number
      {2.0, 1.0, 4.0, nan, 7.0, -1.0},
  };
  std::vector<double> sqp, sqo, qwp, qwo, csp(days.size(), 7.0), cso(days.size(), 9.0);
  for (const Day& d : days) {
    sqp.push_back(d.sqp);
    sqo.push_back(d.sqo);
    qwp.push_back(d.qwp);
    qwo.push_back(d.qwo);
  }
  const auto n = static_cast<int32_t>(days.size());
  CONCENT(100, 100 + n - 1, sqp, sqo, qwp, qwo, csp, cso);
  for (std::size_t i = 0; i < days.size(); ++i) {
    EXPECT_EQ(csp[i], days[i].csp) << "day " << i + 1;
    EXPECT_EQ(cso[i], days[i].cso) << "day " << i + 1;
  }
}

// A small run of ten days in January 1990: one water site at subcatchment 1 (column 1) and the
// given salt sites, all beside it.
struct SmallRun {
  StatsRun run{1990, 1, 1, 1990, 1, 10};
  Model& m = run.m();
  TempDir dir;

  SmallRun(bool recstat, int32_t nwarm, const std::vector<std::vector<float>>& salt_obs,
           const std::vector<float>& flow_obs) {
    DECLAR& d = m.d;
    TRANS& t = m.t;
    d.NSUB = 3;
    d.NOF = 1;
    d.NQM = 1;
    d.OFSUB = list({1});
    d.IFSUB = list({1});
    const auto ns = static_cast<int32_t>(salt_obs.size());
    d.NOS = ns;
    d.NSQM = ns;
    std::vector<int32_t> subs(salt_obs.size(), 1), cols, x(salt_obs.size(), 1);
    for (int32_t k = 1; k <= ns; ++k) cols.push_back(k);
    d.OSSUB = list(subs);
    d.ISSUB = list(cols);
    d.SXFSUB = list(x);
    d.UFLOW = 30;
    d.NWARM = nwarm;
    d.RECSTAT = recstat;
    d.SPECSTAT = true;
    t.SQM = table(10, salt_obs);
    t.SQP =
        table(10, std::vector<std::vector<float>>(salt_obs.size(), std::vector<float>(10, 1.0f)));
    t.QWOBS = table(10, {flow_obs});
    t.QWPRED = table(10, {std::vector<float>(10, 2.0f)});
    m.ch.open(34, (dir.path() / "annual").string(), io::OpenStatus::Replace);
  }
  std::vector<std::string> annual() {
    m.ch.flush_all();
    return split_lines(read_file(dir.path() / "annual"));
  }
};

TEST(ConcentrationSites, PassedOverOrMarkedWithoutConcentrationDays) {
  const float miss = -99.99f;
  // Site 1: observations only in the warm-up (days 1-3): passed over. Site 2: observed on days
  // with no observed flow only: n = 0 and the markers.
  SmallRun r(true, 3,
             {{1.0f, 2.0f, 3.0f, miss, miss, miss, miss, miss, miss, miss},
              {miss, miss, miss, 1.0f, 1.0f, miss, miss, miss, miss, miss}},
             {1.0f, 1.0f, 1.0f, 0.0f, miss, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
  write_concentration_statistics(r.m);
  const std::string markers =
      "  1  salt      0 -99.9999 -99.9999 -99.9999 -99.9999************************ "
      "************************************************";
  EXPECT_EQ(split_lines(r.run.console.output()),
            (std::vector<std::string>{" salt concentration", markers}));
  EXPECT_EQ(r.annual(),
            (std::vector<std::string>{
                " salt concentration",
                "salt      0 -99.9999 -99.9999 -99.9999 -99.9999************************"
                " -9999.990-9999.990-9999.990-9999.990-9999.990-9999.990"}));
  EXPECT_EQ(markers.size(), 125u);
  EXPECT_EQ(r.annual()[1].size(), 126u);
}

TEST(ConcentrationSites, ConstantObservedConcentrationHasNoEfficiency) {
  // Every observed concentration 0.5 (load 1 over flow 2): variance exactly 0, so no
  // efficiency, while the predicted 1 / 2 = 0.5 is a perfect balance.
  SmallRun r(false, 0, {std::vector<float>(10, 1.0f)}, std::vector<float>(10, 2.0f));
  write_concentration_statistics(r.m);
  EXPECT_EQ(split_lines(r.run.console.output()),
            (std::vector<std::string>{"  1  salt     10   0.5000   0.0000   0.0000   0.0000"
                                      "************************ "
                                      "************************************************"}));
  EXPECT_EQ(r.annual()[0].size(), 120u);
}

TEST(ConcentrationSites, NothingWithoutTheSwitchOrWithoutSaltSites) {
  SmallRun r(true, 0, {std::vector<float>(10, 1.0f)}, std::vector<float>(10, 2.0f));
  r.m.d.SPECSTAT = false;
  write_concentration_statistics(r.m);
  r.m.d.SPECSTAT = true;
  r.m.d.NOS = 0;
  write_concentration_statistics(r.m);
  EXPECT_EQ(r.run.console.output(), "");
  EXPECT_TRUE(r.annual().empty());
}

}  // namespace
}  // namespace brimot
