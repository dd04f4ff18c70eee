// Live subcatchments, the area of the live catchment, and the plan of output channels.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "io/channels.h"
#include "model/input/input.h"
#include "model/input/messages.h"
#include "model/setup/setup.h"
#include "model/state.h"

namespace brimot {
namespace {

using input_detail::input_error;
using input_detail::kParUnit;

// Finds which subcatchments a run must simulate and gives every kind of output its block of
// channel numbers. The marks start at the output sites and spread upstream along NEXT; they then
// give the live area, which later serves as a divisor. Both routines record a failed check by
// clearing INPUTOK and then return, so the caller has to test that flag. The site lists, NEXT and
// the areas must be filled first.
constexpr int kSubUnit = 2;
constexpr int64_t kLastChannel = 22 + 3000;

// Channel numbers are formed in 64 bits, so that a huge site count fails the limit instead of
// wrapping round below it.
int32_t channel(int64_t v) {
  // Only the upper end is clamped: 3000000000 becomes 2147483647, where a plain cast could turn
  // negative and look like a valid channel.
  return static_cast<int32_t>(std::min<int64_t>(v, std::numeric_limits<int32_t>::max()));
}

}  // namespace

void mark_live_subcatchments(Model& m) {
  DECLAR& d = m.d;
  const int32_t nsub = d.NSUB;
  const Array<int32_t>* lists[] = {&d.OFSUB,  &d.OSSUB,  &d.ODSUB,  &d.OPSSUB,
                                   &d.OPTSUB, &d.ONOSUB, &d.ONHSUB, &d.ONTSUB};
  d.LIVESUB.fill(0);
  for (const Array<int32_t>* list : lists) {
    for (int32_t k = 1; k <= list->size(); ++k) {
      const int32_t j = (*list)(k);
      // A refused site line can leave 0 in its list, so the range test keeps the index inside
      // LIVESUB.
      if (j >= 1 && j <= nsub) d.LIVESUB(j) = 1;
    }
  }
  // The output sites themselves, before the upstream marking below.
  std::vector<int32_t> site(d.LIVESUB.begin(), d.LIVESUB.end());
  for (int32_t i = 1; i <= nsub; ++i) {
    const int32_t next = d.NEXT(i);
    // One ascending pass is enough only where the downstream link has the lower number, so that
    // its mark is already final. With a site at 1, NEXT(2) = 1 and NEXT(3) = 2, the pass marks 2
    // and then, through it, 3.
    if (next > 0 && next <= nsub && d.LIVESUB(next) == 1) d.LIVESUB(i) = 1;
  }
  double live_area = 0.0;
  int32_t nlive = 0;
  for (int32_t i = 1; i <= nsub; ++i) {
    live_area += d.AREA(i) * d.LIVESUB(i);
    nlive += d.LIVESUB(i);
  }
  d.TOTAREA(0) = static_cast<float>(live_area);
  d.NLIVE = nlive;

  // Predictions and observations are divided by these areas.
  if (nlive == 0) {
    input_error(m, {"No subcatchment is live: the parameter file, " +
                        std::string(m.ch.name(kParUnit)) + ",",
                    "names no output site of water, salt, sediment or a nutrient."});
  }
  std::vector<std::string> no_area;
  for (int32_t i = 1; i <= nsub; ++i) {
    // Only output sites are tested, from the copy, because LIVESUB by now also marks the
    // subcatchments upstream of them.
    if (site[static_cast<std::size_t>(i - 1)] == 1 && d.TOTAREA(i) == 0.0f)
      no_area.push_back("to subcatchment " + std::to_string(i) + ", an output site.");
  }
  if (!no_area.empty()) {
    no_area.insert(no_area.begin(), "The subcatchment data file, " +
                                        std::string(m.ch.name(kSubUnit)) +
                                        ", gives an area upstream of 0");
    input_error(m, no_area);
  }
}

void plan_output_channels(Model& m) {
  DECLAR& d = m.d;
  if (d.FITMODE) {
    d.USALT = d.USEDS = d.UPHOS = d.UPHOT = d.UNITO = d.UNITH = d.UNITT = d.ULAKE = 0;
    return;
  }
  // Each base is the previous one plus the channels its kind takes. The extra 1 steps over the
  // error log on UFLOW + 1. With UFLOW = 22, NOF = 2 and NOS = 1, USALT is 29 and USEDS is 32.
  const int64_t usalt = int64_t{d.UFLOW} + 1 + 3 * int64_t{d.NOF};
  const int64_t useds = usalt + 3 * int64_t{d.NOS};
  const int64_t uphos = useds + 2 * int64_t{d.NOD};
  const int64_t uphot = uphos + 2 * int64_t{d.NOPS};
  const int64_t unito = uphot + 2 * int64_t{d.NOPT};
  const int64_t unith = unito + 2 * int64_t{d.NONO};
  const int64_t unitt = unith + 2 * int64_t{d.NONH};
  const int64_t ulake = unitt + 2 * int64_t{d.NONT};
  d.USALT = channel(usalt);
  d.USEDS = channel(useds);
  d.UPHOS = channel(uphos);
  d.UPHOT = channel(uphot);
  d.UNITO = channel(unito);
  d.UNITH = channel(unith);
  d.UNITT = channel(unitt);
  d.ULAKE = channel(ulake);
  // The test uses the unclamped 64-bit sum; a base of exactly 3022 still passes.
  if (ulake <= kLastChannel) return;
  m.ch.write(io::kConsoleOut, "(/,'INPUT ERROR:')", {});
  std::string form =
      "('  You have specified too many LOGICAL :: I/O units.  The maximum allowed is ',i1,'.')";
  PRFORM(m, 3000, false, true, form, "1", d.FITMODE);
  m.ch.write(io::kConsoleOut,
             "('  This total comprises one unit for each rainfall, runoff, saltload, sediment and "
             "nutrient input',/,'  file, three units per subcatchment for runoff, saltload, "
             "sediment and nutrient output. ',/,/,'  It is suggested that you run BRIMOT at least "
             "twice (with different output',/,'  specifiers in the parameter file) to obtain all "
             "the required output.')",
             {});
  // Cleared by hand because this message goes to the console, not through input_error.
  d.INPUTOK = false;
}

}  // namespace brimot
