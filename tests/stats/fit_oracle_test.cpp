// The statistics of one site and the recession statistics against tests/stats/oracle.py, an
// independent calculation with single precision emulated and the calendar from datetime.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/stats/stats.h"
#include "stats/stats_fixture.h"
#include "support/files.h"

namespace brimot {
namespace {

using stats_test::list;
using stats_test::StatsRun;
using stats_test::table;

// One block of the oracle's output. Single precision values travel as hexadecimal bit patterns, so
// no decimal rounding enters the comparison. `want` keeps the raw text, because only the caller
// knows whether a name is a real (hex bits) or a count (decimal). A field whose line is absent
// from the block keeps its default, so a block without a "tol" line demands identical bits.
struct OracleCase {
  std::string kind, name;
  // For a site case: 0 to 5 are the first and last date as year, month, day, 6 is NWARM, 7
  // RECSTAT, 8 FITMODE and 9 the water flag. For a recession case the only element is FITMODE.
  std::vector<int64_t> run;  // the numbers of the "run" or "recession" line
  uint32_t fitexp_bits = 0;
  bool observed = false;
  std::vector<float> qm, qp;
  std::vector<double> qo, qpr;
  std::map<std::string, std::string> want;
  double tol = 0.0;
};

// For example "3f800000" gives 1.0f.
float from_bits(const std::string& hex) {
  return std::bit_cast<float>(static_cast<uint32_t>(std::stoul(hex, nullptr, 16)));
}

// Reads the output line by line into one working case: "case" or "recession" resets it, "end"
// stores it, so a block without "end" is dropped. The result is empty when the script could not
// run, which the tests take as their signal to skip.
std::vector<OracleCase> oracle_cases() {
  const auto said = stats_test::script_output("oracle.py");
  if (!said) return {};
  std::istringstream in(*said);
  std::vector<OracleCase> cases;
  std::string line;
  OracleCase c;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string key;
    ls >> key;
    if (key == "case" || key == "recession") {
      c = OracleCase{};
      c.kind = key;
      ls >> c.name;
      if (key == "recession") {
        int64_t fit = 0;
        std::string fb;
        ls >> fit >> fb;
        c.run = {fit};
        c.fitexp_bits = static_cast<uint32_t>(std::stoul(fb, nullptr, 16));
      }
    } else if (key == "run") {
      // The order matters: nine decimal numbers, then the exponent as hex bits, then the water
      // flag. The exponent is stored apart, so the flag lands at index 9.
      for (int i = 0; i < 9; ++i) {
        int64_t v = 0;
        ls >> v;
        c.run.push_back(v);
      }
      std::string fb;
      int64_t water = 0;
      ls >> fb >> water;
      c.fitexp_bits = static_cast<uint32_t>(std::stoul(fb, nullptr, 16));
      c.run.push_back(water);
    } else if (key == "qm" || key == "qp") {
      std::string h;
      auto& v = key == "qm" ? c.qm : c.qp;
      while (ls >> h) v.push_back(from_bits(h));
      // The presence of the line decides, even if it carries no values.
      if (key == "qm") c.observed = true;
    } else if (key == "qo" || key == "qpr") {
      double x = 0;
      auto& v = key == "qo" ? c.qo : c.qpr;
      while (ls >> x) v.push_back(x);
    } else if (key == "want") {
      std::string name, value;
      ls >> name >> value;
      c.want[name] = value;
    } else if (key == "tol") {
      ls >> c.tol;
    } else if (key == "end") {
      cases.push_back(c);
    }
  }
  return cases;
}

// Both tests share this list, so the script runs once per process.
const std::vector<OracleCase>& cases() {
  static const std::vector<OracleCase> all = oracle_cases();
  return all;
}

// A REAL*4 result against the oracle: the same bits, or within the case's relative tolerance
// (results of power functions); markers always exactly.
void expect_real(const OracleCase& c, const std::string& name, float got) {
  // A failed ASSERT leaves only this helper, before at() could throw for the missing name; the
  // caller goes on with its next value.
  ASSERT_TRUE(c.want.count(name)) << c.name << " " << name;
  const float want = from_bits(c.want.at(name));
  // The bound also catches genuine results of -1 or less, such as a strongly negative efficiency:
  // they too must match bit for bit.
  if (c.tol == 0.0 || want <= -1.0f) {
    EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want))
        << c.name << " " << name << ": got " << got << ", oracle " << want;
  } else {
    // The 1e-7 keeps a margin when the expected value is 0. With a tolerance of 1e-6 and 0.5
    // expected, 6e-7 is allowed.
    EXPECT_NEAR(got, want, c.tol * std::fabs(want) + 1e-7) << c.name << " " << name;
  }
}

