// Extents, groups, start values and the release of the model state's arrays over the set-up
// passes. The expected extents are written here by hand, one rule per family of arrays, and
// every array of the state must fall under exactly one rule.
#include "model/alloc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/model_counts.h"
#include "io/program_end.h"

namespace brimot {
namespace {

using test::Counts;
using test::ModelOnStrings;
using test::set_counts;

// A count of zero or below gives an array without elements, so nday = -3 means tables with no
// columns and not a huge unsigned size.
std::size_t n(int32_t x) { return x > 0 ? static_cast<std::size_t>(x) : 0; }
// For arrays indexed from 0 to x, which have one element more than x: 7 gives 8, 0 still gives 1,
// and a negative x gives 0.
std::size_t range0(int32_t x) { return x >= 0 ? static_cast<std::size_t>(x) + 1 : 0; }
// For arrays that depend on a switch: when it is off the expected size is 0, whatever the count.
std::size_t when(bool on, int32_t x) { return on ? n(x) : 0; }

// One rule covers all arrays that share a group, a lower index bound and a size formula.
struct Rule {
  // Group 1 is created by ALLOC1 and group 2 by ALLOC2.
  int group;
  int32_t lo;
  const char* names;  // blank-separated
  // Gives the total number of elements; for a table this is the product of rows and columns.
  std::function<std::size_t(const Counts&)> elements;
};

// The pieces are joined into one string that is split at blanks, so each piece but the last must
// end with a blank. Without it two names would merge into one that the state does not have.
const char* const kRecords =
    "PRECFORFILE RECHFORFILE EVAPBFORFILE PG_FORFILE PC_FORFILE QIE_FORFILE QSE_FORFILE "
    "RELD_FORFILE R2_FORFILE R1_FORFILE QB_FORFILE QA_FORFILE RUNA_FORFILE QT_FORFILE "
    "DWT_FORFILE DWP_FORFILE EF_FORFILE EA_FORFILE ED_FORFILE EB_FORFILE ET_FORFILE "
    "PHIC_FORFILE PHISS_FORFILE FSS_FORFILE SQ_FORFILE CG_FORFILE SD_FORFILE SA_FORFILE "
    "SB_FORFILE SF_FORFILE SP_FORFILE CD_FORFILE CA_FORFILE CF_FORFILE CB_FORFILE CX_FORFILE";

// The table is built once and shared. A new array in the state needs its name in exactly one rule:
// a name in two rules fails in expected_for, and a name in none fails in expect_extents.
const std::vector<Rule>& rules() {
  static const std::vector<Rule> r = {
      // Per subcatchment or link, in every run.
      {1, 1,
       "AREA XS YS NEXT DD LIVESUB LINKLEN NEWLINKS MAXLN DMN DAV PORO WCFC POROB DWTMAXV PSIFC "
       "LAMBDAC DRPOROUP ALPHAGW BC_ELEVATION AMINV AMAXV DMINV DMAXV MAXB MU PRI ANNRAIN EPBASE "
       "GRNMAX GRN0 RIP0 GRN RIP IMPERV FORFRACGRN FORFRACRIP "
       "D A F B DWT SA SB SF SD SP PUS PAS PUB PAB NO3U NO3A NH4U NH4A NUO NAO NUB NAB BADD "
       "QGEN QYES PREC EP ET QIE ACAP AFILL ANNPREC ANNET CUMRAIN CUMET",
       [](const Counts& c) { return n(c.nsub); }},
      {1, 0, "TOTAREA ASUM BSUM DSUM FSUM SASUM SBSUM SFSUM SPSUM SDSUM FROWSTART",
       [](const Counts& c) { return range0(c.nsub); }},
      // Switched by the quantities.
      {1, 1, "SQGEN SQYES", [](const Counts& c) { return when(c.nos > 0, c.nsub); }},
      {1, 1, "SEDSTOR SEDIN SEDOUT", [](const Counts& c) { return when(c.nutri(), c.nsub); }},
      {1, 1, "PCHSTOR PPIN PPOUT PSQGEN PSQYES",
       [](const Counts& c) { return when(c.nopt > 0 || c.nops > 0, c.nsub); }},
      {1, 1, "NCHSTOR NPIN NPOUT NO3QGEN NO3QYES NH4QGEN NH4QYES",
       [](const Counts& c) { return when(c.nnsite() > 0, c.nsub); }},
      // Lakes: the description and the stores of every routed quantity, in every run.
      {1, 1,
       "IDLAK LAKNAME LAKAMAX LAKVA LAKVDEAD LAKVAMAX LAKVMAX LAKQMAX LAKVQ "
       "LSTOR OLDLSTOR OLDQAVAIL SLSTOR OLDSLSTOR OLDSQAVAIL PSLSTOR OLDPSLSTOR OLDPSQAVAIL "
       "NO3LSTOR OLDNO3LSTOR OLDNO3QAVAIL NH4LSTOR OLDNH4LSTOR OLDNH4QAVAIL",
       [](const Counts& c) { return n(c.nlak); }},
      {1, 1, "OLSUB ILSUB IWGTL", [](const Counts& c) { return n(c.nlak); }},
      // Rain gauges and fertiliser.
      {1, 1, "XR YR", [](const Counts& c) { return n(c.nrainp); }},
      {1, 1, "IRSTART IREND", [](const Counts& c) { return n(std::max(1, c.nrainp)); }},
      {1, 1, "IXSTART IXEND", [](const Counts& c) { return n(c.nrainr); }},
      {1, 1, "WGT", [](const Counts& c) { return n(c.nrainp) * n(c.nsub); }},
      {1, 1, "DFERP MFERP", [](const Counts& c) { return n(c.nferp); }},
      {1, 1, "PHOSFERT", [](const Counts& c) { return n(c.nsub) * n(c.nferp); }},
      {1, 1, "DFERN MFERN", [](const Counts& c) { return n(c.nfern); }},
      {1, 1, "NITRFERT", [](const Counts& c) { return n(c.nsub) * n(c.nfern); }},
      // Water sites, their cross maps into every other kind, stores and rows.
      {1, 1, "OFSUB IFSUB FXSSUB FXDSUB FXPSSUB FXPTSUB FXNOSUB FXNHSUB FXNTSUB A0 B0 F0 D0 FROWS",
       [](const Counts& c) { return n(c.nof); }},
      {1, 0, "ALAST BLAST FLAST DLAST", [](const Counts& c) { return range0(c.nof); }},
      // Site lists, observation columns and the cross maps into the water list.
      {1, 1, "OSSUB ISSUB SXFSUB", [](const Counts& c) { return n(c.nos); }},
      {1, 1, "ODSUB IDSUB DXFSUB", [](const Counts& c) { return n(c.nod); }},
      {1, 1, "OPSSUB IPSSUB PSXFSUB", [](const Counts& c) { return n(c.nops); }},
      {1, 1, "OPTSUB IPTSUB PTXFSUB", [](const Counts& c) { return n(c.nopt); }},
      {1, 1, "ONOSUB INOSUB NOXFSUB", [](const Counts& c) { return n(c.nono); }},
      {1, 1, "ONHSUB INHSUB NHXFSUB", [](const Counts& c) { return n(c.nonh); }},
      {1, 1, "ONTSUB INTSUB NTXFSUB", [](const Counts& c) { return n(c.nont); }},
      // Weights and statistics of the objective: only in an optimisation run.
      {1, 1,
       "IWGTF IWGT1 IWGT2 IWGT3 IWGT4 IWGT5 IWGT6 IWGT7 IWGT8 EFFICF NOBSF EFFIRECMF EFFIRECMDF "
       "EFFIRECVF EFFIRECKF EFFIRECWTF EFFIRECNF EFFIMONTHF EFFIANNUF EFFIXF",
       [](const Counts& c) { return when(c.fit, c.nof); }},
      {1, 1,
       "IWGTS EFFICS NOBSS EFFIMONTHS EFFIANNUS EFFIXS EFFICSC EFFICMOSC EFFICANSC EFFICNSC "
       "EFFICWTSC",
       [](const Counts& c) { return when(c.fit, c.nos); }},
      {1, 1, "IWGTD EFFICD NOBSD", [](const Counts& c) { return when(c.fit, c.nod); }},
      {1, 1, "IWGTPS EFFICPS NOBSPS", [](const Counts& c) { return when(c.fit, c.nops); }},
      {1, 1, "IWGTPT EFFICPT NOBSPT", [](const Counts& c) { return when(c.fit, c.nopt); }},
      {1, 1, "IWGTNO EFFICNO NOBSNO", [](const Counts& c) { return when(c.fit, c.nono); }},
      {1, 1, "IWGTNH EFFICNH NOBSNH", [](const Counts& c) { return when(c.fit, c.nonh); }},
      {1, 1, "IWGTNT EFFICNT NOBSNT", [](const Counts& c) { return when(c.fit, c.nont); }},
      // The work arrays take the statistics of every kind's sites: the largest site count.
      {1, 1, "EFFIRECMX EFFIRECMDX EFFIRECVX EFFIRECKX EFFIRECWTX EFFIRECNX EFFIMONTHX EFFIANNUX",
       [](const Counts& c) {
         // In the optimisation case below the counts are 2, 2, 5, 1, 3, 2, 1 and 4, so the work
         // arrays need 5 elements. Sizing them by the water sites would give 2, too few for the
         // sediment sites.
         return when(c.fit,
                     std::max({c.nof, c.nos, c.nod, c.nops, c.nopt, c.nono, c.nonh, c.nont}));
       }},
      // Daily tables, (rows, days).
      {1, 1, "QP QWPRED", [](const Counts& c) { return n(c.nof) * n(c.nday); }},
      {1, 1, kRecords, [](const Counts& c) { return n(c.nof) * n(c.nday); }},
      {1, 1, "QM QWOBS", [](const Counts& c) { return n(c.nqm) * n(c.nday); }},
      {1, 1, "SQP", [](const Counts& c) { return n(c.nos) * n(c.nday); }},
      {1, 1, "SQM", [](const Counts& c) { return n(c.nsqm) * n(c.nday); }},
      {1, 1, "DQP", [](const Counts& c) { return n(c.nod) * n(c.nday); }},
      {1, 1, "DQM", [](const Counts& c) { return n(c.ndqm) * n(c.nday); }},
      {1, 1, "PSQP", [](const Counts& c) { return n(c.nops) * n(c.nday); }},
      {1, 1, "PSQM", [](const Counts& c) { return n(c.npsqm) * n(c.nday); }},
      {1, 1, "PTQP", [](const Counts& c) { return n(c.nopt) * n(c.nday); }},
      {1, 1, "PTQM", [](const Counts& c) { return n(c.nptqm) * n(c.nday); }},
      {1, 1, "NO3QP", [](const Counts& c) { return n(c.nono) * n(c.nday); }},
      {1, 1, "NO3QM", [](const Counts& c) { return n(c.nno3qm) * n(c.nday); }},
      {1, 1, "NH4QP", [](const Counts& c) { return n(c.nonh) * n(c.nday); }},
      {1, 1, "NH4QM", [](const Counts& c) { return n(c.nnh4qm) * n(c.nday); }},
      {1, 1, "NTQP", [](const Counts& c) { return n(c.nont) * n(c.nday); }},
      {1, 1, "NTQM", [](const Counts& c) { return n(c.nntqm) * n(c.nday); }},
      // The second group: per sub-link.
      {2, 1, "SUBLKNEXT SUBLKLEN OLDLINK LAKLINK QIN QOUT QAVE STREVAP QSTOR",
       [](const Counts& c) { return n(c.nsublk); }},
      {2, 1, "SQIN SQOUT SQSTOR DRYSALTMOB DRYSALTDEP",
       [](const Counts& c) { return when(c.nos > 0, c.nsublk); }},
      {2, 1, "PSQIN PSQOUT PSQSTOR",
       [](const Counts& c) { return when(c.npsite() > 0, c.nsublk); }},
      {2, 1, "NO3QIN NO3QOUT NO3QSTOR NH4QIN NH4QOUT NH4QSTOR",
       [](const Counts& c) { return when(c.nnsite() > 0, c.nsublk); }},
  };
  return r;
}

// A rule worked out for one set of counts, with the size as a number in place of the formula.
struct Expected {
  int group;
  int32_t lo;
  std::size_t elements;
};

// Turns the rules into one entry per array name for the given counts.
std::map<std::string, Expected> expected_for(const Counts& c) {
  std::map<std::string, Expected> out;
  for (const Rule& r : rules()) {
    std::istringstream names(r.names);
    std::string name;
    while (names >> name) {
      // emplace does not replace an existing entry, so a name listed twice keeps its first rule
      // and is reported here.
      const bool fresh = out.emplace(name, Expected{r.group, r.lo, r.elements(c)}).second;
      EXPECT_TRUE(fresh) << name << " falls under two rules";
    }
  }
  return out;
}

// Indexes the state's own list by name and applies the same test for duplicates, because a
// repeated name would hide one of its arrays from the comparison.
std::map<std::string, StateArrayInfo> by_name(const Model& m) {
  std::map<std::string, StateArrayInfo> out;
  for (const StateArrayInfo& a : state_arrays(m)) {
    EXPECT_TRUE(out.emplace(a.name, a).second) << a.name << " listed twice";
  }
  return out;
}

// Compares every array with the rules; `through_group` 1 after ALLOC1, 2 after ALLOC2.
void expect_extents(const Model& m, const Counts& c, int through_group, const std::string& label) {
  const auto expected = expected_for(c);
  const auto actual = by_name(m);
  // The comparison runs both ways: this loop finds rules for arrays that the state lacks, the next
  // one finds arrays of the state that no rule covers.
  for (const auto& [name, e] : expected) {
    EXPECT_TRUE(actual.count(name)) << label << ": the state has no array " << name;
  }
  for (const auto& [name, a] : actual) {
    const auto it = expected.find(name);
    if (it == expected.end()) {
      ADD_FAILURE() << label << ": " << name << " is not an array of the state";
      // Without a rule there is nothing to compare with, so the other checks are skipped for this
      // array.
      continue;
    }
    const Expected& e = it->second;
    EXPECT_EQ(a.group, e.group) << label << ": " << name;
    // After ALLOC1 the second group must still be missing, since its extents depend on a count
    // that is not known by then.
    if (e.group > through_group) {
      EXPECT_FALSE(a.allocated) << label << ": " << name << " created too early";
      continue;
    }
    // This holds for switched-off arrays as well: they are created with zero elements, so
    // allocated tells whether set-up has run, not whether the array has content.
    EXPECT_TRUE(a.allocated) << label << ": " << name;
    EXPECT_EQ(a.elements, e.elements) << label << ": " << name;
    EXPECT_EQ(a.lo, e.lo) << label << ": " << name;
    EXPECT_EQ(a.bytes, a.elements * a.element_bytes) << label << ": " << name;
  }
}

struct Case {
  const char* label;
  Counts c;
};

// Adds the basic water counts to whatever the argument already holds. The argument is a copy, so
// the caller's counts do not change.
Counts water(Counts c) {
  c.nsub = 7;
  c.nrainp = 3;
  c.nrainr = 1;
  c.nof = 2;
  c.nqm = 1;
  c.nday = 12;
  c.nsublk = 9;
  return c;
}

// Other tests pick cases by position, 2 for soluble phosphorus and 6 for the optimisation run, so
// new cases belong at the end.
std::vector<Case> cases() {
  std::vector<Case> out;
  out.push_back({"water sites only", water({})});
  Counts salt = water({});
  salt.nos = 3;
  salt.nsqm = 2;
  out.push_back({"salt only", salt});
  // With soluble phosphorus alone, the arrays switched by either phosphorus count must still be
  // there.
  Counts solp = water({});
  solp.nops = 2;
  solp.npsqm = 1;
  solp.nferp = 2;
  out.push_back({"soluble phosphorus without total phosphorus", solp});
  // Nitrate and total nitrogen sites without ammonium sites: the NH4 stores are switched together
  // with the NO3 stores and must get elements too, while the NH4 site lists stay empty.
  Counts nitr = water({});
  nitr.nono = 1;
  nitr.nno3qm = 1;
  nitr.nont = 2;
  nitr.nfern = 3;
  out.push_back({"nitrogen only", nitr});
  Counts seds = water({});
  seds.nod = 2;
  seds.ndqm = 1;
  out.push_back({"sediment only", seds});
  // Lake arrays follow the lake count alone, so the stores for salt and nutrients are expected
  // even though none of these is simulated.
  Counts lakes = water({});
  lakes.nlak = 2;
  out.push_back({"lakes", lakes});
  Counts all = water({});
  all.nlak = 1;
  all.nos = 2;
  all.nsqm = 1;
  all.nod = 5;  // more sites than any other kind: the work arrays must hold them
  all.ndqm = 2;
  all.nops = 1;
  all.npsqm = 1;
  all.nopt = 3;
  all.nptqm = 2;
  all.nono = 2;
  all.nno3qm = 1;
  all.nonh = 1;
  all.nnh4qm = 1;
  all.nont = 4;
  all.nntqm = 3;
  all.nferp = 1;
  all.nfern = 2;
  all.fit = true;
  out.push_back({"optimisation run", all});
  // The counts stay the same and just the run mode changes, so the weights, statistics and work
  // arrays must drop to zero elements while all others keep their size.
  all.fit = false;
  out.push_back({"simulation run with the same sites", all});
  // Without rain gauges IRSTART and IREND still have one element, because their size is at least
  // 1.
  Counts bare;
  bare.nsub = 1;
  bare.nof = 1;
  bare.nqm = 1;
  bare.nday = -3;  // end date before start date: tables without columns
  out.push_back({"no rain gauge, no day, no sub-link", bare});
  // Even with all counts at zero the arrays indexed from 0 keep one element, such as TOTAREA(0).
  Counts zero;
  out.push_back({"nothing at all", zero});
  return out;
}

TEST(Alloc, ExtentsFollowTheCountsAndSwitches) {
  for (const Case& k : cases()) {
    // A new model for each case keeps arrays of the case before from being mistaken for new ones.
    ModelOnStrings w;
    Counts before_alloc2 = k.c;
    set_counts(w.m, k.c);
    // The driver sets NSUBLK only between the two creations; ALLOC1 must not depend on it.
    w.m.d.NSUBLK = 0;
    // With NSUBLK at 0, a first-group array that used it would come out empty and fail the
    // comparison that follows.
    ALLOC1(w.m);
    expect_extents(w.m, before_alloc2, 1, std::string(k.label) + ", after ALLOC1");
    w.m.d.NSUBLK = k.c.nsublk;
    ALLOC2(w.m);
    expect_extents(w.m, k.c, 2, std::string(k.label) + ", after ALLOC2");
  }
}

TEST(Alloc, SwitchEdgeCases) {
  // Spot checks of the table above on the members themselves.
  ModelOnStrings w;
  Counts c = water({});
  c.nops = 2;  // soluble phosphorus, no total phosphorus
  set_counts(w.m, c);
  ALLOC1(w.m);
  ALLOC2(w.m);
  const DECLAR& d = w.m.d;
  // Two soluble phosphorus sites and no total phosphorus sites make NPSITE 2, which is also enough
  // to turn on NUTRI.
  EXPECT_EQ(d.NPSITE, 2);
  EXPECT_TRUE(d.NUTRI);
  EXPECT_EQ(w.m.s.PCHSTOR.size(), 7);  // the sediment pass carries particulate phosphorus
  EXPECT_EQ(w.m.t.PSQGEN.size(), 7);
  // This store is kept per sub-link, hence 9, while the sediment stores around it are per
  // subcatchment, hence 7.
  EXPECT_EQ(w.m.s.PSQSTOR.size(), 9);
  EXPECT_EQ(w.m.s.SEDSTOR.size(), 7);
  EXPECT_EQ(w.m.s.SLSTOR.size(), 0);  // no lakes
  // Index 0 comes in addition to the 7 subcatchments, so the bounds are checked at both ends and
  // not just the size.
  EXPECT_EQ(d.TOTAREA.lo(), 0);
  EXPECT_EQ(d.TOTAREA.hi(), 7);
  EXPECT_EQ(w.m.s.ALAST.hi(), 2);
  EXPECT_EQ(d.IRSTART.size(), 3);
  // The first index is the site row and the second the day.
  EXPECT_EQ(w.m.t.QP.size1(), 2);
  EXPECT_EQ(w.m.t.QP.size2(), 12);
  EXPECT_EQ(d.WGT.size1(), 3);
  EXPECT_EQ(d.WGT.size2(), 7);
}

// Checks the start values: 0 everywhere (blank texts), EFFIXF and EFFIXS -9999.99.
void expect_start_values(const Model& m, const std::string& label) {
  for (const StateArrayInfo& a : state_arrays(m)) {
    if (a.elements == 0) continue;
    const std::string name = a.name;
    const auto* bytes = static_cast<const unsigned char*>(a.data);
    // Wrong elements are counted and reported once per array, since a large table could otherwise
    // fail thousands of times.
    std::size_t bad = 0;
    if (name == "EFFIXF" || name == "EFFIXS") {
      const auto* v = static_cast<const float*>(a.data);
      for (std::size_t i = 0; i < a.elements; ++i) bad += v[i] != -9999.99f;
    } else if (name == "LAKNAME") {
      for (std::size_t i = 0; i < a.elements * a.element_bytes; ++i) bad += bytes[i] != ' ';
    } else {
      // Comparing raw bytes works for integers, floats and doubles alike, because zero is stored
      // as all-zero bytes in each of them.
      for (std::size_t i = 0; i < a.elements * a.element_bytes; ++i) bad += bytes[i] != 0;
    }
    EXPECT_EQ(bad, 0u) << label << ": " << name << " does not start as created";
  }
}

// Overwrites every element of every array, as a run would.
void scribble(const Model& m) {
  // The list hands out read-only pointers, so the constness is cast away; that is valid because
  // the tests pass a model that is not const. The byte 0x5A is neither zero nor blank and gives no
  // -9999.99, so leftovers are caught by the start value check.
  for (const StateArrayInfo& a : state_arrays(m)) {
    if (a.elements > 0) std::memset(const_cast<void*>(a.data), 0x5A, a.elements * a.element_bytes);
  }
}

TEST(Alloc, ArraysStartAtZeroAndTheUnwrittenStatisticsAsMissing) {
  const Counts c = cases()[6].c;  // optimisation run: every array has elements
  // The case is chosen by position, so this confirms that it is still the optimisation run.
  ASSERT_TRUE(c.fit);
  ModelOnStrings w;
  set_counts(w.m, c);
  ALLOC1(w.m);
  ALLOC2(w.m);
  // expect_start_values skips arrays without elements, so this makes sure that none escapes the
  // check.
  for (const StateArrayInfo& a : state_arrays(w.m)) EXPECT_GT(a.elements, 0u) << a.name;
  expect_start_values(w.m, "first pass");
  // The objective leaves out values below -99.
  EXPECT_LT(w.m.t.EFFIXF(1), -99.0f);
  EXPECT_LT(w.m.t.EFFIXS(c.nos), -99.0f);
}

TEST(Alloc, RepeatedSetupReleasesAndRecreatesEveryArrayOnce) {
  ModelOnStrings w;
  const std::vector<Case> all = cases();
  const Counts first = all[6].c;  // optimisation, every kind
  // Starting from fewer kinds and changing the shared counts makes an array kept from the first
  // pass stand out by its size.
  Counts second = all[2].c;       // fewer kinds, other counts
  second.nsub = 11;
  second.nof = 4;
  second.nday = 40;
  second.nsublk = 23;
  second.nlak = 3;

  set_counts(w.m, first);
  ALLOC1(w.m);
  ALLOC2(w.m);
  for (const StateArrayInfo& a : state_arrays(w.m)) {
    // One creation after both calls shows that ALLOC1 and ALLOC2 do not create each other's
    // arrays.
    EXPECT_EQ(a.creations, 1u) << a.name;
    EXPECT_EQ(a.releases, 0u) << a.name;
  }
  // The memory is filled before its release so that, if the allocator hands it out again, old
  // content cannot pass for start values.
  scribble(w.m);

  DEALLOC(w.m);
  for (const StateArrayInfo& a : state_arrays(w.m)) {
    // The release must reset the size as well as the flag and happen exactly once per array,
    // including those with zero elements.
    EXPECT_FALSE(a.allocated) << a.name;
    EXPECT_EQ(a.elements, 0u) << a.name;
    EXPECT_EQ(a.bytes, 0u) << a.name;
    EXPECT_EQ(a.releases, 1u) << a.name;
  }
  EXPECT_FALSE(w.m.s.A.allocated());  // the driver's test for "the state exists"

  set_counts(w.m, second);
  ALLOC1(w.m);
  ALLOC2(w.m);
  expect_extents(w.m, second, 2, "second pass");
  expect_start_values(w.m, "second pass");
  for (const StateArrayInfo& a : state_arrays(w.m)) {
    // The counters continue across DEALLOC, so after the second set-up there are two creations for
    // one release.
    EXPECT_EQ(a.creations, 2u) << a.name;
    EXPECT_EQ(a.releases, 1u) << a.name;
  }
  scribble(w.m);  // every element of the new extents is there to be written
}

TEST(Alloc, TheMonthlyTablesSurviveARelease) {
  ModelOnStrings w;
  set_counts(w.m, water({}));
  ALLOC1(w.m);
  ALLOC2(w.m);
  // These tables are not among the state arrays listed in the rules, so DEALLOC has to leave their
  // values for the next set-up pass.
  w.m.d.SEAS(12) = 0.75f;
  w.m.d.DLAI(1) = 0.25f;
  DEALLOC(w.m);
  EXPECT_EQ(w.m.d.SEAS(12), 0.75f);
  EXPECT_EQ(w.m.d.DLAI(1), 0.25f);
}

TEST(Alloc, OutOfMemoryEndsTheRunWithAReport) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer ends the process on a failed allocation itself";
#else
  ModelOnStrings w;
  Counts c;
  // The small number of subcatchments keeps the other arrays modest and appears again in the
  // expected report.
  c.nsub = 3;
  // The number of elements exceeds 32 bits, so the size has to be worked out in 64 bits for the
  // request to fail as intended instead of wrapping to a smaller one.
  c.nof = 32768;
  c.nday = INT32_MAX;  // 32768 x 2147483647 floats: 256 TB, beyond any address space
  set_counts(w.m, c);
  try {
    ALLOC1(w.m);
    // Returning normally would mean that the run went on without its arrays.
    FAIL() << "ALLOC1 returned";
  } catch (const io::ProgramEnd& e) {
    // The end of the programme arrives as an exception, which lets the test examine the status; it
    // must be non-zero so that a calling script sees the failure.
    EXPECT_NE(e.status, 0);
  }
  const std::string out = w.out.str();
  EXPECT_NE(out.find("Creation of the model arrays failed: not enough memory."), std::string::npos)
      << out;
  // The report must state the counts that led to the request, so that a user can find the
  // oversized input.
  EXPECT_NE(out.find("3 subcatchments, 2147483647 days"), std::string::npos) << out;
  EXPECT_NE(out.find("Programme terminated unsuccessfully.  No output.\n"), std::string::npos)
      << out;
#endif
}

}  // namespace
}  // namespace brimot
