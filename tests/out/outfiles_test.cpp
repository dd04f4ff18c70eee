// The per-site output files: names, channels, the annual heading, text store lines and direct
// store records (decoded byte by byte), lake files, and the failures of opens and writes.
#include "model/out/outfiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/driver/prepare.h"
#include "out/out_fixture.h"
#include "support/bytes.h"

namespace brimot::testing {
namespace {

using test_support::le_f32;
using test_support::le_i32;
using test_support::read_file;
using test_support::split_lines;
using test_support::write_file;

constexpr const char* kCatdir = "..\\catchments\\abc";

// A catchment of `nsub` subcatchments, one site of each kind given, the run of `nday` days from
// day number 731 on.
struct Sites {
  int32_t nsub = 12, nday = 3, nof = 0, nos = 0, nod = 0, nops = 0, nopt = 0, nono = 0, nonh = 0,
          nont = 0, nlak = 0, nsublk = 0;
};

struct SiteRun : OutModel {
  explicit SiteRun(const Sites& s, bool text) : OutModel(counts(s)) {
    DECLAR& d = m.d;
    d.CATDIR = kCatdir;
    d.ASCIIOUT = text;
    d.JSTART = 731;
    d.JEND = 731 + s.nday - 1;
    // The channel plan as the input stage leaves it.
    d.UFLOW = 40;
    d.USALT = d.UFLOW + 1 + 3 * d.NOF;
    d.USEDS = d.USALT + 3 * d.NOS;
    d.UPHOS = d.USEDS + 2 * d.NOD;
    d.UPHOT = d.UPHOS + 2 * d.NOPS;
    d.UNITO = d.UPHOT + 2 * d.NOPT;
    d.UNITH = d.UNITO + 2 * d.NONO;
    d.UNITT = d.UNITH + 2 * d.NONH;
    d.ULAKE = d.UNITT + 2 * d.NONT;
  }
  static test::Counts counts(const Sites& s) {
    test::Counts c;
    c.nsub = s.nsub;
    c.nday = s.nday;
    c.nof = s.nof;
    c.nos = s.nos;
    c.nod = s.nod;
    c.nops = s.nops;
    c.nopt = s.nopt;
    c.nono = s.nono;
    c.nonh = s.nonh;
    c.nont = s.nont;
    c.nlak = s.nlak;
    c.nsublk = s.nsublk;
    return c;
  }
  void open(const char* kind, int32_t base, const Array<int32_t>& osub,
            const Array<int32_t>& isub) {
    m.d.OUTKIND = kind;
    OPENOUTF(m, base, osub, isub);
  }
};

TEST(SiteFilePrefix, NumbersOfEveryWidth) {
  EXPECT_EQ(site_file_prefix(kCatdir, 7), "..\\catchments\\abc/sc007_");
  EXPECT_EQ(site_file_prefix("..\\catchments\\abc      ", 999), "..\\catchments\\abc/sc999_");
  // All the digits, so that sites above 999 keep files of their own.
  EXPECT_EQ(site_file_prefix(kCatdir, 1000), "..\\catchments\\abc/sc1000_");
  EXPECT_EQ(site_file_prefix(kCatdir, 12345), "..\\catchments\\abc/sc12345_");
}

TEST(Openoutf, WaterSiteInTextMode) {
  CatchmentDir dir;
  Sites s;
  s.nof = 1;
  SiteRun r(s, true);
  DECLAR& d = r.m.d;
  d.OFSUB(1) = 7;
  r.open("flow", 40, d.OFSUB, d.IFSUB);
  EXPECT_EQ(r.m.ch.name(42), "..\\catchments\\abc/sc007_store.wat");
  EXPECT_EQ(r.m.ch.name(43), "..\\catchments\\abc/sc007_daily.wat");
  EXPECT_EQ(r.m.ch.name(44), "..\\catchments\\abc/sc007_annual.wat");
  EXPECT_FALSE(r.m.ch.is_open(41));
  EXPECT_FALSE(r.m.ch.is_open(45));

  // Run day 1, day number 731: I5, I7, then F13.2 for A, D, B, F; a value too wide is asterisks.
  d.IDAY = 1;
  d.JDAY = 731;
  WRITESTORES(r.m, 1, 40, 12.345f, 0.0f, -3.5f, 1.0e12f, 99.0f);
  d.IDAY = 2;
  d.JDAY = 732;
  WRITESTORES(r.m, 1, 40, 1.005f, 2.0f, 3.0f, 4.0f, 5.0f);
  r.m.ch.flush_all();
  EXPECT_EQ(read_file(dir.file("sc007_store.wat")),
            "    1    731        12.35         0.00        -3.50*************\n"
            "    2    732         1.00         2.00         3.00         4.00\n");
  const std::string annual = read_file(dir.file("sc007_annual.wat"));
  EXPECT_EQ(annual, std::string(kAnnualHeading) + "\n");
  EXPECT_EQ(kAnnualHeading.size(), 95u);
  EXPECT_EQ(read_file(dir.file("sc007_daily.wat")), "");
}

TEST(Openoutf, TextFileOfAnEarlierRunIsWrittenOver) {
  CatchmentDir dir;
  write_file(dir.file("sc003_store.sal"), "old line 1\nold line 2\nold line 3\n");
  Sites s;
  s.nos = 2;
  SiteRun r(s, true);
  DECLAR& d = r.m.d;
  d.OSSUB(1) = 3;
  d.OSSUB(2) = 5;
  r.open("salt", 41, d.OSSUB, d.ISSUB);
  // Site i uses channels 3i + 40 and 3i + 41; a salt site has no annual file.
  EXPECT_EQ(r.m.ch.name(43), "..\\catchments\\abc/sc003_store.sal");
  EXPECT_EQ(r.m.ch.name(44), "..\\catchments\\abc/sc003_daily.sal");
  EXPECT_FALSE(r.m.ch.is_open(45));
  EXPECT_EQ(r.m.ch.name(46), "..\\catchments\\abc/sc005_store.sal");
  EXPECT_EQ(r.m.ch.name(47), "..\\catchments\\abc/sc005_daily.sal");
  EXPECT_FALSE(r.m.ch.is_open(48));
  d.IDAY = 1;
  d.JDAY = 731;
  WRITESTORES(r.m, 1, 41, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f);
  r.m.ch.flush_all();
  EXPECT_EQ(read_file(dir.file("sc003_store.sal")),
            "    1    731         1.00         2.00         3.00         4.00         5.00\n");
}

// Lakes 1 "Swan" and 2 "Heron" on the outlet sub-links of links 12 and 4.
void set_lakes(SiteRun& r) {
  DECLAR& d = r.m.d;
  d.LAKNAME(1) = "Swan";
  d.LAKNAME(2) = "Heron";
  d.NEWLINKS(4) = 1;
  d.MAXLN(4) = 1;
  d.NEWLINKS(12) = 2;
  d.MAXLN(12) = 3;
  d.LAKLINK(1) = 2;
  d.LAKLINK(2) = 1;
}

Sites lake_sites() {
  Sites s;
  s.nlak = 2;
  s.nsublk = 3;
  return s;
}

TEST(Openoutf, LakeFilesInTextModeAreNamedAfterTheirLakes) {
  CatchmentDir dir;
  SiteRun r(lake_sites(), true);
  set_lakes(r);
  DECLAR& d = r.m.d;
  // Listed in the order of the lakes.
  d.OLSUB(1) = 12;
  d.OLSUB(2) = 4;
  const int32_t base = d.ULAKE + 1;
  r.open("lake", base, d.OLSUB, d.ILSUB);
  EXPECT_EQ(r.m.ch.name(d.ULAKE + 2), "..\\catchments\\abc/sc012_Swan.lak");
  EXPECT_FALSE(r.m.ch.is_open(d.ULAKE + 3));
  EXPECT_EQ(r.m.ch.name(d.ULAKE + 4), "..\\catchments\\abc/sc004_Heron.lak");
  r.m.ch.close_all();

  // Listed the other way round: each file still bears the name of the lake it records.
  d.OLSUB(1) = 4;
  d.OLSUB(2) = 12;
  r.open("lake", base, d.OLSUB, d.ILSUB);
  EXPECT_EQ(r.m.ch.name(d.ULAKE + 2), "..\\catchments\\abc/sc004_Heron.lak");
  EXPECT_EQ(r.m.ch.name(d.ULAKE + 4), "..\\catchments\\abc/sc012_Swan.lak");
  EXPECT_EQ(site_lake(r.m, 4), 2);
  EXPECT_EQ(site_lake(r.m, 12), 1);
  EXPECT_EQ(site_lake(r.m, 5), 0);  // no sub-link
  r.m.ch.close_all();

  // A name with path separators stays in the catchment directory.
  d.LAKNAME(1) = "..\\..\\up/x";
  r.open("lake", base, d.OLSUB, d.ILSUB);
  EXPECT_EQ(r.m.ch.name(d.ULAKE + 4), "..\\catchments\\abc/sc012_.._.._up_x.lak");
  r.m.ch.close_all();
  EXPECT_TRUE(fs::exists(dir.file("sc012_.._.._up_x.lak")));
}

TEST(Openoutf, LakeFilesInDirectMode) {
  CatchmentDir dir;
  write_file(dir.file("sc012_Swan.lak"), "from an earlier run\n");
  SiteRun r(lake_sites(), false);
  set_lakes(r);
  DECLAR& d = r.m.d;
  d.OLSUB(1) = 12;
  d.OLSUB(2) = 4;
  r.open("lake", d.ULAKE + 1, d.OLSUB, d.ILSUB);
  EXPECT_EQ(r.m.ch.name(d.ULAKE + 2), "..\\catchments\\abc/sc012_store.lak");
  EXPECT_EQ(r.m.ch.record(d.ULAKE + 2).record_bytes(), 80);
  EXPECT_EQ(r.m.ch.name(d.ULAKE + 3), "..\\catchments\\abc/sc012_daily.lak");
  r.m.ch.close_all();
  EXPECT_FALSE(fs::exists(dir.file("sc012_Swan.lak")));
  EXPECT_FALSE(fs::exists(dir.file("sc004_Heron.lak")));
  EXPECT_EQ(read_file(dir.file("sc012_daily.lak")), "");
  // Records 1 and 2 zero, 3 and 4 the first and last day, each word at the start of 80 bytes.
  const std::string store = read_file(dir.file("sc012_store.lak"));
  ASSERT_EQ(store.size(), 4u * 80u);
  EXPECT_EQ(store.substr(0, 160), std::string(160, '\0'));
  EXPECT_EQ(le_i32(store, 160), 731);
  EXPECT_EQ(le_i32(store, 240), 733);
  EXPECT_EQ(store.substr(164, 76), std::string(76, '\0'));
}

TEST(Openoutf, WaterSiteInDirectModeOverAYear) {
  CatchmentDir dir;
  // A store file of a longer earlier run, and stale text files.
  write_file(dir.file("sc007_store.wat"), std::string(400 * 64, '\x55'));
  write_file(dir.file("sc002_daily.wat"), "stale\n");
  Sites s;
  s.nof = 2;
  s.nday = 365;
  SiteRun r(s, false);
  DECLAR& d = r.m.d;
  d.OFSUB(1) = 7;
  d.OFSUB(2) = 2;
  d.IFSUB(2) = 1;  // the second site is observed
  r.open("flow", 40, d.OFSUB, d.IFSUB);
  EXPECT_EQ(r.m.ch.record(42).record_bytes(), 64);
  EXPECT_EQ(r.m.ch.record(43).record_bytes(), 1476 * 4);
  EXPECT_EQ(r.m.ch.record(46).record_bytes(), 2952 * 4);
  EXPECT_EQ(r.m.ch.name(44), "..\\catchments\\abc/sc007_annual.wat");
  EXPECT_EQ(r.m.ch.name(47), "..\\catchments\\abc/sc002_annual.wat");
  for (int32_t day = 1; day <= 365; ++day) {
    d.IDAY = day;
    d.JDAY = 730 + day;
    WRITESTORES(r.m, 1, 40, static_cast<float>(day), 0.5f, -1.25f, 1.0e12f, 77.0f);
  }
  r.m.ch.close_all();
  const std::string store = read_file(dir.file("sc007_store.wat"));
  // Nothing of the earlier run survives: the file ends with record 369, day 365.
  ASSERT_EQ(store.size(), 369u * 64u);
  EXPECT_EQ(le_i32(store, 2 * 64), 731);
  EXPECT_EQ(le_i32(store, 3 * 64), 1095);
  for (int32_t day : {1, 200, 365}) {
    const std::size_t at = static_cast<std::size_t>(4 + day - 1) * 64;
    EXPECT_EQ(le_f32(store, at), static_cast<float>(day));
    EXPECT_EQ(le_f32(store, at + 4), 0.5f);
    EXPECT_EQ(le_f32(store, at + 8), -1.25f);
    EXPECT_EQ(le_f32(store, at + 12), 1.0e12f);
    EXPECT_EQ(store.substr(at + 16, 48), std::string(48, '\0'));  // four values, then zeros
  }
  EXPECT_EQ(read_file(dir.file("sc002_daily.wat")), "");
}

TEST(Openoutf, OpenThatFailsNamesTheChannelAndTheFile) {
  CatchmentDir dir;
  fs::create_directories(dir.file("sc007_daily.wat"));
  Sites s;
  s.nof = 1;
  SiteRun r(s, true);
  r.m.d.OFSUB(1) = 7;
  EXPECT_EQ(r.run([&] { r.open("flow", 40, r.m.d.OFSUB, r.m.d.IFSUB); }), 1);
  EXPECT_NE(r.output().find("channel 43, file ..\\catchments\\abc/sc007_daily.wat"),
            std::string::npos)
      << r.output();
  EXPECT_NE(r.output().find("Programme terminated unsuccessfully.  No output."), std::string::npos);
}

TEST(Writestores, FullDiskEndsTheRunNamingTheFile) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  CatchmentDir dir;
  fs::create_symlink("/dev/full", dir.file("sc007_store.wat"));
  Sites s;
  s.nof = 1;
  SiteRun r(s, true);
  r.m.d.OFSUB(1) = 7;
  r.open("flow", 40, r.m.d.OFSUB, r.m.d.IFSUB);
  r.m.d.IDAY = 1;
  EXPECT_EQ(r.run([&] {
    WRITESTORES(r.m, 1, 40, 1.0f, 2.0f, 3.0f, 4.0f, 0.0f);
    r.m.ch.flush_all();
  }),
            1);
  EXPECT_NE(r.output().find("channel 42, file ..\\catchments\\abc/sc007_store.wat"),
            std::string::npos)
      << r.output();
}

// One site of every kind at subcatchment 2 (the lake on link 2's outlet sub-link), each store a
// value of its own, text mode.
TEST(WriteStoreRecords, EveryKindRecordsItsOwnStores) {
  CatchmentDir dir;
  Sites s;
  s.nof = s.nos = s.nod = s.nops = s.nopt = s.nono = s.nonh = s.nont = 1;
  s.nlak = 1;
  s.nsublk = 2;
  s.nsub = 3;
  SiteRun r(s, true);
  DECLAR& d = r.m.d;
  STOR& st = r.m.s;
  for (Array<int32_t>* a : {&d.OFSUB, &d.OSSUB, &d.ODSUB, &d.OPSSUB, &d.OPTSUB, &d.ONOSUB,
                            &d.ONHSUB, &d.ONTSUB, &d.OLSUB})
    (*a)(1) = 2;
  d.LAKNAME(1) = "Dam";
  d.NEWLINKS(2) = 2;
  d.MAXLN(2) = 2;
  d.LAKLINK(1) = 1;
  st.A(2) = 1.0;
  st.D(2) = 2.0;
  st.B(2) = 3.0;
  st.F(2) = 4.0;
  st.SA(2) = 5.0;
  st.SD(2) = 6.0;
  st.SB(2) = 7.0;
  st.SF(2) = 8.0;
  st.SP(2) = 9.0;
  st.SEDSTOR(2) = 10.0f;
  st.PUS(2) = 11.0;
  st.PAS(2) = 12.0;
  st.PUB(2) = 13.0;
  st.PAB(2) = 14.0;
  st.PCHSTOR(2) = 15.0f;
  st.NO3U(2) = 16.0;
  st.NO3A(2) = 17.0;
  st.NUB(2) = 18.0;
  st.NAB(2) = 19.0;
  st.NH4U(2) = 20.0;
  st.NH4A(2) = 21.0;
  st.NUO(2) = 22.0;
  st.NAO(2) = 23.0;
  st.NCHSTOR(2) = 24.0f;
  st.LSTOR(1) = 25.0;
  st.SLSTOR(1) = 26.0;
  st.PSLSTOR(1) = 27.0;
  st.NO3LSTOR(1) = 28.0;
  st.NH4LSTOR(1) = 29.0;
  open_output_files(r.m);
  d.IDAY = 1;
  d.JDAY = 731;
  write_store_records(r.m);
  EXPECT_EQ(d.OUTKIND, "lake");
  r.m.ch.flush_all();
  const auto line = [](std::vector<int> v) {
    std::string l = "    1    731";
    for (int x : v) {
      std::string f = std::to_string(x) + ".00";
      l += std::string(13 - f.size(), ' ') + f;
    }
    return l + "\n";
  };
  EXPECT_EQ(read_file(dir.file("sc002_store.wat")), line({1, 2, 3, 4}));
  EXPECT_EQ(read_file(dir.file("sc002_store.sal")), line({5, 6, 7, 8, 9}));
  EXPECT_EQ(read_file(dir.file("sc002_store.sed")), line({10, 2}));
  EXPECT_EQ(read_file(dir.file("sc002_store.pps")), line({11, 0, 12, 13, 14}));
  EXPECT_EQ(read_file(dir.file("sc002_store.ppt")), line({11, 0, 12, 15}));
  EXPECT_EQ(read_file(dir.file("sc002_store.nno")), line({16, 0, 17, 18, 19}));
  EXPECT_EQ(read_file(dir.file("sc002_store.nnh")), line({20, 0, 21, 18, 19}));
  EXPECT_EQ(read_file(dir.file("sc002_store.nnt")), line({22, 0, 23, 24}));
  EXPECT_EQ(read_file(dir.file("sc002_Dam.lak")), line({25, 26, 27, 28, 29}));

  // An optimisation run writes no record (and has no file open to write to).
  r.m.ch.close_all();
  d.FITMODE = true;
  EXPECT_EQ(r.run([&] { write_store_records(r.m); }), -1) << r.output();
}

}  // namespace
}  // namespace brimot::testing