void expect_int(const OracleCase& c, const std::string& name, int32_t got) {
  ASSERT_TRUE(c.want.count(name)) << c.name << " " << name;
  EXPECT_EQ(got, std::stoi(c.want.at(name))) << c.name << " " << name;
}

TEST(FitOracle, EverySiteCaseAgrees) {
  if (cases().empty()) GTEST_SKIP() << "python3 not available";
  int sites = 0;
  for (const OracleCase& c : cases()) {
    if (c.kind != "case") continue;
    ++sites;
    const auto& r = c.run;
    StatsRun run(static_cast<int32_t>(r[0]), static_cast<int32_t>(r[1]), static_cast<int32_t>(r[2]),
                 static_cast<int32_t>(r[3]), static_cast<int32_t>(r[4]),
                 static_cast<int32_t>(r[5]));
    Model& m = run.m();
    m.d.NWARM = static_cast<int32_t>(r[6]);
    m.d.RECSTAT = r[7] != 0;
    m.d.FITMODE = r[8] != 0;
    m.d.FITEXP = std::bit_cast<float>(c.fitexp_bits);
    const bool water = r[9] != 0;
    // table() pads a short row with zeros and cuts a long one, so a wrong length would otherwise
    // go unnoticed.
    ASSERT_EQ(static_cast<int32_t>(c.qp.size()), run.nday()) << c.name;
    const Array2<float> QP = table(run.nday(), {c.qp});
    // Without observations the empty row becomes all zeros; the 0 in IFSUB is what marks the site
    // as unobserved.
    const Array2<float> QM = table(run.nday(), {c.observed ? c.qm : std::vector<float>{}});
    const Array<int32_t> IFSUB = list({c.observed ? 1 : 0});
    FitWork w(m);
    const SiteStats s = site_statistics(m, w, QP, QM, IFSUB, 1, water);
    expect_int(c, "NOBSL", s.NOBSL);
    expect_real(c, "OMEAN", s.OMEAN);
    expect_real(c, "OVAR", s.OVAR);
    expect_real(c, "MAE", s.MAE);
    expect_real(c, "RMSE", s.RMSE);
    expect_real(c, "EFF", s.EFF);
    expect_real(c, "EFFMO", s.EFFMO);
    expect_real(c, "EFFAN", s.EFFAN);
    expect_real(c, "EFFMEAN", s.EFFMEAN);
    expect_real(c, "EFFMED", s.EFFMED);
    expect_real(c, "EFFVAR", s.EFFVAR);
    expect_real(c, "EFFKUR", s.EFFKUR);
    expect_real(c, "EFFBAL", s.EFFBAL);
    expect_real(c, "EFFNPT", s.EFFNPT);
  }
  // Without this the test would pass if the output held recession cases only.
  EXPECT_GT(sites, 0);
}

TEST(FitOracle, EveryRecessionCaseAgrees) {
  if (cases().empty()) GTEST_SKIP() << "python3 not available";
  test_support::StringConsole console;
  Model m(console.console);
  for (const OracleCase& c : cases()) {
    if (c.kind != "recession") continue;
    // The model is shared by all cases, so both settings are assigned anew for each one.
    m.d.FITMODE = c.run[0] != 0;
    m.d.FITEXP = std::bit_cast<float>(c.fitexp_bits);
    const int32_t n = static_cast<int32_t>(c.qo.size());
    RecessionResult r;
    // The last day is inclusive: five values run from day 100 to day 104.
    RECESSION(m, 100, 100 + n - 1, c.qpr, c.qo, r);
    const std::string name = c.name + (m.d.FITMODE ? " (fit)" : "");
    OracleCase named = c;
    named.name = name;
    expect_int(named, "NRECO", r.NRECO);
    expect_int(named, "NRECP", r.NRECP);
    expect_real(named, "MEANO", r.MEANO);
    expect_real(named, "MEANP", r.MEANP);
    expect_real(named, "VARO", r.VARO);
    expect_real(named, "VARP", r.VARP);
    expect_real(named, "KURO", r.KURO);
    expect_real(named, "KURP", r.KURP);
    expect_real(named, "MEDO", r.MEDO);
    expect_real(named, "MEDP", r.MEDP);
  }
}

}  // namespace
}  // namespace brimot
