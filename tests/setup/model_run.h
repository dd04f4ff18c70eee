#pragma once
// A model state on a scripted console: the lines typed come from a script (each may run an action
// just before it is read), everything written to the console is kept for comparison.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "io/console.h"
#include "io/program_end.h"
#include "model/state.h"
#include "setup/catchment_fixture.h"
#include "support/console.h"

namespace brimot::testing {

class ModelRun {
 public:
  explicit ModelRun(std::vector<ScriptedInput::Line> typed = {},
                    std::vector<std::string> args = {"brimot"})
      : console_(std::move(typed)), model_(std::make_unique<Model>(console_.console())) {
    model_->cl = CommandLine(std::move(args));
    model_->d.NARGS = static_cast<int32_t>(model_->cl.args.size()) - 1;
  }

  Model& m() { return *model_; }

  // Runs `step`; returns the status of the program's end, or -1 when the step returned.
  int run(const std::function<void(Model&)>& step) {
    try {
      step(*model_);
    } catch (const io::ProgramEnd& e) {
      return e.status;
    }
    return -1;
  }

  std::string output() const { return console_.output(); }
  std::vector<std::string> lines() const { return split_lines(console_.output()); }
  std::size_t lines_typed() const { return console_.lines_read(); }

 private:
  test_support::ScriptedConsole console_;
  std::unique_ptr<Model> model_;
};

// Sets the state that the unattended command line leaves: the dialogue is skipped.
inline void skip_dialogue(Model& m, const std::string& name, bool fit = false) {
  m.d.RESTART = 120;
  m.d.CATCHMENTNAME = name;
  m.d.CATDIR = std::string(m.d.CATCHROOT.trimmed()) + std::string(m.d.CATCHMENTNAME.full());
  m.d.FITMODE = fit;
}

// The banner line of either run mode.
inline std::string banner(bool fit) {
  return std::string("BRIMOT:   version 6.1 [Quintaloy]    (") +
         (fit ? "Simplex optmisation" : "Simulation") + " mode)     31-Dec-2002 ";
}

}  // namespace brimot::testing
