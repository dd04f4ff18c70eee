/*
 * Moves text and lines between two streams, with line_open_ tracking an unfinished output line:
 * writes set it from their last character, reads clear it, and fail() consults it before
 * reporting.
 */
#include "io/console.h"

#include <istream>
#include <ostream>

#include "io/program_end.h"

namespace brimot::io {

Console::Console(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

void Console::write(std::string_view text) {
  // Empty text has no last character to test, so line_open_ keeps its value.
  if (text.empty()) return;
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
  line_open_ = text.back() != '\n';
}

void Console::flush() { out_.flush(); }

void Console::bell() {
  out_.put('\a');
  out_.flush();
}

void Console::await_input() {
  if (before_read_) before_read_();
  out_.flush();
}

IoStat Console::next(std::string_view& record) {
  await_input();
  // A last line without a newline still succeeds here; only reading nothing at all fails.
  if (!std::getline(in_, line_)) fail("");
  // A typed line ends the prompt's record.
  line_open_ = false;
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  // The view points into line_, so the next read overwrites it; read_line() returns a copy.
  record = line_;
  return IoStat::Ok;
}

std::string Console::read_line() {
  std::string_view r;
  next(r);
  return std::string(r);
}

void Console::pause() {
  std::string_view r;
  next(r);
}

void Console::pause_after_cancel() {
  await_input();
  std::getline(in_, line_);
  line_open_ = false;
}

void Console::fail(std::string_view report) {
  if (line_open_) out_.put('\n');
  if (!report.empty()) {
    out_.write(report.data(), static_cast<std::streamsize>(report.size()));
    if (report.back() != '\n') out_.put('\n');
  }
  out_ << kTerminatedNoOutput << '\n';
  out_.flush();
  line_open_ = false;
  throw ProgramEnd{1};
}

}  // namespace brimot::io
