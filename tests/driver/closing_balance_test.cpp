// Whole model runs whose printed annual water balance closes. The catchment is set up so that no
// water leaves the balance line: no interception (no forest, Beta_g 1), no lakes, no channel
// losses and no valley boundary inflow (f_s0 0), no stream evaporation (Omega 0), no pumping
// (valley soils with pumping rate 0), and stores that stay off the caps that cut water off
// (Beta_d 1, so D passes its excess on to A instead of overflowing its bound). Each year's line
// and the TOTAL line then give RAIN - EVAP - PRED - del-A - del-D - del-B - del-F = 0 to the
// rounding of those seven columns. What the line has no column for is booked from the model
// state and shown to be the whole remainder: water held in the stream sub-links at a year's end,
// and the stores A and F that a valley subcatchment discards on its first day.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "driver/balance_line_parse.h"
#include "input/full_fixture.h"
#include "model/driver/end.h"
#include "model/driver/loop.h"
#include "model/driver/prepare.h"
#include "model/input/finddata.h"
#include "model/setup/setup.h"

namespace brimot::testing {
namespace {

using test::Printed;

constexpr int32_t kNsub = 6;
constexpr int32_t kFirstDay = 32508;  // 1 January 1990
constexpr int32_t kDays = 365 + 365 + 366;
// Seven columns, each rounded to 0.05 at most.
constexpr double kPrinted = 7 * 0.05;

// Rain of run day j (1-based): dry spells between showers of 8 to 18 mm, about 1650 mm a year.
float rain_of(int32_t j) {
  const int32_t jday = kFirstDay + j - 1;
  return (jday * 37) % 17 < 6 ? static_cast<float>((jday * 13) % 11 + 8) : 0.0f;
}

struct Config {
  const char* what;
  int32_t site;          // the one water site; its live area is the catchment's
  std::string velocity;  // the Vel_0 dVel line
};

// The chain 6 -> ... -> 1 of 10-cell subcatchments for 1990 to 1992, one rain gauge, the water
// site observed every day, only water simulated.
InputCatchment closing_catchment(const Config& cfg) {
  InputCatchment c = full_catchment(kNsub);
  std::vector<float> rain, flow;
  for (int32_t j = 1; j <= kDays; ++j) {
    rain.push_back(rain_of(j));
    flow.push_back(1.0f);
  }
  SeriesSpec gauge, gauged;
  gauge.values = rain;
  gauged.values = flow;
  c.files["archive/raindata/gauge1.bin"] = series_bytes(gauge);
  c.files["archive/flowdata/flow1.bin"] = series_bytes(gauged);
  c.par.sections[0] = {site_line(cfg.site, 1.0, "flow1.bin"), kSectionEnd};
  c.par.end = "31 12 1992";
  std::vector<std::string>& p = c.par.params;
  EXPECT_EQ(p[3], "2.0   Beta_d");
  p[0] = "200.0 500.0 500.0 400.0   A_bar B_bar F_bar D_bar";
  p[3] = "1.0   Beta_d";
  p[8] = "0.5 1.0   Alpha_g Beta_g";
  p[14] = "0.0 0.5   f_s0 df_s";
  p[15] = cfg.velocity + "   Vel_0 dVel";
  EXPECT_EQ(p[16], "0.0   Omega");
  for (SoilRecord& s : c.soils)
    if (s.n <= 3) s.psifc = 0.0f;  // the valley pumping rate
  const auto n = static_cast<std::size_t>(kNsub);
  const auto each = [n](auto v) { return std::vector<decltype(v)>(n, v); };
  GreennessSpec g;
  g.nsub = kNsub;
  g.first_year = 1990;
  g.years = {each(0.6f), each(0.7f), each(0.5f)};
  c.files[grns_key(c, ".grn")] = greenness_archive_bytes(g);
  g.years = {each(0.3f), each(0.4f), each(0.3f)};
  c.files[grns_key(c, ".rip")] = greenness_archive_bytes(g);
  c.files[grns_key(c, ".imp")] = fraction_file(kNsub, 1990, 1992, {each(5), each(6), each(4)});
  c.files[grns_key(c, "_grn.nat")] = fraction_file(kNsub, 1990, 1992, {each(0), each(0), each(0)});
  c.files[grns_key(c, "_rip.nat")] =
      fraction_file(kNsub, 1990, 1992, {each(40), each(45), each(30)});
  return c;
}

// What a year moved that its balance line has no column for, in mm over the live area, and the
// year's rain as the gauge gave it.
struct Unlined {
  double channels = 0.0;   // change of the water held in the sub-links over the year
  double discarded = 0.0;  // valley stores A and F set to 0 by the valley balance
  double gauge_rain = 0.0;
};

// Days on which a term that the line has no column for was not 0.
struct Leaks {
  int32_t intercepted = 0, spilled = 0, pumped = 0, unsound_repair = 0, channel_terms = 0;
};

// A whole run of the catchment as the program runs it: set-up, run preparation, every day, the
// end of the run; the console lines kept.
class ClosingRun {
 public:
  explicit ClosingRun(const Config& cfg) : run_(closing_catchment(cfg)) {
    Model& m = run_.m();
    setup_loop(m, FINDDATA);
    EXPECT_TRUE(m.d.INPUTOK) << run_.output();
    if (!m.d.INPUTOK) return;
    prepare_run(m);
    days();
    status_ = end_run(m);
    lines_ = test::balance_lines(split_lines(run_.output()));
  }

