// The model-parameter block: its groups, its range tests and their messages, and the faults of a
// block that is cut short or holds values that cannot be read. The expected message lines were
// checked against gfortran writing the same edit descriptors.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "input/fixture.h"
#include "input/full_fixture.h"
#include "io/channels.h"
#include "model/input/finddata.h"

namespace brimot::testing {
namespace {

using Lines = std::vector<std::string>;

// Output sites per kind, as FINDDIMS counts them; only whether each is above 0 matters here.
struct Sites {
  // A count of 0 leaves that kind out of the run. The member defaults let a case name a single
  // count, as in {.totp = 1}, and one kind is enough to bring in its group: totp alone has the
  // phosphorus lines read and tested, no3 alone the nitrogen lines.
  int32_t salt = 0, seds = 0, solp = 0, totp = 0, no3 = 0, nh4 = 0, totn = 0;
};
const Sites kWaterOnly{};
const Sites kEveryKind{1, 1, 1, 1, 1, 1, 1};

// READPARS on a block in a file of its own, opened on channel 1 as FINDDATA leaves it.
class BlockRun {
 public:
  // The constructor performs the whole run, so a test can influence READPARS only through
  // `before`. The hook is called once the site counts and INPUTOK are set but before the block is
  // opened, which is the moment to preset parameters or to move the report to another channel.
  BlockRun(const Lines& block, const Sites& s, bool fit = false,
           const std::function<void(Model&)>& before = nullptr) {
    // The block has to be on disk before channel 1 is opened below, because status Old expects an
    // existing file.
    write_file(tmp_.path() / "work" / "block.par", join_lines(block));
    rig_ =
        std::make_unique<ModelRig>(tmp_.path(), "creek", std::vector<ScriptedInput::Line>{}, fit);
    DECLAR& d = m().d;
    d.NOS = s.salt;
    d.NOD = s.seds;
    d.NOPS = s.solp;
    d.NOPT = s.totp;
    d.NONO = s.no3;
    d.NONH = s.nh4;
    d.NONT = s.totn;
    // Set to true here so that a false value after the run shows that an input error was found.
    d.INPUTOK = true;
    // Calling an empty std::function throws std::bad_function_call, so the default null hook must
    // be skipped.
    if (before) before(m());
    m().ch.open(1, "block.par", io::OpenStatus::Old);
    READPARS(m());
  }
  Model& m() { return rig_->m; }
  Lines lines() const { return split_lines(rig_->output()); }
  // The console after the B_bar line, which comes first in every run.
  Lines messages() const {
    // The first line is dropped without looking at it, so a run that failed to write the B_bar
    // line would lose the start of its first message and fail the comparison. The empty check
    // matters because erasing from an empty vector is undefined.
    Lines l = lines();
    if (!l.empty()) l.erase(l.begin());
    return l;
  }

