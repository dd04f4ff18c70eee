// The too-many-channels message when reports go to a report file: only the line with the
// maximum goes to the report channel, the heading and the advice stay on the console.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "input/fixture.h"
#include "io/channels.h"
#include "model/input/input.h"

namespace brimot::testing {
namespace {

TEST(OutputChannels, TooManyChannelsSplitsItsMessageBetweenConsoleAndReportFile) {
  TempDir tmp;
  const std::string report = (tmp.path() / "report.txt").string();
  std::istringstream in;
  std::ostringstream out;
  io::Console console{in, out};
  Model m{console};
  DECLAR& d = m.d;
  m.ch.open(9, report, io::OpenStatus::Unknown);
  d.LUOUT = 9;
  d.INPUTOK = true;
  d.UFLOW = 22;
  d.NOF = 1000;  // 22 + 1 + 3000 = 3023
  plan_output_channels(m);
  m.ch.close(9);
  EXPECT_FALSE(d.INPUTOK);
  EXPECT_EQ(read_file(report),
            "  You have specified too many LOGICAL :: I/O units.  The maximum allowed is 3000.\n");
  EXPECT_EQ(out.str(),
            "\nINPUT ERROR:\n"
            "  This total comprises one unit for each rainfall, runoff, saltload, sediment and "
            "nutrient input\n"
            "  file, three units per subcatchment for runoff, saltload, sediment and nutrient "
            "output. \n"
            "\n"
            "  It is suggested that you run BRIMOT at least twice (with different output\n"
            "  specifiers in the parameter file) to obtain all the required output.\n");
}

}  // namespace
}  // namespace brimot::testing
