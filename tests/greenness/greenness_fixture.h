#pragma once
// A catchment written by the test itself in a fresh temporary directory: "work/" (the working
// directory of a run), "catchments/<name>/" and "archive/grnsdata/", so that the tools'
// relative paths ("..\catchments\creek\") resolve. Also the expected file texts, written here
// with printf, and a reader of the greenness archives as the model reads them.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/bytes.h"
#include "support/files.h"

namespace brimot::greenness_test {

namespace fs = std::filesystem;

using test_support::ChangeDir;
using test_support::le_f32;
using test_support::le_i32;
using test_support::read_file;
using test_support::split_lines;
using test_support::write_file;

// Yearly values of one quantity: values[s - 1][k] is subcatchment s in year first + k.
struct Series {
  int32_t first = 1990;
  std::vector<std::vector<float>> values;
  int32_t nsub() const { return static_cast<int32_t>(values.size()); }
  int32_t years() const { return values.empty() ? 0 : static_cast<int32_t>(values[0].size()); }
};

// A series of nsub subcatchments and `years` years with distinct values in 0.001 .. 9.999.
inline Series make_series(int32_t nsub, int32_t years, int32_t first = 1990, int seed = 0) {
  Series sr;
  sr.first = first;
  for (int32_t s = 1; s <= nsub; ++s) {
    std::vector<float> v;
    for (int32_t k = 0; k < years; ++k) {
      const int milli = (s * 1237 + k * 311 + seed * 97) % 9999 + 1;
      v.push_back(static_cast<float>(milli) / 1000.0f);
    }
    sr.values.push_back(v);
  }
  return sr;
}

// "sc" and the number in three digits.
inline std::string sc_name(int32_t s, const std::string& ext) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "sc%03d", s);
  return buf + ext;
}

// A per-subcatchment file, "(I4,F7.3)" per line.
inline std::string sub_file_text(int32_t first, const std::vector<float>& v) {
  std::string t;
  char buf[32];
  for (std::size_t k = 0; k < v.size(); ++k) {
    std::snprintf(buf, sizeof buf, "%4d%7.3f\n", first + static_cast<int>(k),
                  static_cast<double>(v[k]));
    t += buf;
  }
  return t;
}

// The data lines of a packed file: each year's values in six columns, three decimals.
inline std::string packed_data_text(const Series& sr) {
  std::string t;
  char buf[32];
  for (int32_t k = 0; k < sr.years(); ++k) {
    for (int32_t s = 0; s < sr.nsub(); ++s) {
      std::snprintf(buf, sizeof buf, "%6.3f", static_cast<double>(sr.values[s][k]));
      t += buf;
    }
    t += "\n";
  }
  return t;
}

// The whole numbers of one line, blanks and commas as separators.
inline std::vector<long> numbers_of(const std::string& line) {
  std::vector<long> r;
  std::string tok;
  std::istringstream in(line);
  while (in >> tok) r.push_back(std::stol(tok));
  return r;
}

inline std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }
inline std::string after_first_line(const std::string& text) {
  const auto nl = text.find('\n');
  return nl == std::string::npos ? "" : text.substr(nl + 1);
}

// A greenness archive read as the model reads it: the header from a 48-byte record 1, then,
// when n is above 3, records of 16 x n bytes; year y at record y - first + 2.
struct Archive {
  std::size_t bytes = 0;
  int32_t n = 0, first = 0, last = 0;
  std::map<int32_t, std::vector<float>> years;  // the n values of each year
  bool filler_zero = true;                      // every byte after the values is zero
};

inline Archive read_archive(const fs::path& p) {
  const std::string raw = read_file(p);
  Archive a;
  a.bytes = raw.size();
  if (raw.size() < 12) return a;
  a.n = le_i32(raw, 0);
  a.first = le_i32(raw, 4);
  a.last = le_i32(raw, 8);
  const std::size_t header_rec = 48;
  for (std::size_t i = 12; i < header_rec && i < raw.size(); ++i) {
    if (raw[i] != 0) a.filler_zero = false;
  }
  const std::size_t rec = a.n > 3 ? 16 * static_cast<std::size_t>(a.n) : header_rec;
  for (int32_t y = a.first; y <= a.last; ++y) {
    const std::size_t at = rec * static_cast<std::size_t>(y - a.first + 1);
    if (at + rec > raw.size()) break;
    std::vector<float> v;
    for (int32_t s = 0; s < a.n; ++s) v.push_back(le_f32(raw, at + 4 * s));
    for (std::size_t i = at + 4 * static_cast<std::size_t>(a.n); i < at + rec; ++i) {
      if (raw[i] != 0) a.filler_zero = false;
    }
    a.years[y] = v;
  }
  return a;
}

// The directory tree of one catchment.
class Catchment {
 public:
  explicit Catchment(std::string name = "creek") : name_(std::move(name)) {
    fs::create_directories(work());
    fs::create_directories(dir());
    fs::create_directories(archive_dir());
  }

  const std::string& name() const { return name_; }
  fs::path root() const { return tmp_.path(); }
  fs::path work() const { return root() / "work"; }
  fs::path dir() const { return root() / "catchments" / name_; }
  fs::path archive_dir() const { return root() / "archive" / "grnsdata"; }
  fs::path archive(const std::string& ext) const { return archive_dir() / (name_ + ext); }
  fs::path sc(int32_t s, const std::string& ext) const { return dir() / sc_name(s, ext); }

  // "brimot.par" naming "sub.dat", and a subcatchment data file of `nsub` records.
  void write_subcatchments(int32_t nsub) {
    std::string t = "Subcatchments of the test catchment\n  no  next  dist\n\n";
    for (int32_t s = 1; s <= nsub; ++s) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "%4d %4d  1.0  %d.0  1.0  0.5  6100%03d  3200%03d\n", s, s - 1,
                    s, s, s);
      t += buf;
    }
    write_subcatchment_text(t);
  }
  void write_subcatchment_text(const std::string& text) {
    write_file(dir() / "brimot.par", "sub.dat\nline 2\n");
    write_file(dir() / "sub.dat", text);
  }

  // The per-subcatchment files of one quantity.
  void write_sub_files(const std::string& ext, const Series& sr) {
    for (int32_t s = 1; s <= sr.nsub(); ++s) {
      write_file(sc(s, ext), sub_file_text(sr.first, sr.values[s - 1]));
    }
  }

  // The packed file of one quantity, line 1 in free format.
  void write_packed(const std::string& ext, const Series& sr) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " %11d %11d %11d\n", sr.nsub(), sr.first,
                  sr.first + sr.years() - 1);
    write_file(dir() / ("brimot" + ext), buf + packed_data_text(sr));
  }

  // The names of the files in the catchment directory, sorted.
  std::vector<std::string> files() const {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(dir())) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
  }

 private:
  std::string name_;
  test_support::TempDir tmp_{"brimot-grn-"};
};

}  // namespace brimot::greenness_test