 private:
  // Members are destroyed in reverse order, so declaring the directory first keeps it alive until
  // the rig and its open channels are gone.
  TempDir tmp_;
  // Held by pointer because the rig is built in the constructor body, after the block file has
  // been written.
  std::unique_ptr<ModelRig> rig_;
};

// The valid block with some lines (1-based) replaced.
Lines block_with(const std::map<int, std::string>& edits) {
  Lines b = valid_parameter_block();
  for (const auto& [line, text] : edits) b.at(static_cast<std::size_t>(line - 1)) = text;
  return b;
}

// One message is three console lines: a blank one, the heading and the detail. All three reach the
// console as long as LUOUT has not been pointed at another channel.
Lines error(const std::string& detail) { return {"", "INPUT ERROR:", detail}; }
const Lines kHeadingOnly = {"", "INPUT ERROR:"};

// Messages are compared as one flat list, so their order counts as well as their text.
Lines join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The name brimot.par is part of the message text: the fixture's file is called block.par and the
// same line is still expected. Messages about unreadable values, in contrast, give the name of the
// opened file.
const Lines kBlockCutShort = {
    "", "INPUT ERROR:", "  Failed to find sufficient parameters in parameter file, brimot.par."};

TEST(ParameterBlock, ValidBlockWithLabelsIsReadIntoEveryGroup) {
  BlockRun run(valid_parameter_block(), kEveryKind);
  // The B_bar line alone means that no message was written for any group.
  EXPECT_EQ(run.lines(), Lines{kBbarLine});
  EXPECT_TRUE(run.m().d.INPUTOK);
  const PARS& p = run.m().p;
  EXPECT_EQ(p.A_bar, 100.0);
  EXPECT_EQ(p.B_bar, 500.0);
  EXPECT_EQ(p.D_bar, 20.0);
  EXPECT_EQ(p.Ks_A, 10.0);
  EXPECT_EQ(p.Vel_0, 2.0);
  EXPECT_EQ(p.dVel, 0.1);
  EXPECT_EQ(p.dMu3, 0.3);
  EXPECT_EQ(p.c_p, 0.2);
  EXPECT_EQ(p.seddeg, 0.1);
  EXPECT_EQ(p.kyp, 0.5);
  EXPECT_EQ(p.zop, 0.5);
  EXPECT_EQ(p.kyn, 0.5);
  EXPECT_EQ(p.kbn, 0.1);
}

// Every range test of the block, its order, widths and strict bounds, run by run.
TEST(ParameterBlock, RangeTests) {
  struct Case {
    const char* what;
    Sites sites;
    // An optimisation run keeps one test, that Vel_0 is above 0, and words it differently for
    // negative values: -2 is then "not greater than zero", while an ordinary run reports -13 as
    // "less than zero".
    bool fit;
    std::map<int, std::string> edits;
    // An empty list stands for a passing block, and the loop below then also expects INPUTOK to
    // stay true.
    Lines expected;  // after the B_bar line
  };
  const std::vector<Case> cases = {
      {"every general test, in the order of the list, Ks_A twice",
       kWaterOnly,
       false,
       {{5, "-1"},
        {6, "-2"},
        {7, "-3"},
        {8, "-4 -5"},
        {9, "0 1.5"},
        {10, "0.0001 0.5"},
        {11, "-0.5"},
        {12, "0 -6"},
        {13, "-7 -8"},
        {14, "-9 -10"},
        {15, "-11 -12"},
        {16, "-13 -14"},
        {17, "-15"},
        {18, "-16 0 -17"}},
       join({error("  Ks_A (=  -2.00) is less than zero."),
             error("  Ks_F (=  -3.00) is less than zero."),
             error("  Betaw_A (=  -1.00) is less than zero."),
             error("  K_mcr (=  -4.00) is less than zero."),
             error("  Beta_mcr (=  -5.00) is less than zero."),
             error("  Beta_g (=  1.500) is not in the range 0.0 to 1.0."),
             error("  Alpha_b (=   0.00) is less than   (=   0.00)."),
             error("  Beta_b (=   0.50) is less than   (=   1.00)."),
             kHeadingOnly,
             error("  dGamma_d (=   0.00) is not greater than zero."),
             error("  dGamma_b (=  -7.00) is not greater than zero."),
             error("  dGamma_f (=  -9.00) is not greater than zero."),
             error("  Delta_d (=  -6.00) is less than zero."),
             error("  Delta_b (=  -8.00) is less than zero."),
             error("  Delta_f (= -10.00) is less than zero."),
             error("  f_s0 (= -11.00) is less than zero."),
             error("  df_s (= -12.00) is less than zero."),
             error("  Vel_0 (= -13.00) is less than zero."),
             error("  dVel (= -14.00) is less than zero."),
             error("  Omega (= -15.00) is less than zero."),
             error("  dMu1 (= -16.00) is less than zero."),
             error("  dMu2 (=   0.00) is not greater than zero."),
             error("  dMu3 (= -17.00) is less than zero."),
             error("  Ks_A (=  -2.00) is less than zero.")})},
      {"every salt test",
       {.salt = 1},
       false,
       {{19, "-1 -2 -3"},
        {20, "-4 -5"},
        {21, "-6 -7"},
        {22, "-8 -9"},
        {23, "-10 -11"},
        {24, "0"},
        {25, "-12 -13"},
        {26, "-14 -15"}},
       join({error("  SA_bar (=  -1.00) is less than zero."),
             error("  SB_bar (=  -2.00) is less than zero."),
             error("  SF_bar (=  -3.00) is less than zero."),
             error("  SP_bar (=  -4.00) is less than zero."),
             error("  alphaclsb (=  -6.00) is less than zero."),
             error("  betaclsb (=  -7.00) is less than zero."),
             error("  alphaclsp (=  -8.00) is less than zero."),
             error("  betaclsp (=  -9.00) is less than zero."),
             error("  c_p (=   0.00) is not greater than zero."),
             error("  B_ref (= -12.00) is less than zero."),
             error("  r_ref (= -13.00) is less than zero."),
             error("  bkr (= -14.00) is less than zero."),
             error("  bkb (= -15.00) is less than zero.")})},
      {"every sediment test",
       {.seds = 1},
       false,
       {{27, "-1 -2"}, {28, "-3 -4"}, {29, "-5 -6"}},
       join({error("  erosa (=  -1.00) is less than zero."),
             error("  erosb (=  -2.00) is less than zero."),
             error("  sedcapa (=  -3.00) is less than zero."),
             error("  sedcapb (=  -4.00) is less than zero."),
             error("  delivr (=  -5.00) is less than zero."),
             error("  seddeg (=  -6.00) is less than zero.")})},
      {"every phosphorus test; sediment read but not tested without sediment sites",
       {.totp = 1},
       false,
       {{27, "-1 -2"},
        {30, "-1"},
        {31, "-2"},
        {32, "-3 -4 1.25"},
        {33, "-5 -0.5 -6"},
        {34, "2 3"},
        {35, "-7"}},
       join({error("  cpp (=  -1.00) is less than zero."),
             error("  kup (=  -2.00) is less than zero."),
             error("  krp (=  -3.00) is less than zero."),
             error("  ktp (=  -4.00) is less than zero."),
             error("  kop (=  -5.00) is less than zero."),
             error("  zop (= -0.500) is not in the range 0.0 to 1.0."),
             error("  kep (=  -6.00) is less than zero."),
             error("  zrp (=  2.000) is not in the range 0.0 to 1.0."),
             error("  zdp (=  3.000) is not in the range 0.0 to 1.0."),
             error("  kbp (=  -7.00) is less than zero."),
             error("  kyp (=  1.250) is not in the range 0.0 to 1.0.")})},
      {"every nitrogen test",
       {.no3 = 1},
       false,
       {{36, "-1 -2"},
        {37, "1.1 1.2"},
        {38, "1.3 1.4"},
        {39, "-3 1.5"},
        {40, "-4 1.6"},
        {41, "-5 -6"},
        {42, "-7 1.7 -8"},
        {43, "1.8 1.9"},
        {44, "-9"}},
       join({error("  cpno3 (=  -1.00) is less than zero."),
             error("  cpnh4 (=  -2.00) is less than zero."),
             error("  kmn (=  1.100) is not in the range 0.0 to 1.0."),
             error("  kvn (=  1.200) is not in the range 0.0 to 1.0."),
             error("  knn (=  1.300) is not in the range 0.0 to 1.0."),
             error("  kdn (=  1.400) is not in the range 0.0 to 1.0."),
             error("  kfn (=  -3.00) is less than zero."),
             error("  kun (=  1.500) is not in the range 0.0 to 1.0."),
             error("  krn (=  -4.00) is less than zero."),
             error("  kln (=  -5.00) is less than zero."),
             error("  ktn (=  -6.00) is less than zero."),
             error("  kon (=  -7.00) is less than zero."),
             error("  zon (=  1.700) is not in the range 0.0 to 1.0."),
             error("  ken (=  -8.00) is less than zero."),
             error("  zrn (=  1.800) is not in the range 0.0 to 1.0."),
             error("  zdn (=  1.900) is not in the range 0.0 to 1.0."),
             error("  kbn (=  -9.00) is less than zero."),
             error("  kyn (=  1.600) is not in the range 0.0 to 1.0.")})},
      {"Alpha_b on its lower bound fails; the bound prints as 0.00",
       kWaterOnly,
       false,
       {{10, "0.00024 2.0"}},
       error("  Alpha_b (=   0.00) is less than   (=   0.00).")},
      {"Alpha_b on its upper bound fails",
       kWaterOnly,
       false,
       {{10, "100000.0 2.0"}},
       error("  Alpha_b (=100000.00) is greater than   (=100000.00).")},
      {"Beta_b on its bounds fails",
       kWaterOnly,
       false,
       {{10, "1.0 1.0"}},
       error("  Beta_b (=   1.00) is less than   (=   1.00).")},
      {"Beta_b on its upper bound fails",
       kWaterOnly,
       false,
       {{10, "1.0 10000.0"}},
       error("  Beta_b (= 10000.00) is greater than   (= 10000.00).")},
      {"Beta_g of 0 and of 1 pass", kWaterOnly, false, {{9, "0 0"}}, {}},
      {"Beta_g of 1 passes", kWaterOnly, false, {{9, "0 1"}}, {}},
      {"Beta_g just below 0 fails with three decimals",
       kWaterOnly,
       false,
       {{9, "0 -0.001"}},
       error("  Beta_g (= -0.001) is not in the range 0.0 to 1.0.")},
      {"Ks_A of 0 and Delta_d of 0 pass", kWaterOnly, false, {{6, "0"}, {12, "0.1 0"}}, {}},
      {"Gamma_a of 0: the heading alone", kWaterOnly, false, {{11, "0"}}, kHeadingOnly},
      {"a value too wide for F7.2 is a field of asterisks",
       kWaterOnly,
       false,
       {{7, "-1000"}},
       error("  Ks_F (=*******) is less than zero.")},
      {"-999.99 still fits F7.2",
       kWaterOnly,
       false,
       {{7, "-999.99"}},
       error("  Ks_F (=-999.99) is less than zero.")},
      {"Vel_0 of 0 is refused: the sub-links are cut by it",
       kWaterOnly,
       false,
       {{16, "0 0.1"}},
       error("  Vel_0 (=   0.00) is not greater than zero.")},
      {"without salt sites the salt lines are passed over, text and all",
       kWaterOnly,
       false,
       {{19, "salt is not simulated"}, {24, "-1"}},
       {}},
      {"without sediment, phosphorus or nitrogen sites their lines are not tested",
       {.salt = 1},
       false,
       {{27, "-1 -1"}, {32, "x"}, {44, "-1"}},
       {}},
      {"an optimisation run tests no range",
       kEveryKind,
       true,
       {{6, "-2"}, {9, "0 1.5"}, {11, "0"}, {24, "-1"}, {32, "-3 -4 2"}, {44, "-9"}},
       {}},
      {"an optimisation run refuses a Vel_0 of 0",
       kWaterOnly,
       true,
       {{16, "0 0.1"}},
       error("  Vel_0 (=   0.00) is not greater than zero.")},
      {"an optimisation run refuses a negative Vel_0",
       kWaterOnly,
       true,
       {{16, "-2 0.1"}},
       error("  Vel_0 (=  -2.00) is not greater than zero.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a directory, rig and model of its own, so no parameter or cleared flag
    // carries over from the case before.
    BlockRun run(block_with(c.edits), c.sites, c.fit);
    EXPECT_EQ(run.messages(), c.expected);
    EXPECT_EQ(bool(run.m().d.INPUTOK), c.expected.empty());
  }
}

TEST(ParameterBlock, HeadingOnTheConsoleDetailOnTheReportChannel) {
  // A directory separate from the one inside BlockRun, because the hook needs the path while that
  // object is still being constructed. Declared first, it also outlives the run.
  TempDir report_dir;
  const fs::path report = report_dir.path() / "report.txt";
  // The channel must be open and LUOUT set before READPARS starts, and the constructor calls
  // READPARS itself, so this can only be done in the hook.
  BlockRun run(block_with({{6, "-2"}, {11, "0"}}), kWaterOnly, false, [&](Model& m) {
    m.ch.open(9, report.string(), io::OpenStatus::Replace);
    m.d.LUOUT = 9;
  });
  // Closed before the file is read back, so that everything written to it is on disk.
  run.m().ch.close(9);
  // Three headings for two edited lines: Ks_A, then Gamma_a, then Ks_A a second time. The report
  // below has only two lines, because Gamma_a gives no detail.
  EXPECT_EQ(run.lines(), join({{kBbarLine}, kHeadingOnly, kHeadingOnly, kHeadingOnly}));
  EXPECT_EQ(split_lines(read_file(report)), (Lines{"  Ks_A (=  -2.00) is less than zero.",
                                                   "  Ks_A (=  -2.00) is less than zero."}));
}

TEST(ParameterBlock, BlockCutShort) {
  struct Case {
    const char* what;
    Sites sites;
    bool fit;
    // At most 44, since resize would pad a longer block with empty lines instead of cutting it.
    std::size_t lines;  // of the valid block
  };
  const std::vector<Case> cases = {
      {"the last line missing", kEveryKind, false, 43},
      {"the last line missing in an optimisation run", kEveryKind, true, 43},
      {"inside the salt lines, which the run passes over", kWaterOnly, false, 20},
      {"inside the nitrogen lines, which the run passes over", {.salt = 1}, false, 40},
      {"no block at all", kWaterOnly, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lines block = valid_parameter_block();
    block.resize(c.lines);
    if (c.lines > 5) block[5] = "-2";  // Ks_A
    BlockRun run(block, c.sites, c.fit);
    // One message, and no range test of the negative Ks_A.
    EXPECT_EQ(run.messages(), kBlockCutShort);
    EXPECT_FALSE(run.m().d.INPUTOK);
  }
}

TEST(ParameterBlock, ValuesThatCannotBeReadAreReportedWithTheirLine) {
  BlockRun run(block_with({{4, "two   Beta_d"}, {10, "1.0 big   Alpha_b Beta_b"}, {16, "NaN 0.1"}}),
               kWaterOnly, false, [](Model& m) {
                 // Preset so that a parameter left alone can be told from one that was read: the
                 // valid block would give Vel_0 the value 2, not 3.
                 m.p.Beta_d = 7.0;
                 m.p.Vel_0 = 3.0;
               });
  EXPECT_EQ(run.messages(),
            join({{"", "INPUT ERROR:",
                   "  A value on line 4 of the parameter file, block.par, cannot be read as a "
                   "number:",
                   "  line 4 of the model-parameter block gives Beta_d."},
                  {"", "INPUT ERROR:",
                   "  A value on line 10 of the parameter file, block.par, cannot be read as a "
                   "number:",
                   "  line 10 of the model-parameter block gives Alpha_b and Beta_b."},
                  {"", "INPUT ERROR:",
                   "  A value on line 16 of the parameter file, block.par, cannot be read as a "
                   "number:",
                   "  line 16 of the model-parameter block gives Vel_0 and dVel."}}));
  EXPECT_FALSE(run.m().d.INPUTOK);
  // The lines after a bad one are read as they stand; the bad ones leave their parameters.
  EXPECT_EQ(run.m().p.Beta_d, 7.0);
  EXPECT_EQ(run.m().p.Vel_0, 3.0);
  EXPECT_EQ(run.m().p.Ks_A, 10.0);
  EXPECT_EQ(run.m().p.kbn, 0.0);  // nitrogen lines passed over
}

TEST(ParameterBlock, GroupsPassedOverKeepTheirValues) {
  // The three numbers are readable on purpose: if the salt line were taken in, SA_bar would become
  // 9 instead of keeping its 4.
  BlockRun run(block_with({{19, "9 9 9"}}), kWaterOnly, false, [](Model& m) {
    m.p.SA_bar = 4.0;
    m.p.erosa = 5.0;
  });
  EXPECT_TRUE(run.m().d.INPUTOK);
  EXPECT_EQ(run.m().p.SA_bar, 4.0);
  EXPECT_EQ(run.m().p.erosa, 5.0);
  EXPECT_EQ(run.m().p.dMu3, 0.3);
}

// PARCHECK on its own, with a bound name, a flag of its own and check kinds beyond those of the
// block.
TEST(RangeTest, KindsBoundNamesAndTheCallersFlag) {
  struct Case {
    const char* what;
    double value, bound;
    // Kind 1 wants a value from 0 to 1, kind 2 one above the bound and kind 3 one below it. The
    // other kinds tried here, 7 and -5, want a value above the bound and fail with the heading
    // alone.
    int32_t kind;
    // A pass never sets the flag back to true, so a caller can run many tests on one flag and look
    // at it once at the end.
    bool flag_before;
    bool flag_after;
    Lines report;  // the detail line, when the test fails
  };
  // The detail lines differ in format by kind: F7.3 for kind 1, F7.2 for kind 2 and F9.2 for kind
  // 3, which is why 7.00 has more leading blanks than 1.50.
  const std::vector<Case> cases = {
      {"kind 2 names its bound",
       1.5,
       2.25,
       2,
       true,
       false,
       {"  Lk (=   1.50) is less than Lmin (=   2.25)."}},
      {"kind 3 names its bound",
       7.0,
       5.0,
       3,
       true,
       false,
       {"  Lk (=     7.00) is greater than Lmin (=     5.00)."}},
      {"kind 1 ignores its bound", 0.5, 5.0, 1, true, true, {}},
      {"kind 1 fails above 1 whatever the bound",
       1.5,
       5.0,
       1,
       true,
       false,
       {"  Lk (=  1.500) is not in the range 0.0 to 1.0."}},
      {"kind 7 passes above its bound", 3.0, 2.0, 7, true, true, {}},
      {"kind 7 fails on its bound with no detail line", 2.0, 2.0, 7, true, false, {}},
      {"kind -5 behaves like kind 7", 1.0, 2.0, -5, true, false, {}},
      {"a pass leaves a cleared flag cleared", 3.0, 0.0, -1, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir tmp;
    const fs::path report = tmp.path() / "report.txt";
    ModelRig rig(tmp.path(), "creek");
    Model& m = rig.m;
    m.ch.open(9, report.string(), io::OpenStatus::Replace);
    m.d.LUOUT = 9;
    // Set to true while a separate flag is passed to PARCHECK, so the check after the call can
    // show that the model's own flag was not touched.
    m.d.INPUTOK = true;
    L4 flag = c.flag_before;
    PARCHECK(m, c.value, c.bound, c.kind, "Lk", "Lmin", flag);
    m.ch.close(9);
    EXPECT_EQ(bool(flag), c.flag_after);
    EXPECT_TRUE(m.d.INPUTOK);  // only the flag passed is cleared
    // Failure is inferred from the flag going from true to false. A case that starts with a
    // cleared flag must therefore be one that passes, or its heading would be unexpected here.
    const bool failed = c.flag_before && !c.flag_after;
    // With LUOUT on channel 9 the console receives the blank line and the heading, and the detail
    // goes to the report checked next.
    EXPECT_EQ(split_lines(rig.output()), failed ? (Lines{"", "INPUT ERROR:"}) : Lines{});
    EXPECT_EQ(split_lines(read_file(report)), c.report);
  }
}

}  // namespace
}  // namespace brimot::testing
