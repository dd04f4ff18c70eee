// Rainfall-data warnings.
#include "model/out/warnings.h"

#include <cstdint>
#include <string>

#include "io/channels.h"
#include "io/types.h"
#include "model/setup/setup.h"
#include "model/state.h"

namespace brimot {
namespace {

constexpr std::size_t kFormLength = 72;

// Decimal digits of a count by integer arithmetic (a single-precision logarithm just below a
// power of ten would give one too few); 1 for counts below 10, 0 included.
int32_t count_digits(int32_t n) {
  int32_t digits = 1;
  for (int64_t limit = 10; n >= limit; limit *= 10) ++digits;
  return digits;
}

// The format text of a count between two literals, blank-padded to its stored length.
std::string count_form(std::string_view before, int32_t digits, std::string_view after) {
  return pad(std::string(before) + "i" + std::to_string(digits) + std::string(after), kFormLength);
}

// Writes n by `form` on the report channel and into the error log. A text without a lower-case
// "s" loses its last "S" for a count of 1 (the capital texts here: OBSERVATION, DAY.).
void write_count(Model& m, int32_t n, std::string form) {
  if (n == 1 && form.find('s') == std::string::npos) {
    const std::size_t at = form.rfind('S');
    if (at != std::string::npos) {
      form.erase(at, 1);
      form.push_back(' ');
    }
  }
  PRFORM(m, n, true, true, form, "null_str", m.d.FITMODE);
  m.ch.write(m.d.UFLOW + 1, rtrim(form), {n});
}

}  // namespace

void WARNSUMM(Model& m) {
  DECLAR& d = m.d;
  const int32_t log = d.UFLOW + 1;
  if (d.NDRYDAYS == 0) {
    m.ch.write(d.LUOUT, "(/,/,'  THERE WERE NO DAYS WITHOUT ANY RAINFALL OBSERVATIONS')", {});
    m.ch.write(log, "(/,'  THERE WERE NO DAYS WITHOUT ANY RAINFALL OBSERVATIONS')", {});
  } else {
    write_count(m, d.NDRYDAYS,
                count_form("('  THERE WERE ',", count_digits(d.NDRYDAYS),
                           ",' DAYS WITHOUT ANY RAINFALL OBSERVATIONS')"));
  }
  if (d.NRAINR > 0) {
    write_count(m, d.NRESDAYS,
                count_form("('  RESERVE RAINFALL DATA WAS USED ON ',", count_digits(d.NRESDAYS),
                           ",' DAYS.')"));
  }
  if (d.NDRYDAYS + d.NRESDAYS > 0) {
    m.ch.write(d.LUOUT, "(/,'  [ SEE THE FILE ',A,'\\brimot.log FOR DETAILS ]')",
               {d.CATDIR.trimmed()});
  }
}

}  // namespace brimot
