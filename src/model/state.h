#pragma once
// The model state: four groups of shared data (DECLAR, PARS, STOR, TRANS) inside one Model,
// which every routine of the model takes by reference. Widths are those of the stored data:
// int32_t for I4, L4 for truth values, float for R4 (single precision on purpose), double for
// R8, Chars<n> for C*n. Every numeric scalar starts at 0 and every flag false unless its
// initialiser says otherwise; a repeated set-up resets nothing by itself.
//
// Arrays are created by ALLOC1 (all but the per-sub-link arrays) and ALLOC2 (the per-sub-link
// arrays) and released by DEALLOC (alloc.h). Extents are noted as `n` (1..n) or `0:n`; an
// array of a switched-off quantity is created empty. Two-dimensional tables are column-major:
// (site, day) tables keep one day's sites together.
//
// Units: water depths in mm, areas in km2, routed water in thousands of m3 (depth x area),
// loads in tonnes; the routing amounts are volumes.
#include <cstdint>
#include <span>

#include "io/channels.h"
#include "io/console.h"
#include "io/types.h"
#include "model/array.h"
#include "model/dos.h"

namespace brimot {

// Dimensions, dates, switches, channels, names, the catchment description and the site lists.
struct DECLAR {
  // Dimensions.
  int32_t NSUB = 0;    // subcatchments, equal to links
  int32_t NLAK = 0;    // lakes
  int32_t NOL = 0;     // lake output sites, always NLAK
  int32_t NRAINP = 0;  // primary rainfall files
  int32_t NRAINR = 0;  // reserve rainfall files
  // Output sites and observed files per kind, in the order of the output kinds.
  int32_t NOF = 0, NQM = 0;         // water
  int32_t NOS = 0, NSQM = 0;        // salt
  int32_t NOD = 0, NDQM = 0;        // sediment
  int32_t NOPS = 0, NPSQM = 0;      // soluble phosphorus
  int32_t NOPT = 0, NPTQM = 0;      // total phosphorus
  int32_t NONO = 0, NNO3QM = 0;     // nitrate
  int32_t NONH = 0, NNH4QM = 0;     // ammonium
  int32_t NONT = 0, NNTQM = 0;      // total nitrogen
  int32_t NFERP = 0, NFERN = 0;     // phosphorus and nitrogen fertiliser applications
  int32_t NMONTHS = 0, NYEARS = 0;  // calendar months and years the run touches
  int32_t NDAY = 0;                 // days of the run, JEND - JSTART + 1
  int32_t NPSITE = 0;               // NOPS + NOPT
  int32_t NNSITE = 0;               // NONO + NONH + NONT
  int32_t NSUBLK = 0;               // sub-links, the sum of NEWLINKS
  int32_t NLIVE = 0;                // live subcatchments, the sum of LIVESUB

  L4 NUTRI;  // NPSITE + NOD + NNSITE > 0: sediment and particulate nutrients simulated

  // Run mode and options.
  L4 FITMODE;           // optimisation run
  L4 INPUTOK;           // the inputs of the current set-up pass are valid
  int32_t RESTART = 0;  // 0, or 120: the dimension reader skips its dialogue
  int32_t NARGS = 0;    // command-line arguments after the program name
  L4 ENDRUN;            // the last day of the run has been computed
  L4 ASCIIOUT;          // store and daily series files are text, not direct-access binary
  L4 RECSTAT;           // recession statistics requested
  L4 OBJSTAT;           // the objective takes the monthly and annual efficiency terms
  L4 SPECSTAT;          // concentration statistics requested
  L4 PREPASS;           // a trial routing pass on the lake-store copies is under way
  L4 NOPRE;             // no trial routing pass in this run
  L4 GENFLOW;           // false while yesterday's stored water is routed at the start of the day

