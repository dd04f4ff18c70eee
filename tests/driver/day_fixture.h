#pragma once
// A model state built by hand for the tests of the daily loop: dimensions set by the test, the
// arrays created as the set-up creates them, and the files the day reads (the subcatchment
// rainfall file on channel 22, the greenness archives on 19 and 12, the yearly fraction files on
// 16 and 20) written to a temporary directory and opened where the input stage leaves them.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "io/channels.h"
#include "model/alloc.h"
#include "model/state.h"
#include "support/bytes.h"
#include "support/console.h"
#include "support/files.h"

namespace brimot::testing {

namespace fs = std::filesystem;

// The day number of a date, from the standard library's calendar (31 December 1900 is day 0),
// independent of the model's own conversion.
inline int32_t day_number(int y, unsigned m, unsigned d) {
  using namespace std::chrono;
  const sys_days day{year{y} / month{m} / d};
  const sys_days origin{year{1900} / December / 31};
  return static_cast<int32_t>((day - origin).count());
}

// The date of a day number, by the same route.
inline std::chrono::year_month_day date_of(int32_t jday) {
  using namespace std::chrono;
  return year_month_day{sys_days{year{1900} / December / 31} + days{jday}};
}

// Records of 16 x max(nsub, 3) bytes: a head record of three words, then one row per record.
inline std::string table_bytes(int32_t nsub, int32_t first, int32_t last,
                               const std::vector<std::vector<float>>& rows) {
  const std::size_t rec = 16 * static_cast<std::size_t>(std::max(nsub, 3));
  std::string out;
  auto pad = [&out, rec](std::size_t at) { out.resize(at + rec, '\0'); };
  test_support::put_le_i32(out, nsub);
  test_support::put_le_i32(out, first);
  test_support::put_le_i32(out, last);
  pad(0);
  for (const auto& row : rows) {
    const std::size_t at = out.size();
    for (int32_t k = 0; k < nsub; ++k)
      test_support::put_le_f32(out, k < static_cast<int32_t>(row.size()) ? row[k] : 0.0f);
    pad(at);
  }
  return out;
}

class DayRig {
 public:
  // A chain nsub -> ... -> 1 -> outlet, every subcatchment live, area 1 + k/10 each, for the
  // days jstart..jend. Set site counts and other dimensions through `dims` before alloc().
  DayRig(int32_t nsub, int32_t jstart, int32_t jend, bool fit = false) : m(console.console) {
    DECLAR& d = m.d;
    d.NSUB = nsub;
    d.JSTART = jstart;
    d.JEND = jend;
    d.FITMODE = fit;
    start_date();
  }

  // ALLOC1 with the dimensions set so far, then the catchment: chain, areas, live, TOTAREA.
  void alloc() {
    DECLAR& d = m.d;
    d.NDAY = d.JEND - d.JSTART + 1;
    d.NPSITE = d.NOPS + d.NOPT;
    d.NNSITE = d.NONO + d.NONH + d.NONT;
    d.NUTRI = d.NPSITE + d.NOD + d.NNSITE > 0;
    d.NOL = d.NLAK;
    ALLOC1(m);
    for (int32_t k = 1; k <= d.NSUB; ++k) {
      d.NEXT(k) = k - 1;
      d.AREA(k) = 1.0 + k / 10.0;
      d.LIVESUB(k) = 1;
    }
    set_totarea();
  }
  // TOTAREA from AREA and NEXT: the area drained by each link; element 0 the live area.
  void set_totarea() {
    DECLAR& d = m.d;
    for (int32_t k = 0; k <= d.NSUB; ++k) d.TOTAREA(k) = 0.0f;
    for (int32_t k = 1; k <= d.NSUB; ++k) d.TOTAREA(k) = static_cast<float>(d.AREA(k));
    for (int32_t k = d.NSUB; k >= 1; --k) {
      if (d.NEXT(k) > 0) d.TOTAREA(d.NEXT(k)) += d.TOTAREA(k);
      if (d.LIVESUB(k) > 0) d.TOTAREA(0) += static_cast<float>(d.AREA(k));
    }
  }

  // The subcatchment rainfall file on channel 22 for the days from `first`, one row a day.
  void open_rainfall(int32_t first, const std::vector<std::vector<float>>& days) {
    DECLAR& d = m.d;
    const int32_t last = first + static_cast<int32_t>(days.size()) - 1;
    open_direct(22, "rain.bin", table_bytes(d.NSUB, first, last, days));
    d.IRSTART(1) = first;
    d.IREND(1) = last;
  }
  // Greenness (19) and riparian greenness (12) archives from `first_year`, one row a year.
  void open_greenness(int32_t first_year, const std::vector<std::vector<float>>& grn,
                      const std::vector<std::vector<float>>& rip) {
    DECLAR& d = m.d;
    const auto last = [first_year](const auto& v) {
      return first_year + static_cast<int32_t>(v.size()) - 1;
    };
    open_direct(19, "grn.bin", table_bytes(d.NSUB, first_year, last(grn), grn));
    open_direct(12, "rip.bin", table_bytes(d.NSUB, first_year, last(rip), rip));
    d.IGRN1 = first_year;
  }
  // The impervious (16) and forest (20) fraction files, positioned after their first year (the
  // records that the input stage has read): `imperv` and `forest` hold the later years.
  void open_fractions(const std::vector<std::vector<float>>& imperv,
                      const std::vector<std::vector<float>>& forest) {
    open_text(16, "imp.txt", imperv);
    open_text(20, "nat.txt", forest);
  }
  // The error log of a simulation run on UFLOW + 1.
  void open_log() {
    m.d.UFLOW = 40;
    m.ch.open(41, (dir.path() / "brimot.log").string(), io::OpenStatus::Replace);
  }

  test_support::TempDir dir;
  test_support::StringConsole console;
  Model m;

 private:
  void start_date() {
    m.d.IMDAY = 100;
    m.d.JDAY = m.d.JSTART;
    m.d.OMEGAY = 0.017202424f;  // as the run preparation sets it
  }
  void open_direct(int unit, const std::string& name, const std::string& bytes) {
    test_support::write_file(dir.path() / name, bytes);
    const int32_t words = 4 * std::max(m.d.NSUB, 3);
    m.ch.open(unit, (dir.path() / name).string(), io::OpenStatus::Old, io::Access::Direct, words);
  }
  void open_text(int unit, const std::string& name, const std::vector<std::vector<float>>& years) {
    std::string s;
    for (const auto& y : years) {
      for (float v : y) s += std::to_string(v) + " ";
      s += "\n";
    }
    test_support::write_file(dir.path() / name, s);
    m.ch.open(unit, (dir.path() / name).string(), io::OpenStatus::Old);
  }
};

}  // namespace brimot::testing