  int status() const { return status_; }
  const std::vector<Printed>& lines() const { return lines_; }
  const std::map<int32_t, Unlined>& years() const { return years_; }
  const Leaks& leaks() const { return leaks_; }
  const Model& model() { return run_.m(); }

 private:
  void days() {
    Model& m = run_.m();
    DECLAR& d = m.d;
    const STOR& s = m.s;
    const TRANS& t = m.t;
    const double live_area = d.TOTAREA(0);
    const auto channels = [&] {
      double v = 0.0;
      for (double q : s.QIN) v += q;
      return v / live_area;
    };
    std::vector<WaterDay> water(static_cast<std::size_t>(d.NSUB));
    double held = channels();
    for (d.JDAY = d.JSTART; d.JDAY <= d.JEND; ++d.JDAY) {
      double discarded = 0.0;
      for (int32_t i = 1; i <= std::min(3, d.NSUB); ++i)
        if (d.LIVESUB(i) > 0) discarded += (s.A(i) + s.F(i)) * d.AREA(i) / live_area;
      DayBook book{water, {}, nullptr};
      run_day(m, &book);
      Unlined& y = years_[d.IYEAR];
      y.discarded += discarded;
      y.gauge_rain += rain_of(d.IDAY);
      const double now = channels();
      y.channels += now - held;
      held = now;

      bool intercepted = false, spilled = false, pumped = false, unsound = false, filled = false;
      for (int32_t i = 1; i <= d.NSUB; ++i) {
        if (d.LIVESUB(i) <= 0) continue;
        const WaterDay& w = water[static_cast<std::size_t>(i - 1)];
        intercepted |= w.PG != t.PREC(i);
        // (A valley subcatchment's discard of A and F is booked apart, from the stores.)
        if (i > 3)
          spilled |= w.spill_F_start + w.spill_D + w.spill_A + w.spill_B + w.spill_F != 0.0;
        pumped |= w.QPUMP != 0.0f || w.QBC != 0.0f;
        // Repairs of D and A scale every outflow of the store; the others, and every guard,
        // move water that no flux carries.
        unsound |= (w.marks & ~static_cast<uint32_t>(kMarkD | kMarkA)) != 0;
        filled |= t.AFILL(i) != 0.0f;
      }
      leaks_.intercepted += intercepted;
      leaks_.spilled += spilled;
      leaks_.pumped += pumped;
      leaks_.unsound_repair += unsound;
      leaks_.channel_terms += book.route.stream_evap != 0.0 || book.route.lake_evap != 0.0 ||
                              book.route.remainder != 0.0 || filled;
    }
  }