  // Dates and day counters (day numbers from 31 December 1900 = 0).
  int32_t JSTART = 0, JEND = 0;    // first and last day of the run
  int32_t IYSTART = 0, IYEND = 0;  // years of the start and end date
  int32_t IDAY = 0;                // run day, 1..NDAY
  int32_t JDAY = 0;                // day number of the current day
  int32_t IMDAY = 0, IMONTH = 0, IYEAR = 0;
  int32_t IFIRST = 0;                // run day of the first day of the year being accumulated
  int32_t NDY = 0;                   // days of the year being closed
  int32_t NWARM = 0;                 // warm-up days left out of the fit statistics
  int32_t IGRN1 = 0;                 // first year of the greenness archives
  int32_t IDTRANS = 0, IMTRANS = 0;  // day and month of the yearly nutrient transfer
  int32_t NDRYDAYS = 0;              // days without any rainfall data
  int32_t NRESDAYS = 0;              // days on which reserve rainfall was used

  // Run settings of the parameter file.
  int32_t NZONE = 0;     // map zone of the parameter file's second line
  float FITEXP = 0.0f;   // exponent of the fit statistics
  float EVAMP = 0.0f;    // amplitude of the seasonal evaporation curve
  float EVPHASE = 0.0f;  // its phase shift, days

  // Set once per run by the run preparation, before the first day.
  int32_t ISUMSUB = 0;  // subcatchment named in the note on the annual summary; 0 until set
  float EVFAC = 0.0f;   // stream evaporation factor
  float ACAPF = 0.0f;   // channel capacity per unit link length
  float OMEGAY = 0.0f;  // angular frequency of the year, per day

  // Channel numbers. LUOUT is the report channel: 6 (console) until the driver says otherwise.
  int32_t LUOUT = io::kConsoleOut;
  int32_t URAINR = 0;  // first reserve rainfall channel
  int32_t UQOBS = 0, USOBS = 0, UDOBS = 0, UPSOBS = 0, UPTOBS = 0, UNOOBS = 0, UNHOBS = 0,
          UNTOBS = 0;  // first observed-series channel of each kind
  int32_t UFLOW = 0;   // last input channel, base of the water output files; error log UFLOW+1
  int32_t USALT = 0, USEDS = 0, UPHOS = 0, UPHOT = 0, UNITO = 0, UNITH = 0,
          UNITT = 0;  // base output channel of each other kind
  int32_t ULAKE = 0;  // base channel of the lake output files

  // Names, directories and fixed values. Paths are kept as the system writes them.
  Chars<16> CATCHMENTNAME;
  Chars<32> CATDIR;  // CATCHROOT without trailing blanks, then CATCHMENTNAME
  Chars<20> CATCHROOT{"..\\catchments\\"};
  Chars<20> ARCHDIR{"..\\archive\\"};
  Chars<20> SOILDIR{"soildata\\"};
  Chars<6> MODELNAME{"brimot"};
  Chars<12> VERDATE{"31-Dec-2002 "};
  Chars<36> BANNER{"BRIMOT:   version 6.1 [Quintaloy]   "};
  Chars<4> OUTKIND;      // "flow" .. "lake": the output kind being handled
  int32_t NHEAD = 4;     // records ahead of the first day in direct-access output files
  int32_t NSERHEAD = 4;  // header records ahead of the first value in a series file

  // Per subcatchment and its link, extent NSUB unless noted.
  Array<double> AREA;         // subcatchment area
  Array<float> TOTAREA;       // 0:NSUB, area drained by each link; 0 the whole catchment
  Array<int32_t> XS, YS;      // northing, easting
  Array<int32_t> NEXT;        // downstream link; below 1: the outlet
  Array<float> DD;            // discharge exponent of A (upland), soil-zone depth (valley)
  Array<int32_t> LIVESUB;     // 1 live, else 0
  Array<float> LINKLEN;       // link length
  Array<int32_t> NEWLINKS;    // sub-links of the link
  Array<int32_t> MAXLN;       // highest sub-link number of the link, 0 when none
  Array<float> DMN, DAV;      // soil columns 2 and 3
  Array<float> PORO;          // soil porosity
  Array<float> WCFC;          // water content at field capacity
  Array<float> POROB;         // porosity of the groundwater zone
  Array<float> DWTMAXV;       // depth of the groundwater zone
  Array<float> PSIFC;         // saturated-area exponent (upland) or pumping rate (valley)
  Array<float> LAMBDAC;       // saturated-area threshold of saturation-excess runoff
  Array<double> DRPOROUP;     // infiltration-capacity term
  Array<double> ALPHAGW;      // groundwater level below which B does not discharge
  Array<float> BC_ELEVATION;  // boundary head elevation (valley)
  Array<float> AMINV, AMAXV;  // bounds of store A
  Array<float> DMINV, DMAXV;  // bounds of store D
  Array<float> MAXB;          // groundwater level offset of the salt release
  Array<float> MU;            // rainfall-dependent factor of the balances
  Array<float> PRI;           // phosphorus retention index
  Array<int32_t> ANNRAIN;     // mean annual rainfall
  Array<float> EPBASE;        // mean daily pan evaporation
  Array<float> GRNMAX;        // maximum greenness
  Array<float> GRN0, RIP0;    // greenness and riparian greenness of the current year
  Array<float> GRN, RIP;      // the same for the current month
  Array<float> IMPERV;        // impervious fraction of the current year
  Array<float> FORFRACGRN, FORFRACRIP;  // forested fractions, greenness and riparian terms

