#pragma once
// The run set-up dialogue and the dimensions of a catchment; the set-up summary, the error log
// and the message helpers that every input routine uses.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "io/format.h"
#include "io/types.h"

namespace brimot {

struct Model;

// Dialogue (unless RESTART is 120), parameter file, its head, the subcatchment, soil and
// fertiliser files: every dimension of the model state. Leaves channels 1, 2 and 12 (14, 15 when
// read) open and rewound.
void FINDDIMS(Model& m);
// The version banner on the report channel.
void VERSION(Model& m);
// Counts one observed-data section of the parameter file (channel 1): files and sites.
void GAUGEDIM(Model& m, int32_t& files, int32_t& sites);

// The set-up summary and, in a simulation run, the error log "brimot.log" with its head.
void CONFIRM(Model& m);
// One summary line: `IOSTAT` "r" for observed files read, "w" for sites predicted.
void WRITECONF(Model& m, int32_t n, std::string_view FLUX, std::string_view IED,
               std::string_view IOSTAT, bool fit);
// Puts the digit count of n into the first occurrence of `marker` in `FORM`, drops the last
// lower-case "s" when `singular` and n is 1, and writes n by `FORM` to LUOUT when `print`.
// `fit` has no effect.
void PRFORM(Model& m, int32_t n, bool singular, bool print, std::string& FORM,
            std::string_view marker, bool fit);
// Clears ok and reports "<label> data file, <file>, does not exist." when the file is missing.
void EXISTF(Model& m, L4& ok, std::string_view file, std::string_view label);
// Closes the set-up channels after a pass (or 22..unit after the run); after a pass with invalid
// inputs asks for a corrected parameter file and arms the repeat.
void CLOSEF(Model& m, int32_t unit);

// The command line of the model: NARGS, RESTART 0 and LUOUT 6. With four or more arguments the
// run is an unattended optimisation run: the catchment is argument 2 and the report file (channel
// 9, written over) argument 4, each without its first character, and RESTART is 120. Fewer
// arguments are left to the dialogue of FINDDIMS.
void read_command_line(Model& m);

// The input stage of a set-up pass, run between ALLOC1 and the sub-links (FINDDATA): it reads and
// checks every input, sets UFLOW (the last input channel), LINKLEN, LIVESUB, NWARM and Vel_0,
// and clears INPUTOK for every fault it finds.
using InputStage = std::function<void(Model&)>;

// One pass of the set-up loop: the state of an earlier pass released, FINDDIMS, NDAY, NPSITE,
// NNSITE and NUTRI, ALLOC1, `input_stage` (when given), NWARM limited to NDAY, NEWLINKS and
// NSUBLK, ALLOC2, CLOSEF(UFLOW). Every step runs even when an earlier one cleared INPUTOK.
void setup_pass(Model& m, const InputStage& input_stage);
// Passes until one ends with valid inputs; from the second on without the dialogue.
void setup_loop(Model& m, const InputStage& input_stage);

// NEWLINKS(k) = CEILING(LINKLEN(k) x LIVESUB(k) / Vel_0), 0 for a link that is not live, and
// NSUBLK, their sum. With a Vel_0 that is not above 0 (the input stage has reported it) every
// count is 0; counts beyond 32-bit integers are an input error.
void set_sub_links(Model& m);

// The subcatchment count of a subcatchment data file by FINDDIMS's own rule (header lines up to
// the first blank one, trailing blank records do not count); also used by the greenness tool.
// Error: the file cannot be opened; End: the file ends inside its header.
io::IoStat count_subcatchments(std::string_view path, int32_t& nsub);

}  // namespace brimot
