#pragma once
// What the packing tool gelmor and the unpacking tool fostrel share: the catchment-name
// dialogue and the names and layouts of the per-subcatchment and packed greenness files.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "io/channels.h"
#include "io/types.h"
#include "model/dos.h"

namespace brimot::greenness {

inline constexpr std::string_view kCatchRoot = "..\\catchments\\";
inline constexpr std::string_view kArchiveDir = "..\\archive\\grnsdata\\";

// Subcatchment numbers in file names have three digits.
inline constexpr int32_t kMaxNamedSubcatchments = 999;

// Per-subcatchment file: year in columns 1-4, value in 5-11.
inline constexpr std::string_view kSubFileLayout = "(I4,F7.3)";
inline constexpr std::string_view kSubValueLayout = "(TR4,F7.3)";
inline constexpr std::string_view kSubValueField = "(F7.3)";
// Each value of a packed file's data lines takes six columns.
inline constexpr std::string_view kPackedValueField = "(F6.3)";

// The two quantities, in the order they are handled.
struct Quantity {
  std::string_view ext;     // ".grn" or ".rip"
  std::string_view packed;  // "brimot.grn" or "brimot.rip"
  std::string_view label;   // for messages
};
inline constexpr Quantity kGreenness{".grn", "brimot.grn", "greenness"};
inline constexpr Quantity kRiparian{".rip", "brimot.rip", "riparian greenness"};

// The catchment-name dialogue of both tools. A single command-line argument is taken once as
// the name (its first 16 characters, not tested); otherwise the name is asked for on the
// console until a catchment directory of that name exists. Returns false when the user ends the
// program with an answer below "A" (after the closing line, and a pause for Enter when
// `pause_on_exit`). Sets `nargs` (0 once the argument was rejected), `name` and `catdir`.
bool ask_catchment(io::Channels& ch, const CommandLine& cl, int32_t& nargs, Chars<16>& name,
                   Chars<32>& catdir, bool pause_on_exit);

// True when a name sorts below "A" (blank-padded, in character order): no name.
bool name_missing(const Chars<16>& name);

// Stem of a per-subcatchment file: catchment directory, `sep`, "sc" and the number in three
// digits ("***" above 999).
std::string sub_stem(std::string_view catdir, char sep, int32_t s);

// Run-time format of a packed file's data lines: "(", nsub in four columns, "f6.3)".
std::string packed_line_format(int32_t nsub);

// The one record that `fmt` makes of `items`, without its line end.
std::string record_text(std::string_view fmt, std::initializer_list<io::Out> items);

// True when `v` is written by `field` (one edit descriptor such as "(F6.3)") without being
// replaced by asterisks.
bool fits_field(std::string_view field, float v);

}  // namespace brimot::greenness