  // Per lake, extent NLAK.
  Array<int32_t> IDLAK;  // link holding the lake; 0 or below: none
  Array<Chars<18>> LAKNAME;
  Array<float> LAKAMAX;   // area at the reference volume LAKVAMAX
  Array<float> LAKVA;     // exponent of the area curve
  Array<float> LAKVDEAD;  // dead storage
  Array<float> LAKVAMAX;  // reference volume of the area curve
  Array<float> LAKVMAX;   // full-supply volume
  Array<float> LAKQMAX;   // daily outflow at full supply
  Array<float> LAKVQ;     // exponent of the outflow curve

  // Rain gauges and rainfall files.
  Array<int32_t> XR, YR;          // NRAINP, map coordinates, zone offset removed
  Array<int32_t> IRSTART, IREND;  // MAX(1, NRAINP): first and last day of each primary file
  Array<int32_t> IXSTART, IXEND;  // NRAINR
  Array2<float> WGT;              // (NRAINP, NSUB): weight of gauge g for subcatchment k

  // Fertiliser applications.
  Array<int32_t> DFERP, MFERP;  // NFERP: day of month and month
  Array2<float> PHOSFERT;       // (NSUB, NFERP)
  Array<int32_t> DFERN, MFERN;  // NFERN
  Array2<float> NITRFERT;       // (NSUB, NFERN)

  // Monthly tables, present in every run and never released.
  FixedArray<float, 12> SEAS;  // seasonal factor
  FixedArray<float, 12> DLAI;  // leaf-growth fraction

  // Output sites per kind: site list (subcatchment numbers), observation column (0: none),
  // objective weight (extent 0 in a simulation run, IWGTL excepted), the water site's
  // position in the kind's list (extent NOF) and the kind's site's position in the water list.
  Array<int32_t> OFSUB, IFSUB;  // NOF
  Array<float> IWGTF;
  Array<int32_t> OSSUB, ISSUB;  // NOS
  Array<float> IWGTS;
  Array<int32_t> FXSSUB, SXFSUB;
  Array<int32_t> ODSUB, IDSUB;  // NOD
  Array<float> IWGTD;
  Array<int32_t> FXDSUB, DXFSUB;
  Array<int32_t> OPSSUB, IPSSUB;  // NOPS
  Array<float> IWGTPS;
  Array<int32_t> FXPSSUB, PSXFSUB;
  Array<int32_t> OPTSUB, IPTSUB;  // NOPT
  Array<float> IWGTPT;
  Array<int32_t> FXPTSUB, PTXFSUB;
  Array<int32_t> ONOSUB, INOSUB;  // NONO
  Array<float> IWGTNO;
  Array<int32_t> FXNOSUB, NOXFSUB;
  Array<int32_t> ONHSUB, INHSUB;  // NONH
  Array<float> IWGTNH;
  Array<int32_t> FXNHSUB, NHXFSUB;
  Array<int32_t> ONTSUB, INTSUB;  // NONT
  Array<float> IWGTNT;
  Array<int32_t> FXNTSUB, NTXFSUB;
  Array<int32_t> OLSUB, ILSUB;  // NOL
  Array<float> IWGTL;           // NOL in every run

  // Recession weights, NOF in an optimisation run, else empty.
  Array<float> IWGT1, IWGT2, IWGT3, IWGT4, IWGT5, IWGT6, IWGT7, IWGT8;

