#pragma once
// A model state for the balance lines: dimensions set as the set-up sets them, the arrays
// created, the report on a string console, and every water site's annual file (and the error
// log) open in a directory of its own, as the run preparation leaves them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/model_counts.h"
#include "io/channels.h"
#include "io/format.h"
#include "model/alloc.h"
#include "model/state.h"
#include "support/console.h"
#include "support/files.h"

namespace brimot::test {

using test_support::read_file;
using test_support::split_lines;
using test_support::TempDir;
using Lines = std::vector<std::string>;

constexpr int32_t kUflow = 40;  // last input channel of the fixture

class BalanceRun {
 public:
  explicit BalanceRun(const Counts& c, bool open_files = true)
      : model_(std::make_unique<Model>(console_.console)) {
    Model& mm = *model_;
    set_counts(mm, c);
    ALLOC1(mm);
    mm.d.UFLOW = kUflow;
    mm.d.LUOUT = io::kConsoleOut;
    mm.d.INPUTOK = true;
    mm.d.IFIRST = 1;
    mm.d.CATDIR = "..\\catchments\\creek";
    // A channel plan as the set-up makes it.
    mm.d.USALT = kUflow + 1 + 3 * c.nof;
    mm.d.USEDS = mm.d.USALT + 3 * c.nos;
    mm.d.UPHOS = mm.d.USEDS + 2 * c.nod;
    mm.d.UPHOT = mm.d.UPHOS + 2 * c.nops;
    mm.d.UNITO = mm.d.UPHOT + 2 * c.nopt;
    mm.d.UNITH = mm.d.UNITO + 2 * c.nono;
    mm.d.UNITT = mm.d.UNITH + 2 * c.nonh;
    mm.d.ULAKE = mm.d.UNITT + 2 * c.nont;
    if (open_files && !c.fit) {
      mm.ch.open(log_channel(), path("brimot.log"), io::OpenStatus::Replace);
      for (int32_t i = 1; i <= c.nof; ++i) {
        mm.ch.open(annual_channel(i), path("annual" + std::to_string(i)), io::OpenStatus::Replace);
      }
    }
  }

  Model& m() { return *model_; }
  int32_t log_channel() const { return kUflow + 1; }
  int32_t annual_channel(int32_t i) const { return kUflow + 3 * i + 1; }
  std::string path(const std::string& name) const { return (dir_.path() / name).string(); }
  const TempDir& dir() const { return dir_; }

  std::string output() const { return console_.output(); }
  Lines lines() const { return split_lines(console_.output()); }
  void clear_output() { console_.out.str(""); }

  // What a file holds so far (its channel is flushed first).
  Lines file(const std::string& name) {
    model_->ch.flush_all();
    return split_lines(read_file(path(name)));
  }
  Lines annual(int32_t i) { return file("annual" + std::to_string(i)); }
  Lines log() { return file("brimot.log"); }

 private:
  TempDir dir_;
  test_support::StringConsole console_;
  std::unique_ptr<Model> model_;
};

// The layouts, for expected lines whose values a test works out by hand.
inline std::string annual_line(std::initializer_list<io::Out> items) {
  std::string s = io::format("(I4,1X,I6,2F8.1,2F7.1,2F8.1,4F8.1,F6.2,I6,2F8.2)", items);
  s.pop_back();
  return s;
}
inline std::string total_line(std::initializer_list<io::Out> items) {
  std::string s = io::format("('TOTAL',I6,2F8.1,2F7.1,2F8.1,4F8.1,6X,I6,2F8.1)", items);
  s.pop_back();
  return s;
}
inline std::string site_line(std::initializer_list<io::Out> items) {
  std::string s = io::format("(I3,I6,2F8.1,2F7.1,2F8.1,4F8.1,I6,2F8.2)", items);
  s.pop_back();
  return s;
}

}  // namespace brimot::test
