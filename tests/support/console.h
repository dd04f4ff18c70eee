#pragma once
// Consoles for tests: input from a script of lines (a line may run an action just before the
// program reads it) or from a text, everything written kept for comparison.
#include <cstddef>
#include <functional>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "io/console.h"

namespace brimot::test_support {

// Console input given line by line; a line may carry an action run just before the program
// reads it, i.e. while the program waits at its prompt. After the last line: end of input.
class ScriptedInput : public std::streambuf {
 public:
  struct Line {
    std::string text;
    std::function<void()> before = nullptr;  // run just before the line is read
  };
  explicit ScriptedInput(std::vector<Line> lines) : lines_(std::move(lines)) {}
  std::size_t lines_read() const { return next_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (next_ >= lines_.size()) return traits_type::eof();
    Line& l = lines_[next_++];
    if (l.before) l.before();
    cur_ = l.text + "\n";
    setg(cur_.data(), cur_.data(), cur_.data() + cur_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::vector<Line> lines_;
  std::size_t next_ = 0;
  std::string cur_;
};

// An io::Console reading a script of lines.
class ScriptedConsole {
 public:
  explicit ScriptedConsole(std::vector<ScriptedInput::Line> lines = {})
      : script_(std::move(lines)), in_(&script_), console_(in_, out_) {}
  ScriptedConsole(const ScriptedConsole&) = delete;
  ScriptedConsole& operator=(const ScriptedConsole&) = delete;

  io::Console& console() { return console_; }
  std::string output() const { return out_.str(); }
  void clear_output() { out_.str(""); }
  std::size_t lines_read() const { return script_.lines_read(); }

 private:
  ScriptedInput script_;
  std::istream in_;
  std::ostringstream out_;
  io::Console console_;
};

// An io::Console reading `typed` as it stands.
struct StringConsole {
  explicit StringConsole(const std::string& typed = "") : in(typed) {}
  StringConsole(const StringConsole&) = delete;
  StringConsole& operator=(const StringConsole&) = delete;

  std::string output() const { return out.str(); }

  std::istringstream in;
  std::ostringstream out;
  io::Console console{in, out};
};

}  // namespace brimot::test_support