  // The water-site rows that each subcatchment feeds, in site order: the daily diagnostic
  // records have one row per water site, and a subcatchment's balance writes exactly the rows
  // FROWS(FROWSTART(i - 1) + 1) .. FROWS(FROWSTART(i)), none when it is no water site and
  // each row when it is listed twice. Built from OFSUB by build_site_rows (ALLOC2 calls it);
  // all zero, so no rows, until then. site_rows() below gives them as a span.
  Array<int32_t> FROWSTART;  // 0:NSUB, rows of subcatchments 1..i
  Array<int32_t> FROWS;      // NOF

  // Sub-link network, extent NSUBLK (second group).
  Array<int32_t> SUBLKNEXT;  // next sub-link downstream; 0: leaves the catchment
  Array<float> SUBLKLEN;
  Array<int32_t> OLDLINK;  // link of the sub-link
  Array<int32_t> LAKLINK;  // lake on the sub-link, 0 for none
};

// The 84 model parameters, in the order of the model-parameter block.
struct PARS {
  // General.
  double A_bar = 0, B_bar = 0, F_bar = 0, D_bar = 0;
  double alphagrnb = 0, betagrnb = 0;
  double alpharainb = 0, betarainb = 0;
  double Beta_d = 0;
  double Betaw_A = 0;
  double Ks_A = 0;
  double Ks_F = 0;
  double K_mcr = 0, Beta_mcr = 0;
  double Alpha_g = 0, Beta_g = 0;
  double Alpha_b = 0, Beta_b = 0;
  double Gamma_a = 0;
  double dGamma_d = 0, Delta_d = 0;
  double dGamma_b = 0, Delta_b = 0;
  double dGamma_f = 0, Delta_f = 0;
  double f_s0 = 0, df_s = 0;
  double Vel_0 = 0, dVel = 0;  // base stream velocity and its growth with flow
  double Omega = 0;            // stream evaporation factor
  double dMu1 = 0, dMu2 = 0, dMu3 = 0;
  // Salt.
  double SA_bar = 0, SB_bar = 0, SF_bar = 0;
  double SP_bar = 0, SD_bar = 0;
  double alphaclsb = 0, betaclsb = 0;
  double alphaclsp = 0, betaclsp = 0;
  double alpharainsp = 0, betarainsp = 0;
  double c_p = 0;
  double B_ref = 0, r_ref = 0;
  double bkr = 0, bkb = 0;
  // Sediment.
  double erosa = 0, erosb = 0;
  double sedcapa = 0, sedcapb = 0;
  double delivr = 0, seddeg = 0;
  // Phosphorus.
  double cpp = 0;
  double kup = 0;
  double krp = 0, ktp = 0, kyp = 0;
  double kop = 0, zop = 0, kep = 0;
  double zrp = 0, zdp = 0;
  double kbp = 0;
  // Nitrogen.
  double cpno3 = 0, cpnh4 = 0;
  double kmn = 0, kvn = 0;
  double knn = 0, kdn = 0;
  double kfn = 0, kun = 0;
  double krn = 0, kyn = 0;
  double kln = 0, ktn = 0;
  double kon = 0, zon = 0, ken = 0;
  double zrn = 0, zdn = 0;
  double kbn = 0;
};

// Stores of subcatchments, links, sub-links and lakes, their trial copies and start values.
struct STOR {
  // Subcatchment stores, NSUB (depths).
  Array<double> D, A, F, B;  // surface soil, near-stream saturated, unsaturated, groundwater
  Array<double> DWT;         // depth to the water table
  Array<double> SA, SB, SF, SD, SP;      // salt in A, B, F, D; salt held in the profile
  Array<double> PUS, PAS;                // phosphorus, upland and near-stream
  Array<double> PUB, PAB;                // phosphorus taken up by vegetation
  Array<double> NO3U, NO3A, NH4U, NH4A;  // nitrate and ammonium, upland and near-stream
  Array<double> NUO, NAO;                // organic nitrogen
  Array<double> NUB, NAB;                // nitrogen taken up by vegetation
  Array<float> BADD;  // running maximum of the groundwater rise above B_ref + MAXB

