// Fertiliser counts that the fertiliser file cannot hold are refused before the model state is
// sized from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/channels.h"
#include "model/setup/setup.h"
#include "setup/catchment_fixture.h"
#include "setup/model_run.h"

namespace brimot::testing {
namespace {

// `lines` lines of amounts after the count's line, one application's amount on each.
std::string fertiliser_file(const std::string& count_line, int lines) {
  std::string s = count_line + "\n";
  for (int i = 1; i <= lines; ++i) s += "   " + std::to_string(i) + "   1.41\n";
  return s;
}

// The day-and-month pairs of `n` applications, all on 15 April.
std::string pairs(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += " 15 4";
  return s;
}

TEST(RobustFertiliser, CountsBeyondTheFileAreRefused) {
  struct Case {
    const char* what;
    bool phosphorus;  // else nitrogen
    std::string file;
    int status;  // -1: FINDDIMS returns
    int32_t count;
    std::string report;
  };
  const std::string phos = "I/O error on channel 14, file ..\\archive\\/phosdata\\creek.fer: ";
  const std::string nitr = "I/O error on channel 15, file ..\\archive\\/nitrdata\\creek.fer: ";
  const std::vector<Case> cases = {
      // A slip of the keyboard: 2 000 000 000 applications would ask for 24 GB of amounts.
      // 2147483647 = 99 x 21691754 + 1.
      {"absurd phosphorus count", true, fertiliser_file("2000000000 15 4", 3), 1, 0,
       phos + "line 1: the count of applications (2000000000) needs 20202021 or more lines of "
              "amounts after it; the file holds 3"},
      {"absurd nitrogen count", false, fertiliser_file("2147483647 15 4", 3), 1, 0,
       nitr + "line 1: the count of applications (2147483647) needs 21691755 or more lines of "
              "amounts after it; the file holds 3"},
      // 199 applications need two lines of amounts per subcatchment; two lines in all are
      // too few even for the first.
      {"one application more than the lines hold", true, fertiliser_file("199" + pairs(199), 2), 1,
       0,
       phos + "line 1: the count of applications (199) needs 3 or more lines of amounts after "
              "it; the file holds 2"},
      {"an empty file after the count", true, "5 1 1 2 2 3 3 4 4 5 5\n", 1, 0,
       phos + "line 1: the count of applications (5) needs 1 or more lines of amounts after it; "
              "the file holds 0"},
      // Counts the file can hold keep FINDDIMS's behaviour: only the count is read.
      {"198 applications in two lines", true, fertiliser_file("198" + pairs(198), 2), -1, 198, ""},
      {"three applications on three subcatchments", true, fertiliser_file("3 15 4 1 7 20 10", 3),
       -1, 3, ""},
      {"no applications and no amounts", true, "0\n", -1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir root;
    Catchment cat;
    // A soluble-phosphorus or an ammonium site makes FINDDIMS read that nutrient's count.
    cat.par.sections[c.phosphorus ? 3 : 6] = {site_line(2, 1.0), kSectionEnd};
    cat.files.push_back(
        {std::string("archive/") + (c.phosphorus ? "phosdata" : "nitrdata") + "/creek.fer",
         c.file});
    cat.write(root.path());
    ChangeDir cwd(root.path() / "work");
    ModelRun run;
    skip_dialogue(run.m(), "creek");
    ASSERT_EQ(run.run(FINDDIMS), c.status) << run.output();
    if (c.status == -1) {
      EXPECT_EQ(c.phosphorus ? run.m().d.NFERP : run.m().d.NFERN, c.count);
      // The file is left rewound for the input stage, which reads it again from its count.
      std::string line;
      ASSERT_EQ(run.m().ch.try_read_line(c.phosphorus ? 14 : 15, line), io::IoStat::Ok);
      EXPECT_EQ(line, c.file.substr(0, c.file.find('\n')));
      continue;
    }
    const std::vector<std::string> lines = run.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], c.report);
    EXPECT_EQ(lines.back(), "Programme terminated unsuccessfully.  No output.");
  }
}

}  // namespace
}  // namespace brimot::testing
