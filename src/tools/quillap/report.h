#pragma once
// Messages of the rainfall builder that end a run.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/channels.h"

namespace brimot::quillap {

// "INPUT ERROR:" and the detail lines, indented by two blanks, on the console, then the closing
// line; ends the run with a non-zero status.
[[noreturn]] void input_error(io::Channels& ch, const std::vector<std::string>& details);

// "line 7 of ..\catchments\creek\rainfile.par"
std::string line_ref(int64_t number, std::string_view path);

// A date as the messages show it: "05-03-2011".
std::string date_text(int32_t day, int32_t month, int32_t year);

}  // namespace brimot::quillap