  PassRun run_;
  int status_ = -1;
  std::vector<Printed> lines_;
  std::map<int32_t, Unlined> years_;
  Leaks leaks_;
};

// RAIN - EVAP - PRED - del-A - del-D - del-B - del-F of a printed line.
double residual(const Printed& p) { return p.rain - p.evap - p.pred - p.dA - p.dD - p.dB - p.dF; }

// The run's lines: one per year 1990 to 1992 with its days, the TOTAL line last; the water site
// observed every day, so PRED sums every day; the configuration free of every leak it rules out.
void expect_shape(ClosingRun& run) {
  EXPECT_EQ(run.status(), 0);
  const Leaks& k = run.leaks();
  EXPECT_EQ(k.intercepted, 0);
  EXPECT_EQ(k.spilled, 0);
  EXPECT_EQ(k.pumped, 0);
  EXPECT_EQ(k.unsound_repair, 0);
  EXPECT_EQ(k.channel_terms, 0);
  EXPECT_EQ(run.model().d.NLAK, 0);
  const std::vector<Printed>& lines = run.lines();
  ASSERT_EQ(lines.size(), 4u);
  const int32_t days[] = {365, 365, 366};
  for (std::size_t y = 0; y < 3; ++y) {
    EXPECT_EQ(lines[y].year, 1990 + static_cast<int32_t>(y));
    EXPECT_EQ(lines[y].n, days[y]);
    // One gauge, every subcatchment weighted 1 to it: the catchment's rain is the gauge's.
    EXPECT_NEAR(lines[y].rain, run.years().at(lines[y].year).gauge_rain, 0.05 + 1e-6);
  }
  EXPECT_EQ(lines[3].year, 0);
  EXPECT_EQ(lines[3].n, kDays);
}

// Every line closes once the terms it has no column for are booked: each year's own, and on the
// TOTAL line those of the whole run.
void expect_closes_with_booked(ClosingRun& run, bool channels, bool discarded) {
  Unlined all;
  for (const Printed& p : run.lines()) {
    Unlined booked;
    if (p.year == 0) {
      booked = all;
    } else {
      booked = run.years().at(p.year);
      all.channels += booked.channels;
      all.discarded += booked.discarded;
    }
    const double unlined =
        (channels ? booked.channels : 0.0) + (discarded ? booked.discarded : 0.0);
    EXPECT_NEAR(residual(p), unlined, kPrinted)
        << "year " << p.year << ": rain " << p.rain << ", evap " << p.evap << ", pred " << p.pred
        << ", stores " << p.dA << " " << p.dD << " " << p.dB << " " << p.dF << "; channels "
        << booked.channels << ", discarded " << booked.discarded;
  }
}

// Live subcatchments 4 to 6, all upland; streams fast enough that a day's water leaves the
// catchment the same day.
TEST(ClosingRun, UplandCatchmentClosesEveryYearOnThePrintedLines) {
  ClosingRun run({"upland, fast streams", 4, "100.0 0.0"});
  expect_shape(run);
  for (const auto& [year, y] : run.years()) {
    EXPECT_LT(std::abs(y.channels), 0.05) << year;
    EXPECT_EQ(y.discarded, 0.0) << year;
  }
  // The water moved through every store: the identity is not met by stores standing still.
  for (const Printed& p : run.lines()) {
    EXPECT_GT(p.evap, 100.0);
    EXPECT_GT(p.pred, 50.0);
    EXPECT_GT(std::abs(p.dB), 50.0);
  }
  expect_closes_with_booked(run, false, false);
}

// The same catchment with slow streams (and the trial pass, dVel above 0): the water on its way
// through the sub-links at a year's end is in no column, and it is all that the lines miss.
TEST(ClosingRun, WaterInTheStreamsAtAYearsEndIsWhatSlowStreamsLeaveOffTheLine) {
  ClosingRun run({"upland, slow streams", 4, "2.0 0.1"});
  expect_shape(run);
  double largest = 0.0;
  for (const Printed& p : run.lines()) largest = std::max(largest, std::abs(residual(p)));
  EXPECT_GT(largest, 3 * kPrinted);  // the carry-over shows on the printed lines
  expect_closes_with_booked(run, true, false);
}

// Live subcatchments 1 to 6, the valley subcatchments 1 to 3 among them, without pumping or
// boundary inflow: the valley balance sets A and F to 0 on its first day, and nothing carries
// that water anywhere; every other water of the valley reaches the line.
TEST(ClosingRun, ValleySubcatchmentsCloseOnceTheirFirstDaysDiscardIsBooked) {
  ClosingRun run({"valley and upland, fast streams", 1, "100.0 0.0"});
  expect_shape(run);
  const Model& m = run.model();
  for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(m.d.LIVESUB(i), 1);
  const std::map<int32_t, Unlined>& years = run.years();
  EXPECT_GT(years.at(1990).discarded, 10.0);
  EXPECT_EQ(years.at(1991).discarded, 0.0);
  EXPECT_EQ(years.at(1992).discarded, 0.0);
  EXPECT_GT(std::abs(residual(run.lines()[0])), 10.0);
  expect_closes_with_booked(run, true, true);
}

}  // namespace
}  // namespace brimot::testing
