#pragma once
// The objective of an optimisation run and its file "objfun.tmp", the model's answer to the
// optimising program outside it. The end of an optimisation run calls, after the statistics of
// the last kind (and the salt concentration statistics) and before the channels are closed:
//   write_objective(m);
#include <cstdint>
#include <string>
#include <string_view>

namespace brimot {

struct Model;

inline constexpr const char* kObjectiveFileName = "objfun.tmp";
// The objective of a failed fit: the single-precision -9999.9, exactly -9999.900390625.
inline constexpr double kObjectiveFailed = static_cast<double>(-9999.9f);

struct Objective {
  // Truncated maxima of the daily efficiencies of every kind with sites (-99 without water
  // sites), and with RECSTAT of the recession, unfilled, concentration, water monthly/annual
  // and salt monthly/annual efficiencies (0 without RECSTAT).
  int32_t MAXEFF = 0, MAXRECF = 0, MAXRECX = 0, MAXCONC = 0, MAXMAF = 0, MAXMAS = 0;
  double OBJFUN = kObjectiveFailed;
  bool failed = true;  // OBJFUN is the failure value
  int32_t terms = 0;   // terms that the switches select
};

// A maximum turned into an integer: truncated toward zero; beyond the 32-bit range, or not a
// number, the most negative 32-bit value.
int32_t truncated(float x);

// The objective from the statistic arrays and weights of the model: the weighted mean of the
// efficiencies of every observed site and selected term. The statistic of a site is the entry
// at its observation column, its weight the entry at its position in the kind's site list. The
// failure value is taken when every efficiency of the failure test is -100 or below, when the
// weights of the counted entries add to 0, and when a counted term is not a finite number.
Objective objective_value(const Model& m);

// The values of the file: the objective, then every entry of the listed statistic arrays, in
// free format; a statistic that is not a finite number is written as -9999.999.
std::string objective_text(const Model& m, double OBJFUN);

// Writes `text` to a temporary file beside `path` and renames it over `path`: an optimiser
// reads either the old file or the whole new one. A failure deletes the temporary file and ends
// the run with a report naming the channel (7) and `path`.
void replace_objective_file(Model& m, std::string_view path, std::string_view text);

// objective_value, then the file "objfun.tmp" in the working directory. Only in an
// optimisation run; a simulation run neither creates nor changes the file.
void write_objective(Model& m);

}  // namespace brimot
