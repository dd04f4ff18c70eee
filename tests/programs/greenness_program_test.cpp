// The built gelmor and fostrel programs on a catchment in a temporary directory: the round trip
// through the packed files and the exit statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "greenness/greenness_fixture.h"
#include "support/program.h"

namespace brimot::greenness_test {
namespace {

using Result = test_support::ProgramRun;

// Runs a built program in the catchment's working directory with `typed` as its input.
Result run_program(const Catchment& c, const std::string& program, const std::string& args,
                   const std::string& typed) {
  return test_support::run_program(c.work(), program, args, typed, c.root());
}

TEST(GreennessPrograms, RoundTrip) {
  Catchment c;
  c.write_subcatchments(4);
  const Series g = make_series(4, 6, 1990, 1), r = make_series(4, 6, 1990, 2);
  c.write_sub_files(".grn", g);
  c.write_sub_files(".rip", r);
  // The bytes are read before packing because the subcatchment files are gone once gelmor has
  // succeeded. Each subcatchment adds its .grn and then its .rip, the order that the second
  // reading has to repeat.
  std::vector<std::string> before;
  for (int32_t s = 1; s <= 4; ++s) {
    before.push_back(read_file(c.sc(s, ".grn")));
    before.push_back(read_file(c.sc(s, ".rip")));
  }

  const Result packed = run_program(c, "gelmor", "creek", "");
  ASSERT_EQ(packed.status, 0) << packed.out;
  // No subcatchment file is left at this point, so whatever is read after unpacking must have been
  // written by fostrel and cannot be a leftover of the set-up.
  EXPECT_EQ(c.files(),
            (std::vector<std::string>{"brimot.grn", "brimot.par", "brimot.rip", "sub.dat"}));
  const Archive a = read_archive(c.archive(".grn"));
  EXPECT_EQ(a.bytes, 64u * 7);
  // The series starts in 1990, so 1995 is index 5, the last of its six years. `values` is indexed
  // by subcatchment and then year, while a packed year holds one value per subcatchment, in order.
  EXPECT_EQ(a.years.at(1995),
            (std::vector<float>{g.values[0][5], g.values[1][5], g.values[2][5], g.values[3][5]}));

  const Result unpacked = run_program(c, "fostrel", "creek", "");
  ASSERT_EQ(unpacked.status, 0) << unpacked.out;
  std::vector<std::string> after;
  for (int32_t s = 1; s <= 4; ++s) {
    after.push_back(read_file(c.sc(s, ".grn")));
    after.push_back(read_file(c.sc(s, ".rip")));
  }
  // Whole files are compared as text, so a change of layout fails here as well as a changed value.
  EXPECT_EQ(after, before);
}

TEST(GreennessPrograms, ExitStatuses) {
  struct Case {
    std::string what, program, args, typed;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"packing ended by the user", "gelmor", "", "\n\n", true},
      {"packing ended by the user, the input closed during the pause", "gelmor", "", "\n", true},
      {"unpacking ended by the user", "fostrel", "", "\n", true},
      {"packing, catchment missing, no more input", "gelmor", "nowhere", "", false},
      {"unpacking, catchment missing, no more input", "fostrel", "nowhere", "", false},
      {"packing, a subcatchment file missing", "gelmor", "creek", "", false},
      {"unpacking, no packed file", "fostrel", "creek", "", false},
  };
  // Each case builds its own catchment, so no case sees files left by another.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Catchment c;
    c.write_subcatchments(3);
    c.write_sub_files(".grn", make_series(3, 2));
    c.write_sub_files(".rip", make_series(3, 2));
    // This gap is what makes packing "creek" fail; unpacking it fails because no packed file was
    // ever written.
    fs::remove(c.sc(3, ".rip"));
    const Result r = run_program(c, k.program, k.args, k.typed);
    if (k.ok) {
      EXPECT_EQ(r.status, 0) << r.out;
    } else {
      EXPECT_NE(r.status, 0) << r.out;
    }
    // Neither program may create the missing file, whether it ends normally or fails.
    EXPECT_FALSE(fs::exists(c.sc(3, ".rip")));
  }
}

}  // namespace
}  // namespace brimot::greenness_test