  // Link stores of sediment and particulate nutrients, NSUB when the quantity is simulated.
  Array<float> SEDSTOR, SEDIN, SEDOUT;  // NUTRI
  Array<float> PCHSTOR, PPIN, PPOUT;    // NPSITE > 0
  Array<float> NCHSTOR, NPIN, NPOUT;    // NNSITE > 0

  // Sub-link stores, NSUBLK (second group): yesterday's carry-over, carried to tomorrow,
  // passed out today.
  Array<double> QSTOR, QIN, QOUT;
  Array<double> SQSTOR, SQIN, SQOUT;        // NOS > 0
  Array<double> PSQSTOR, PSQIN, PSQOUT;     // NPSITE > 0
  Array<double> NO3QSTOR, NO3QIN, NO3QOUT;  // NNSITE > 0
  Array<double> NH4QSTOR, NH4QIN, NH4QOUT;  // NNSITE > 0
  Array<double> QAVE;                       // mean flow of the day (trial pass)
  Array<float> DRYSALTDEP, DRYSALTMOB;      // NOS > 0: salt left dry; dry salt to take up
  Array<float> STREVAP;                     // stream evaporation of the day

  // Lake stores, NLAK in every run: store, trial copy, amount available so far today.
  Array<double> LSTOR, OLDLSTOR, OLDQAVAIL;
  Array<double> SLSTOR, OLDSLSTOR, OLDSQAVAIL;
  Array<double> PSLSTOR, OLDPSLSTOR, OLDPSQAVAIL;
  Array<double> NO3LSTOR, OLDNO3LSTOR, OLDNO3QAVAIL;
  Array<double> NH4LSTOR, OLDNH4LSTOR, OLDNH4QAVAIL;

  // Store values of the water output sites: at the start of the run (NOF) and at the start
  // of the current year (0:NOF, element 0 the catchment mean).
  Array<float> A0, B0, F0, D0;
  Array<float> ALAST, BLAST, FLAST, DLAST;

  // Catchment means of the stores at the start of the run, over the live subcatchments.
  float AMEAN0 = 0.0f, BMEAN0 = 0.0f, FMEAN0 = 0.0f, DMEAN0 = 0.0f;
};

// Daily transfers, one balance's results, the daily tables, the diagnostic records and the
// statistics of the optimisation objective.
struct TRANS {
  // Results of one subcatchment balance, depths of the day.
  double QTDAY = 0, SQDAY = 0, PSQDAY = 0, NO3QDAY = 0, NH4QDAY = 0;
  float QIEDEP = 0.0f;  // infiltration-excess runoff depth

  // Amounts generated per link, NSUB: today's and yesterday's.
  Array<double> QGEN, QYES;
  Array<double> SQGEN, SQYES;      // NOS > 0
  Array<double> PSQGEN, PSQYES;    // NOPT > 0 or NOPS > 0
  Array<double> NO3QGEN, NO3QYES;  // NNSITE > 0
  Array<double> NH4QGEN, NH4QYES;  // NNSITE > 0

  // Daily values per subcatchment, NSUB.
  Array<float> PREC;            // rainfall of the day
  Array<float> EP;              // potential evaporation of the day
  Array<float> ET;              // evaporation of the day
  Array<float> QIE;             // infiltration-excess runoff as a volume
  Array<float> ACAP;            // channel absorption capacity left today
  Array<float> AFILL;           // water absorbed by the channel today
  Array<float> ANNPREC, ANNET;  // current year: volume summed daily, depth at the year's end
  Array<float> CUMRAIN, CUMET;  // depths summed over the years of the run

  // Catchment sums, 0:NSUB: area-weighted means over the area upstream; 0 the catchment.
  Array<float> ASUM, BSUM, DSUM, FSUM;
  Array<float> SASUM, SBSUM, SFSUM, SPSUM, SDSUM;

  // Daily predicted (site, day) and observed (column, day) tables; -99.99 marks a missing
  // observed value.
  Array2<float> QP, QM;        // (NOF, NDAY), (NQM, NDAY)
  Array2<float> SQP, SQM;      // NOS, NSQM
  Array2<float> DQP, DQM;      // NOD, NDQM
  Array2<float> PSQP, PSQM;    // NOPS, NPSQM
  Array2<float> PTQP, PTQM;    // NOPT, NPTQM
  Array2<float> NO3QP, NO3QM;  // NONO, NNO3QM
  Array2<float> NH4QP, NH4QM;  // NONH, NNH4QM
  Array2<float> NTQP, NTQM;    // NONT, NNTQM
  Array2<float> QWPRED;        // (NOF, NDAY), predicted water for the concentration report
  Array2<float> QWOBS;         // (NQM, NDAY), observed water for the same

