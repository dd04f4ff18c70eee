// The console: prompts, typed lines, the bell, and the end of a run whose input is closed.
#include "io/console.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "io/channels.h"
#include "io/program_end.h"

namespace brimot::io {
namespace {

// The text expected last on the console when a run ends in these tests.
const std::string kClosing = std::string(kTerminatedNoOutput) + "\n";

TEST(Console, TypedLinesAndBell) {
  // Three kinds of line: one ended by CR LF, whose CR must be dropped, an empty one that must not
  // pass for the end of input, and a last one without a line end.
  std::istringstream in("creek\r\n\nsimplex");
  std::ostringstream out;
  Console con(in, out);
  con.write("Print name of catchment (<return> to exit):  ");
  EXPECT_EQ(con.read_line(), "creek");
  EXPECT_EQ(con.read_line(), "");
  con.write("Press <return> to continue ... ");
  con.pause();  // the last line needs no line end
  con.bell();
  // Typed lines are not copied to the output, so the two prompts stand side by side, and the bell
  // adds a single character with no line end.
  EXPECT_EQ(out.str(),
            "Print name of catchment (<return> to exit):  Press <return> to continue ... \a");
}

TEST(Console, ClosedInputEndsTheRunAtTheFirstPrompt) {
  // Empty input, input that ends inside a read, and a stream that can no longer be read.
  const std::string prompt = "Print name of catchment (<return> to exit):  ";
  struct Case {
    const char* name;
    std::string typed;
    std::function<void(Console&, Channels&)> ask;
    std::string shown;  // console output before the closing line
  };
  // An open prompt line gets a line end before the closing line, while output that already ended
  // its line, as in the pause case, gets none.
  const Case cases[] = {
      {"prompt, then a line", "",
       [&](Console& c, Channels&) {
         c.write(prompt);
         c.read_line();
       },
       prompt + "\n"},
      {"pause", "",
       [&](Console& c, Channels&) {
         c.write("Press <return> to continue\n");
         c.pause();
       },
       "Press <return> to continue\n"},
      {"second prompt after the last line", "creek\n",
       [&](Console& c, Channels&) {
         c.write(prompt);
         c.read_line();
         c.write(prompt);
         c.read_line();
       },
       prompt + prompt + "\n"},
      {"formatted read of the name", "",
       [&](Console&, Channels& ch) {
         // The two slashes give the two leading line ends, and the $ leaves the prompt's line
         // open, so ending the run must add the last one.
         ch.write(kConsoleOut, "(/,/,'Print name of catchment (<return> to exit):  ',$)", {});
         Chars<16> name;
         ch.read(kConsoleIn, "(A)", {name});
       },
       "\n\n" + prompt + "\n"},
      {"free-format read of no value (wait for Enter)", "",
       [&](Console&, Channels& ch) { ch.read_list(kConsoleIn, {}); }, ""},
      {"free-format read continuing over lines", "1 2\n",
       [&](Console&, Channels& ch) {
         // The typed line supplies a and b only; the read goes to the next line for c and meets
         // the end there.
         int32_t a, b, c;
         ch.read_list(kConsoleIn, {a, b, c});
       },
       ""},
      {"record source at end", "",
       [&](Console&, Channels& ch) {
         std::string line;
         (void)ch.try_read_line(kConsoleIn, line);
       },
       ""},
  };
  for (const Case& c : cases) {
    for (bool broken : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.name << (broken ? ", stream broken" : ""));
      std::istringstream in(c.typed);
      // Set before the Console is built, so the first read fails even where text is waiting.
      if (broken) in.setstate(std::ios::badbit);
      std::ostringstream out;
      Console con(in, out);
      Channels ch(con);
      int status = 0;
      try {
        c.ask(con, ch);
        // Asking again after the end must not loop either.
        for (int i = 0; i < 3; ++i) con.read_line();
        ADD_FAILURE() << "the read returned";
      } catch (const ProgramEnd& e) {
        status = e.status;
      }
      EXPECT_NE(status, 0);
      std::string want = c.shown;
      // On a broken stream the typed "creek" cannot be read, so the run ends at the first prompt
      // and the second is not shown.
      if (broken && c.typed == "creek\n") want = prompt + "\n";
      EXPECT_EQ(out.str(), want + kClosing);
    }
  }
}

TEST(Console, FailReportsThenCloses) {
  std::istringstream in;
  std::ostringstream out;
  Console con(in, out);
  con.write("Print name:  ");
  try {
    con.fail("I/O error on channel 1, file brimot.par: end of file");
    // Reached only if fail() returns; it must end the run by throwing.
    FAIL();
  } catch (const ProgramEnd& e) {
    EXPECT_EQ(e.status, 1);
  }
  EXPECT_EQ(out.str(),
            "Print name:  \nI/O error on channel 1, file brimot.par: end of file\n" + kClosing);
}

}  // namespace
}  // namespace brimot::io
