// The state's fixed texts and initial values, the widths of its members, the 84 model
// parameters, and the water-site rows that each subcatchment feeds.
#include "model/state.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/model_counts.h"
#include "model/alloc.h"

namespace brimot {
namespace {

using test::Counts;
using test::ModelOnStrings;
using test::set_counts;

TEST(State, FixedTextsAreExact) {
  ModelOnStrings w;
  const DECLAR& d = w.m.d;
  struct Text {
    const char* name;
    std::string_view actual;
    std::string_view expected;  // every character, trailing blanks included
  };
  const Text texts[] = {
      {"CATCHROOT", d.CATCHROOT.full(), "..\\catchments\\      "},
      {"ARCHDIR", d.ARCHDIR.full(), "..\\archive\\         "},
      {"SOILDIR", d.SOILDIR.full(), "soildata\\           "},
      {"MODELNAME", d.MODELNAME.full(), "brimot"},
      {"VERDATE", d.VERDATE.full(), "31-Dec-2002 "},
      {"BANNER", d.BANNER.full(), "BRIMOT:   version 6.1 [Quintaloy]   "},
      {"CATCHMENTNAME", d.CATCHMENTNAME.full(), "                "},
      {"CATDIR", d.CATDIR.full(), std::string_view("                                ")},
      {"OUTKIND", d.OUTKIND.full(), "    "},
  };
  // Comparing string views also compares their lengths, so a lost trailing blank fails here:
  // "..\catchments\" is 14 characters and needs six blanks to make 20.
  for (const Text& t : texts) EXPECT_EQ(t.actual, t.expected) << t.name;
  // Widths C*20, C*20, C*20, C*6, C*12, C*36, C*16, C*32, C*4.
  EXPECT_EQ(d.CATCHROOT.full().size(), 20u);
  EXPECT_EQ(d.BANNER.full().size(), 36u);
  EXPECT_EQ(d.VERDATE.full().size(), 12u);
  EXPECT_EQ(d.CATDIR.full().size(), 32u);
}

TEST(State, ScalarsStartAtZeroExceptTheFixedValues) {
  ModelOnStrings w;
  const DECLAR& d = w.m.d;
  EXPECT_EQ(d.NHEAD, 4);
  EXPECT_EQ(d.NSERHEAD, 4);
  EXPECT_EQ(d.LUOUT, 6);  // the console, as the driver sets it at program start
  for (int32_t v : {d.NSUB, d.NLAK, d.NOL, d.NOF, d.NOS, d.NDAY, d.NSUBLK, d.RESTART, d.NARGS,
                    d.JSTART, d.JEND, d.IDAY, d.NWARM, d.UFLOW, d.ULAKE, d.NDRYDAYS}) {
    EXPECT_EQ(v, 0);
  }
  // The flags have the four-byte type L4; each is converted so that the braced list holds plain
  // bool values.
  for (bool f : {bool(d.NUTRI), bool(d.FITMODE), bool(d.INPUTOK), bool(d.ENDRUN), bool(d.ASCIIOUT),
                 bool(d.PREPASS), bool(d.NOPRE), bool(d.GENFLOW)}) {
    EXPECT_FALSE(f);
  }
  EXPECT_EQ(w.m.t.QTDAY, 0.0);
  EXPECT_EQ(w.m.s.AMEAN0, 0.0f);
  // These two tables have a fixed extent of 12 inside the state itself, so they can be read here
  // although ALLOC1 has not run.
  for (int32_t i = 1; i <= 12; ++i) {
    EXPECT_EQ(d.SEAS(i), 0.0f);
    EXPECT_EQ(d.DLAI(i), 0.0f);
  }
  // Nothing is created before ALLOC1.
  for (const StateArrayInfo& a : state_arrays(w.m)) EXPECT_FALSE(a.allocated) << a.name;
}

// True when every member given has the type T (I4 int32_t, L4, R4 float, R8 double, C*n).
template <class T, class S, class... M>
constexpr bool all_are(M S::*...) {
  // The fold joins one exact type comparison per member with &&. Nothing is converted, so a float
  // member does not pass as double, and a single mismatch makes the whole result false. Used in a
  // static_assert, that stops the build instead of failing a test at run time.
  return (std::is_same_v<M, T> && ...);
}
// The result is the length of the deduced pack, that is, the number of pointers passed. T plays no
// part in it, and a member listed twice is counted twice, so a count alone does not prove that the
// members differ.
template <class T, class S, class... M>
constexpr std::size_t count(M S::*...) {
  return sizeof...(M);
}

using D = DECLAR;
using P = PARS;
using S = STOR;
using T = TRANS;
using A4 = Array<int32_t>;
using AF = Array<float>;
using AD = Array<double>;
using TF = Array2<float>;

// Scalars.
static_assert(all_are<int32_t, D>(
    &D::NSUB, &D::NLAK, &D::NOL, &D::NRAINP, &D::NRAINR, &D::NOF, &D::NQM, &D::NOS, &D::NSQM,
    &D::NOD, &D::NDQM, &D::NOPS, &D::NPSQM, &D::NOPT, &D::NPTQM, &D::NONO, &D::NNO3QM, &D::NONH,
    &D::NNH4QM, &D::NONT, &D::NNTQM, &D::NFERP, &D::NFERN, &D::NMONTHS, &D::NYEARS, &D::NDAY,
    &D::NPSITE, &D::NNSITE, &D::NSUBLK, &D::NLIVE, &D::RESTART, &D::NARGS, &D::JSTART, &D::JEND,
    &D::IYSTART, &D::IYEND, &D::IDAY, &D::JDAY, &D::IMDAY, &D::IMONTH, &D::IYEAR, &D::IFIRST,
    &D::NDY, &D::NWARM, &D::IGRN1, &D::IDTRANS, &D::IMTRANS, &D::NDRYDAYS, &D::NRESDAYS, &D::NZONE,
    &D::LUOUT, &D::URAINR, &D::UQOBS, &D::USOBS, &D::UDOBS, &D::UPSOBS, &D::UPTOBS, &D::UNOOBS,
    &D::UNHOBS, &D::UNTOBS, &D::UFLOW, &D::USALT, &D::USEDS, &D::UPHOS, &D::UPHOT, &D::UNITO,
    &D::UNITH, &D::UNITT, &D::ULAKE, &D::NHEAD, &D::NSERHEAD));
// These flags must be L4 and not bool: the comparison is exact, so a member declared as bool would
// fail even though it converts freely. The size check that follows fixes the width of L4 itself.
static_assert(all_are<L4, D>(&D::NUTRI, &D::FITMODE, &D::INPUTOK, &D::ENDRUN, &D::ASCIIOUT,
                             &D::RECSTAT, &D::OBJSTAT, &D::SPECSTAT, &D::PREPASS, &D::NOPRE,
                             &D::GENFLOW));
static_assert(sizeof(L4) == 4);
static_assert(all_are<float, D>(&D::FITEXP, &D::EVAMP, &D::EVPHASE));
static_assert(all_are<Chars<16>, D>(&D::CATCHMENTNAME) && all_are<Chars<32>, D>(&D::CATDIR));
static_assert(all_are<Chars<20>, D>(&D::CATCHROOT, &D::ARCHDIR, &D::SOILDIR));
static_assert(all_are<Chars<6>, D>(&D::MODELNAME) && all_are<Chars<12>, D>(&D::VERDATE));
static_assert(all_are<Chars<36>, D>(&D::BANNER) && all_are<Chars<4>, D>(&D::OUTKIND));
// The precision is part of what is checked: these five are double, while QIEDEP is float. Changing
// either kind would alter how values round when they are stored.
static_assert(all_are<double, T>(&T::QTDAY, &T::SQDAY, &T::PSQDAY, &T::NO3QDAY, &T::NH4QDAY));
static_assert(all_are<float, T>(&T::QIEDEP));
static_assert(all_are<float, S>(&S::AMEAN0, &S::BMEAN0, &S::FMEAN0, &S::DMEAN0));

// Description arrays.
static_assert(all_are<AD, D>(&D::AREA, &D::DRPOROUP, &D::ALPHAGW));
static_assert(all_are<A4, D>(&D::XS, &D::YS, &D::NEXT, &D::LIVESUB, &D::NEWLINKS, &D::MAXLN,
                             &D::ANNRAIN, &D::IDLAK, &D::XR, &D::YR, &D::IRSTART, &D::IREND,
                             &D::IXSTART, &D::IXEND, &D::DFERP, &D::MFERP, &D::DFERN, &D::MFERN));
static_assert(all_are<AF, D>(&D::TOTAREA, &D::DD, &D::LINKLEN, &D::DMN, &D::DAV, &D::PORO, &D::WCFC,
                             &D::POROB, &D::DWTMAXV, &D::PSIFC, &D::LAMBDAC, &D::BC_ELEVATION,
                             &D::AMINV, &D::AMAXV, &D::DMINV, &D::DMAXV, &D::MAXB, &D::MU, &D::PRI,
                             &D::EPBASE, &D::GRNMAX, &D::GRN0, &D::RIP0, &D::GRN, &D::RIP,
                             &D::IMPERV, &D::FORFRACGRN, &D::FORFRACRIP, &D::LAKAMAX, &D::LAKVA,
                             &D::LAKVDEAD, &D::LAKVAMAX, &D::LAKVMAX, &D::LAKQMAX, &D::LAKVQ));
// The element is a fixed text of 18 characters, so the width belongs to the type and
// Array<Chars<16>> would be rejected.
static_assert(all_are<Array<Chars<18>>, D>(&D::LAKNAME));
static_assert(all_are<TF, D>(&D::WGT, &D::PHOSFERT, &D::NITRFERT));
// The extent is part of the type here, so these two tables need no allocation call and a length
// other than 12 fails the build.
static_assert(all_are<FixedArray<float, 12>, D>(&D::SEAS, &D::DLAI));
static_assert(all_are<A4, D>(&D::OFSUB, &D::IFSUB, &D::OSSUB, &D::ISSUB, &D::FXSSUB, &D::SXFSUB,
                             &D::ODSUB, &D::IDSUB, &D::FXDSUB, &D::DXFSUB, &D::OPSSUB, &D::IPSSUB,
                             &D::FXPSSUB, &D::PSXFSUB, &D::OPTSUB, &D::IPTSUB, &D::FXPTSUB,
                             &D::PTXFSUB, &D::ONOSUB, &D::INOSUB, &D::FXNOSUB, &D::NOXFSUB,
                             &D::ONHSUB, &D::INHSUB, &D::FXNHSUB, &D::NHXFSUB, &D::ONTSUB,
                             &D::INTSUB, &D::FXNTSUB, &D::NTXFSUB, &D::OLSUB, &D::ILSUB,
                             &D::SUBLKNEXT, &D::OLDLINK, &D::LAKLINK));
static_assert(all_are<AF, D>(&D::IWGTF, &D::IWGTS, &D::IWGTD, &D::IWGTPS, &D::IWGTPT, &D::IWGTNO,
                             &D::IWGTNH, &D::IWGTNT, &D::IWGTL, &D::IWGT1, &D::IWGT2, &D::IWGT3,
                             &D::IWGT4, &D::IWGT5, &D::IWGT6, &D::IWGT7, &D::IWGT8, &D::SUBLKLEN));

// Stores.
static_assert(all_are<AD, S>(
    &S::D, &S::A, &S::F, &S::B, &S::DWT, &S::SA, &S::SB, &S::SF, &S::SD, &S::SP, &S::PUS, &S::PAS,
    &S::PUB, &S::PAB, &S::NO3U, &S::NO3A, &S::NH4U, &S::NH4A, &S::NUO, &S::NAO, &S::NUB, &S::NAB,
    &S::QSTOR, &S::QIN, &S::QOUT, &S::SQSTOR, &S::SQIN, &S::SQOUT, &S::PSQSTOR, &S::PSQIN,
    &S::PSQOUT, &S::NO3QSTOR, &S::NO3QIN, &S::NO3QOUT, &S::NH4QSTOR, &S::NH4QIN, &S::NH4QOUT,
    &S::QAVE, &S::LSTOR, &S::OLDLSTOR, &S::OLDQAVAIL, &S::SLSTOR, &S::OLDSLSTOR, &S::OLDSQAVAIL,
    &S::PSLSTOR, &S::OLDPSLSTOR, &S::OLDPSQAVAIL, &S::NO3LSTOR, &S::OLDNO3LSTOR, &S::OLDNO3QAVAIL,
    &S::NH4LSTOR, &S::OLDNH4LSTOR, &S::OLDNH4QAVAIL));
// These stores are single precision, unlike the double group before them. When adding a store, put
// it in the list that matches its declared element type, or the assertion fails.
static_assert(all_are<AF, S>(&S::BADD, &S::SEDSTOR, &S::SEDIN, &S::SEDOUT, &S::PCHSTOR, &S::PPIN,
                             &S::PPOUT, &S::NCHSTOR, &S::NPIN, &S::NPOUT, &S::DRYSALTDEP,
                             &S::DRYSALTMOB, &S::STREVAP, &S::A0, &S::B0, &S::F0, &S::D0, &S::ALAST,
                             &S::BLAST, &S::FLAST, &S::DLAST));

// Transfers, tables, records and statistics.
static_assert(all_are<AD, T>(&T::QGEN, &T::QYES, &T::SQGEN, &T::SQYES, &T::PSQGEN, &T::PSQYES,
                             &T::NO3QGEN, &T::NO3QYES, &T::NH4QGEN, &T::NH4QYES));
static_assert(all_are<AF, T>(&T::PREC, &T::EP, &T::ET, &T::QIE, &T::ACAP, &T::AFILL, &T::ANNPREC,
                             &T::ANNET, &T::CUMRAIN, &T::CUMET, &T::ASUM, &T::BSUM, &T::DSUM,
                             &T::FSUM, &T::SASUM, &T::SBSUM, &T::SFSUM, &T::SPSUM, &T::SDSUM));
static_assert(all_are<TF, T>(&T::QP, &T::QM, &T::SQP, &T::SQM, &T::DQP, &T::DQM, &T::PSQP, &T::PSQM,
                             &T::PTQP, &T::PTQM, &T::NO3QP, &T::NO3QM, &T::NH4QP, &T::NH4QM,
                             &T::NTQP, &T::NTQM, &T::QWPRED, &T::QWOBS));
// The 36 daily diagnostic records.
#define BRIMOT_RECORDS                                                                      \
  &T::PRECFORFILE, &T::RECHFORFILE, &T::EVAPBFORFILE, &T::PG_FORFILE, &T::PC_FORFILE,       \
      &T::QIE_FORFILE, &T::QSE_FORFILE, &T::RELD_FORFILE, &T::R2_FORFILE, &T::R1_FORFILE,   \
      &T::QB_FORFILE, &T::QA_FORFILE, &T::RUNA_FORFILE, &T::QT_FORFILE, &T::DWT_FORFILE,    \
      &T::DWP_FORFILE, &T::EF_FORFILE, &T::EA_FORFILE, &T::ED_FORFILE, &T::EB_FORFILE,      \
      &T::ET_FORFILE, &T::PHIC_FORFILE, &T::PHISS_FORFILE, &T::FSS_FORFILE, &T::SQ_FORFILE, \
      &T::CG_FORFILE, &T::SD_FORFILE, &T::SA_FORFILE, &T::SB_FORFILE, &T::SF_FORFILE,       \
      &T::SP_FORFILE, &T::CD_FORFILE, &T::CA_FORFILE, &T::CF_FORFILE, &T::CB_FORFILE,       \
      &T::CX_FORFILE
// The count guards the list and the next assertion guards the types. Without the count, a record
// dropped from the macro would go unnoticed, because all_are looks at just the members it is
// given.
static_assert(count<TF, T>(BRIMOT_RECORDS) == 36);
static_assert(all_are<TF, T>(BRIMOT_RECORDS));
#undef BRIMOT_RECORDS
static_assert(all_are<AF, T>(&T::EFFICF, &T::EFFIRECMF, &T::EFFIRECMDF, &T::EFFIRECVF,
                             &T::EFFIRECKF, &T::EFFIRECWTF, &T::EFFIRECNF, &T::EFFIMONTHF,
                             &T::EFFIANNUF, &T::EFFIXF, &T::EFFICS, &T::EFFIMONTHS, &T::EFFIANNUS,
                             &T::EFFIXS, &T::EFFICSC, &T::EFFICMOSC, &T::EFFICANSC, &T::EFFICNSC,
                             &T::EFFICWTSC, &T::EFFICD, &T::EFFICPS, &T::EFFICPT, &T::EFFICNO,
                             &T::EFFICNH, &T::EFFICNT, &T::EFFIRECMX, &T::EFFIRECMDX, &T::EFFIRECVX,
                             &T::EFFIRECKX, &T::EFFIRECWTX, &T::EFFIRECNX, &T::EFFIMONTHX,
                             &T::EFFIANNUX));
static_assert(all_are<A4, T>(&T::NOBSF, &T::NOBSS, &T::NOBSD, &T::NOBSPS, &T::NOBSPT, &T::NOBSNO,
                             &T::NOBSNH, &T::NOBSNT));

// The 84 model parameters in the order of the model-parameter block.
#define BRIMOT_PARS                                                                                \
  &P::A_bar, &P::B_bar, &P::F_bar, &P::D_bar, &P::alphagrnb, &P::betagrnb, &P::alpharainb,         \
      &P::betarainb, &P::Beta_d, &P::Betaw_A, &P::Ks_A, &P::Ks_F, &P::K_mcr, &P::Beta_mcr,         \
      &P::Alpha_g, &P::Beta_g, &P::Alpha_b, &P::Beta_b, &P::Gamma_a, &P::dGamma_d, &P::Delta_d,    \
      &P::dGamma_b, &P::Delta_b, &P::dGamma_f, &P::Delta_f, &P::f_s0, &P::df_s, &P::Vel_0,         \
      &P::dVel, &P::Omega, &P::dMu1, &P::dMu2, &P::dMu3, &P::SA_bar, &P::SB_bar, &P::SF_bar,       \
      &P::SP_bar, &P::SD_bar, &P::alphaclsb, &P::betaclsb, &P::alphaclsp, &P::betaclsp,            \
      &P::alpharainsp, &P::betarainsp, &P::c_p, &P::B_ref, &P::r_ref, &P::bkr, &P::bkb, &P::erosa, \
      &P::erosb, &P::sedcapa, &P::sedcapb, &P::delivr, &P::seddeg, &P::cpp, &P::kup, &P::krp,      \
      &P::ktp, &P::kyp, &P::kop, &P::zop, &P::kep, &P::zrp, &P::zdp, &P::kbp, &P::cpno3,           \
      &P::cpnh4, &P::kmn, &P::kvn, &P::knn, &P::kdn, &P::kfn, &P::kun, &P::krn, &P::kyn, &P::kln,  \
      &P::ktn, &P::kon, &P::zon, &P::ken, &P::zrn, &P::zdn, &P::kbn
// A new parameter has to be added to the macro and to the number 84 here, in the size check and in
// the test that follows; updating one alone breaks the build or the test.
static_assert(count<double, P>(BRIMOT_PARS) == 84);
static_assert(all_are<double, P>(BRIMOT_PARS));
// The size check works from the other side: a member added to PARS but left out of the list makes
// the struct larger than 84 doubles, which the count of listed members could not show.
static_assert(sizeof(PARS) == 84 * sizeof(double), "PARS holds exactly the 84 parameters");

TEST(State, ParametersAreEightyFourDistinctDoubles) {
  // With sizeof(PARS) fixed above, 84 distinct members fill the group exactly.
  PARS p;
  // The set holds addresses, not values, since the values are all expected to be zero. A parameter
  // listed twice would add the same address again and leave fewer than 84 entries, though the
  // count above would still say 84.
  std::set<const double*> seen;
  // The braced list deduces to one element type, double PARS::*, so the loop can visit the members
  // by pointer without naming them again.
  for (double PARS::*member : {BRIMOT_PARS}) {
    // p is declared without an initializer, so these zeros have to come from PARS itself.
    EXPECT_EQ(p.*member, 0.0);
    seen.insert(&(p.*member));
  }
  EXPECT_EQ(seen.size(), 84u);
}
#undef BRIMOT_PARS

// The rows of each subcatchment by brute force: every k whose water site is isc.
std::vector<int32_t> rows_by_search(const std::vector<int32_t>& ofsub, int32_t isc) {
  std::vector<int32_t> rows;
  for (std::size_t k = 0; k < ofsub.size(); ++k) {
    // Rows count from 1 while the vector counts from 0, hence k + 1. Matches are gathered in
    // rising order and repeats are kept: for {5, 2, 5}, subcatchment 5 gives rows 1 and 3.
    if (ofsub[k] == isc) rows.push_back(static_cast<int32_t>(k + 1));
  }
  return rows;
}

// Compares site_rows with the brute-force search for one model. The model must already have its
// rows built from the same list that is passed as ofsub; label just identifies the case in a
// failure message.
void expect_rows(const Model& m, const std::vector<int32_t>& ofsub, const std::string& label) {
  const int32_t nsub = m.d.NSUB;
  // The sweep runs two numbers past each end of 1:NSUB, so lookups with a number that is no
  // subcatchment are covered too. With NSUB = 0 it tries -1 to 2, and all four must give no rows.
  for (int32_t isc = -1; isc <= nsub + 2; ++isc) {
    const std::span<const int32_t> got = site_rows(m, isc);
    // A number outside 1:NSUB is expected to have no rows even when the site list contains it.
    // With NSUB = 3 and the list {0, 3, -2, 4, 3, 99}, 4 stands in row 4 yet must return nothing,
    // while 3 returns rows 2 and 5.
    const std::vector<int32_t> want =
        (isc >= 1 && isc <= nsub) ? rows_by_search(ofsub, isc) : std::vector<int32_t>{};
    // std::span has no equality operator, so the rows are copied into a vector; this compares
    // order as well as content.
    EXPECT_EQ(std::vector<int32_t>(got.begin(), got.end()), want)
        << label << ", subcatchment " << isc;
    // The rows serve as first indices into the daily records, so a value below 1 or above their
    // first extent would reach outside them.
    for (int32_t row : got) {
      EXPECT_GE(row, 1) << label;
      EXPECT_LE(row, m.t.PRECFORFILE.size1()) << label;  // inside the records' rows
    }
  }
}

TEST(State, EachSubcatchmentFeedsExactlyTheRowsOfItsWaterSites) {
  struct RowCase {
    const char* label;
    int32_t nsub;
    std::vector<int32_t> ofsub;
  };
  const RowCase cases[] = {
      {"no water site", 4, {}},
      {"one site per subcatchment, downstream first", 4, {4, 3, 2, 1}},
      {"a subcatchment listed twice", 6, {5, 2, 5}},
      {"numbers outside the catchment feed nothing", 3, {0, 3, -2, 4, 3, 99}},
      {"no subcatchment", 0, {1}},
  };
  for (const RowCase& c : cases) {
    // A new model for each case keeps the rows and allocations of one case from reaching the next.
    ModelOnStrings w;
    Counts k;
    k.nsub = c.nsub;
    k.nof = static_cast<int32_t>(c.ofsub.size());
    k.nday = 5;
    set_counts(w.m, k);
    // The order matters: the counts come first because the arrays are sized from them, then ALLOC1
    // creates OFSUB, and just then can the site list be filled in for ALLOC2 to read.
    ALLOC1(w.m);
    EXPECT_TRUE(site_rows(w.m, 1).empty()) << c.label << ": rows before the site list";
    for (int32_t i = 1; i <= k.nof; ++i) w.m.d.OFSUB(i) = c.ofsub[static_cast<std::size_t>(i - 1)];
    ALLOC2(w.m);  // builds the rows from the site list just read
    expect_rows(w.m, c.ofsub, c.label);
  }
}

TEST(State, RowsFollowTheSiteListOfEachPass) {
  ModelOnStrings w;
  Counts k;
  k.nsub = 5;
  k.nof = 3;
  k.nday = 4;
  set_counts(w.m, k);
  ALLOC1(w.m);
  // Subcatchment 2 appears twice, so it must yield rows 1 and 3, and 5 must yield row 2.
  const std::vector<int32_t> first = {2, 5, 2};
  for (int32_t i = 1; i <= 3; ++i) w.m.d.OFSUB(i) = first[static_cast<std::size_t>(i - 1)];
  ALLOC2(w.m);
  expect_rows(w.m, first, "first pass");

  DEALLOC(w.m);
  EXPECT_TRUE(site_rows(w.m, 2).empty()) << "rows after the release";
  // The second pass grows the subcatchments from 5 to 9 and shrinks the sites from 3 to 2, so
  // tables kept from the first pass would have the wrong extents.
  k.nsub = 9;
  k.nof = 2;
  set_counts(w.m, k);
  ALLOC1(w.m);
  // 9 lies outside the first pass's 1:5 and is the last subcatchment of this one; it must now own
  // row 1, and 1 must own row 2.
  const std::vector<int32_t> second = {9, 1};
  for (int32_t i = 1; i <= 2; ++i) w.m.d.OFSUB(i) = second[static_cast<std::size_t>(i - 1)];
  ALLOC2(w.m);
  expect_rows(w.m, second, "second pass");
  // One creation per pass: the counters carry on across DEALLOC instead of restarting, so two
  // passes read 2.
  EXPECT_EQ(w.m.d.FROWS.creations(), 2u);
  EXPECT_EQ(w.m.d.FROWSTART.creations(), 2u);

  // A later change of the site list is taken by building the rows again.
  w.m.d.OFSUB(2) = 9;
  // Writing to OFSUB does not update the rows by itself. After this call, 9 owns rows 1 and 2, and
  // subcatchment 1, which had row 2, owns none.
  build_site_rows(w.m);
  expect_rows(w.m, {9, 9}, "rebuilt");
  // Still 2: rebuilding refills the existing FROWS storage and does not create it again.
  EXPECT_EQ(w.m.d.FROWS.creations(), 2u);
}

}  // namespace
}  // namespace brimot