  // Daily diagnostic records, (NOF, NDAY), zero when created: row k is the k-th water site
  // (site_rows() gives the rows a subcatchment's balance writes). The first 25 are read by the
  // daily series writer.
  Array2<float> PRECFORFILE, RECHFORFILE, EVAPBFORFILE, PG_FORFILE, PC_FORFILE, QIE_FORFILE,
      QSE_FORFILE, RELD_FORFILE, R2_FORFILE, R1_FORFILE, QB_FORFILE, QA_FORFILE, RUNA_FORFILE,
      QT_FORFILE, DWT_FORFILE, DWP_FORFILE, EF_FORFILE, EA_FORFILE, ED_FORFILE, EB_FORFILE,
      ET_FORFILE, PHIC_FORFILE, PHISS_FORFILE, FSS_FORFILE, SQ_FORFILE;
  Array2<float> CG_FORFILE, SD_FORFILE, SA_FORFILE, SB_FORFILE, SF_FORFILE, SP_FORFILE, CD_FORFILE,
      CA_FORFILE, CF_FORFILE, CB_FORFILE, CX_FORFILE;

  // Statistics of the optimisation objective; empty in a simulation run.
  // Water, NOF: daily efficiency, observed days used, the eight weighted statistics in the
  // order of IWGT1..IWGT8, and EFFIXF (no routine writes it; created as -9999.99, which the
  // objective leaves out).
  Array<float> EFFICF;
  Array<int32_t> NOBSF;
  Array<float> EFFIRECMF, EFFIRECMDF, EFFIRECVF, EFFIRECKF, EFFIRECWTF, EFFIRECNF, EFFIMONTHF,
      EFFIANNUF;
  Array<float> EFFIXF;
  // Salt, NOS; EFFIXS as EFFIXF; then the salt concentration efficiencies.
  Array<float> EFFICS;
  Array<int32_t> NOBSS;
  Array<float> EFFIMONTHS, EFFIANNUS;
  Array<float> EFFIXS;
  Array<float> EFFICSC, EFFICMOSC, EFFICANSC, EFFICNSC, EFFICWTSC;
  // The other kinds: daily efficiency and observed days used, extent the kind's site count.
  Array<float> EFFICD;  // NOD
  Array<int32_t> NOBSD;
  Array<float> EFFICPS;  // NOPS
  Array<int32_t> NOBSPS;
  Array<float> EFFICPT;  // NOPT
  Array<int32_t> NOBSPT;
  Array<float> EFFICNO;  // NONO
  Array<int32_t> NOBSNO;
  Array<float> EFFICNH;  // NONH
  Array<int32_t> NOBSNH;
  Array<float> EFFICNT;  // NONT
  Array<int32_t> NOBSNT;
  // Work arrays of the statistics writers for every kind but water, indexed by the kind's
  // site: extent the largest site count of any kind, so that every kind's sites fit.
  Array<float> EFFIRECMX, EFFIRECMDX, EFFIRECVX, EFFIRECKX, EFFIRECWTX, EFFIRECNX, EFFIMONTHX,
      EFFIANNUX;
};

// The one instance of the model state, with the channel table and the command line.
struct Model {
  explicit Model(io::Console& console);
  DECLAR d;
  PARS p;
  STOR s;
  TRANS t;
  io::Channels ch;
  CommandLine cl;
};

// Builds FROWSTART and FROWS from OFSUB; ALLOC2 calls it, and a caller that changes OFSUB later
// calls it again. A site whose subcatchment is outside 1..NSUB is fed by no subcatchment.
void build_site_rows(Model& m);

// The water-site rows (1-based indices into the rows of the daily diagnostic records) that
// subcatchment isc feeds; empty for a subcatchment outside 1..NSUB or before the rows are built.
std::span<const int32_t> site_rows(const Model& m, int32_t isc);

}  // namespace brimot
