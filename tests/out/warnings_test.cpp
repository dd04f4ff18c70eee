// The rainfall-data warnings on the report channel and at the end of the error log.
#include "model/out/warnings.h"

#include <gtest/gtest.h>

#include <string>

#include "out/balance_fixture.h"

namespace brimot::test {
namespace {

const std::string kNone = "  THERE WERE NO DAYS WITHOUT ANY RAINFALL OBSERVATIONS";
const std::string kPointer = "  [ SEE THE FILE ..\\catchments\\creek\\brimot.log FOR DETAILS ]";

std::string dry(const std::string& n, bool plural = true) {
  return "  THERE WERE " + n + " DAYS WITHOUT ANY RAINFALL OBSERVATION" + (plural ? "S" : "");
}
std::string reserve(const std::string& n, bool plural = true) {
  return "  RESERVE RAINFALL DATA WAS USED ON " + n + (plural ? " DAYS." : " DAY.");
}

struct Case {
  int32_t dry_days, reserve_files, reserve_days;
  Lines console, log;
};

TEST(RainfallWarnings, CountsInFieldsOfTheirOwnWidth) {
  const Case cases[] = {
      {0, 0, 0, {"", "", kNone}, {"", kNone}},
      {1, 0, 0, {dry("1", false), "", kPointer}, {dry("1", false)}},
      {9, 0, 0, {dry("9"), "", kPointer}, {dry("9")}},
      {10, 0, 0, {dry("10"), "", kPointer}, {dry("10")}},
      {99, 0, 0, {dry("99"), "", kPointer}, {dry("99")}},
      {100, 0, 0, {dry("100"), "", kPointer}, {dry("100")}},
      // Digits by integer arithmetic: a single-precision logarithm of 9 999 995 is 7.0.
      {9999995, 0, 0, {dry("9999995"), "", kPointer}, {dry("9999995")}},
      // Reserve files configured but never used: the count 0 in one digit, no pointer.
      {0, 2, 0, {"", "", kNone, reserve("0")}, {"", kNone, reserve("0")}},
      {0,
       1,
       1,
       {"", "", kNone, reserve("1", false), "", kPointer},
       {"", kNone, reserve("1", false)}},
      {0, 3, 9, {"", "", kNone, reserve("9"), "", kPointer}, {"", kNone, reserve("9")}},
      {7, 3, 10, {dry("7"), reserve("10"), "", kPointer}, {dry("7"), reserve("10")}},
      {1,
       1,
       100,
       {dry("1", false), reserve("100"), "", kPointer},
       {dry("1", false), reserve("100")}},
      // Without reserve files no reserve line, whatever the count says.
      {0, 0, 5, {"", "", kNone, "", kPointer}, {"", kNone}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dry_days) + " " + std::to_string(c.reserve_files) + " " +
                 std::to_string(c.reserve_days));
    BalanceRun run({.nsub = 1, .nrainr = c.reserve_files, .nday = 2});
    run.m().d.NDRYDAYS = c.dry_days;
    run.m().d.NRESDAYS = c.reserve_days;
    WARNSUMM(run.m());
    EXPECT_EQ(run.lines(), c.console);
    EXPECT_EQ(run.log(), c.log);
  }
}

// The log's earlier records stay: the totals follow them.
TEST(RainfallWarnings, TheTotalsFollowTheLogsRecords) {
  BalanceRun run({.nsub = 1, .nday = 2});
  run.m().ch.write(run.log_channel(), "('day record')", {});
  run.m().d.NDRYDAYS = 12;
  WARNSUMM(run.m());
  EXPECT_EQ(run.log(), (Lines{"day record", dry("12")}));
}

}  // namespace
}  // namespace brimot::test
