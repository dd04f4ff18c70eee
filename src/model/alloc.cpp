/*
 * Creates, lists and releases the arrays of the model state, which sit in the structs d, s and t
 * of Model. ALLOC1 creates what is sized by subcatchments, days, lakes, gauges and output sites;
 * ALLOC2 adds the arrays per sub-link and then builds the site rows, so it has to run second. Both
 * take their sizes from counters and switches in d, which must be set beforehand, and on() gives
 * an array zero elements where its option is off. A failed allocation in either ends the run with
 * a report. DEALLOC and state_arrays walk one shared list of arrays.
 */
#include "model/alloc.h"

#include <algorithm>
#include <new>
#include <sstream>
#include <stdexcept>
#include <type_traits>

namespace brimot {

namespace {

// Calls f(name, group, array) for every array of the state; the one list that DEALLOC and
// the size report share, so that a release cannot miss an array that the report shows.
template <class M, class F>
void visit_arrays(M& m, F&& f) {
  // The macro below pastes these local names, so each line of the list can say d, s or t. M is
  // Model for DEALLOC, which changes the arrays, and const Model for state_arrays, which only
  // reads them.
  auto& d = m.d;
  auto& s = m.s;
  auto& t = m.t;
#define BRIMOT_VISIT(g, grp, name) f(#name, grp, g.name)
  // This line expands to f("AREA", 1, d.AREA): the preprocessor turns the member's name into the
  // text of the report. The number tells the creating call, 1 for ALLOC1 and 2 for ALLOC2. A new
  // array needs a line here besides its creation below; without one DEALLOC would not release it
  // and state_arrays would not show it. The visits follow the order of the lines.
  BRIMOT_VISIT(d, 1, AREA);
  BRIMOT_VISIT(d, 1, TOTAREA);
  BRIMOT_VISIT(d, 1, XS);
  BRIMOT_VISIT(d, 1, YS);
  BRIMOT_VISIT(d, 1, NEXT);
  BRIMOT_VISIT(d, 1, DD);
  BRIMOT_VISIT(d, 1, LIVESUB);
  BRIMOT_VISIT(d, 1, LINKLEN);
  BRIMOT_VISIT(d, 1, NEWLINKS);
  BRIMOT_VISIT(d, 1, MAXLN);
  BRIMOT_VISIT(d, 1, DMN);
  BRIMOT_VISIT(d, 1, DAV);
  BRIMOT_VISIT(d, 1, PORO);
  BRIMOT_VISIT(d, 1, WCFC);
  BRIMOT_VISIT(d, 1, POROB);
  BRIMOT_VISIT(d, 1, DWTMAXV);
  BRIMOT_VISIT(d, 1, PSIFC);
  BRIMOT_VISIT(d, 1, LAMBDAC);
  BRIMOT_VISIT(d, 1, DRPOROUP);
  BRIMOT_VISIT(d, 1, ALPHAGW);
  BRIMOT_VISIT(d, 1, BC_ELEVATION);
  BRIMOT_VISIT(d, 1, AMINV);
  BRIMOT_VISIT(d, 1, AMAXV);
  BRIMOT_VISIT(d, 1, DMINV);
  BRIMOT_VISIT(d, 1, DMAXV);
  BRIMOT_VISIT(d, 1, MAXB);
  BRIMOT_VISIT(d, 1, MU);
  BRIMOT_VISIT(d, 1, PRI);
  BRIMOT_VISIT(d, 1, ANNRAIN);
  BRIMOT_VISIT(d, 1, EPBASE);
  BRIMOT_VISIT(d, 1, GRNMAX);
  BRIMOT_VISIT(d, 1, GRN0);
  BRIMOT_VISIT(d, 1, RIP0);
  BRIMOT_VISIT(d, 1, GRN);
  BRIMOT_VISIT(d, 1, RIP);
  BRIMOT_VISIT(d, 1, IMPERV);
  BRIMOT_VISIT(d, 1, FORFRACGRN);
  BRIMOT_VISIT(d, 1, FORFRACRIP);
  BRIMOT_VISIT(d, 1, IDLAK);
  BRIMOT_VISIT(d, 1, LAKNAME);
  BRIMOT_VISIT(d, 1, LAKAMAX);
  BRIMOT_VISIT(d, 1, LAKVA);
  BRIMOT_VISIT(d, 1, LAKVDEAD);
  BRIMOT_VISIT(d, 1, LAKVAMAX);
  BRIMOT_VISIT(d, 1, LAKVMAX);
  BRIMOT_VISIT(d, 1, LAKQMAX);
  BRIMOT_VISIT(d, 1, LAKVQ);
  BRIMOT_VISIT(d, 1, XR);
  BRIMOT_VISIT(d, 1, YR);
  BRIMOT_VISIT(d, 1, IRSTART);
  BRIMOT_VISIT(d, 1, IREND);
  BRIMOT_VISIT(d, 1, IXSTART);
  BRIMOT_VISIT(d, 1, IXEND);
  BRIMOT_VISIT(d, 1, WGT);
  BRIMOT_VISIT(d, 1, DFERP);
  BRIMOT_VISIT(d, 1, MFERP);
  BRIMOT_VISIT(d, 1, PHOSFERT);
  BRIMOT_VISIT(d, 1, DFERN);
  BRIMOT_VISIT(d, 1, MFERN);
  BRIMOT_VISIT(d, 1, NITRFERT);
  BRIMOT_VISIT(d, 1, OFSUB);
  BRIMOT_VISIT(d, 1, IFSUB);
  BRIMOT_VISIT(d, 1, IWGTF);
  BRIMOT_VISIT(d, 1, OSSUB);
  BRIMOT_VISIT(d, 1, ISSUB);
  BRIMOT_VISIT(d, 1, IWGTS);
  BRIMOT_VISIT(d, 1, FXSSUB);
  BRIMOT_VISIT(d, 1, SXFSUB);
  BRIMOT_VISIT(d, 1, ODSUB);
  BRIMOT_VISIT(d, 1, IDSUB);
  BRIMOT_VISIT(d, 1, IWGTD);
  BRIMOT_VISIT(d, 1, FXDSUB);
  BRIMOT_VISIT(d, 1, DXFSUB);
  BRIMOT_VISIT(d, 1, OPSSUB);
  BRIMOT_VISIT(d, 1, IPSSUB);
  BRIMOT_VISIT(d, 1, IWGTPS);
  BRIMOT_VISIT(d, 1, FXPSSUB);
  BRIMOT_VISIT(d, 1, PSXFSUB);
  BRIMOT_VISIT(d, 1, OPTSUB);
  BRIMOT_VISIT(d, 1, IPTSUB);
  BRIMOT_VISIT(d, 1, IWGTPT);
  BRIMOT_VISIT(d, 1, FXPTSUB);
  BRIMOT_VISIT(d, 1, PTXFSUB);
  BRIMOT_VISIT(d, 1, ONOSUB);
  BRIMOT_VISIT(d, 1, INOSUB);
  BRIMOT_VISIT(d, 1, IWGTNO);
  BRIMOT_VISIT(d, 1, FXNOSUB);
  BRIMOT_VISIT(d, 1, NOXFSUB);
  BRIMOT_VISIT(d, 1, ONHSUB);
  BRIMOT_VISIT(d, 1, INHSUB);
  BRIMOT_VISIT(d, 1, IWGTNH);
  BRIMOT_VISIT(d, 1, FXNHSUB);
  BRIMOT_VISIT(d, 1, NHXFSUB);
  BRIMOT_VISIT(d, 1, ONTSUB);
  BRIMOT_VISIT(d, 1, INTSUB);
  BRIMOT_VISIT(d, 1, IWGTNT);
  BRIMOT_VISIT(d, 1, FXNTSUB);
  BRIMOT_VISIT(d, 1, NTXFSUB);
  BRIMOT_VISIT(d, 1, OLSUB);
  BRIMOT_VISIT(d, 1, ILSUB);
  BRIMOT_VISIT(d, 1, IWGTL);
  BRIMOT_VISIT(d, 1, IWGT1);
  BRIMOT_VISIT(d, 1, IWGT2);
  BRIMOT_VISIT(d, 1, IWGT3);
  BRIMOT_VISIT(d, 1, IWGT4);
  BRIMOT_VISIT(d, 1, IWGT5);
  BRIMOT_VISIT(d, 1, IWGT6);
  BRIMOT_VISIT(d, 1, IWGT7);
  BRIMOT_VISIT(d, 1, IWGT8);
  // Both rows arrays count as group 1 because ALLOC1 creates them, although build_site_rows fills
  // them during ALLOC2.
  BRIMOT_VISIT(d, 1, FROWSTART);
  BRIMOT_VISIT(d, 1, FROWS);
  // These four are sized by NSUBLK and come from ALLOC2, hence group 2.
  BRIMOT_VISIT(d, 2, SUBLKNEXT);
  BRIMOT_VISIT(d, 2, SUBLKLEN);
  BRIMOT_VISIT(d, 2, OLDLINK);
  BRIMOT_VISIT(d, 2, LAKLINK);
  BRIMOT_VISIT(s, 1, D);
  BRIMOT_VISIT(s, 1, A);
  BRIMOT_VISIT(s, 1, F);
  BRIMOT_VISIT(s, 1, B);
  BRIMOT_VISIT(s, 1, DWT);
  BRIMOT_VISIT(s, 1, SA);
  BRIMOT_VISIT(s, 1, SB);
  BRIMOT_VISIT(s, 1, SF);
  BRIMOT_VISIT(s, 1, SD);
  BRIMOT_VISIT(s, 1, SP);
  BRIMOT_VISIT(s, 1, PUS);
  BRIMOT_VISIT(s, 1, PAS);
  BRIMOT_VISIT(s, 1, PUB);
  BRIMOT_VISIT(s, 1, PAB);
  BRIMOT_VISIT(s, 1, NO3U);
  BRIMOT_VISIT(s, 1, NO3A);
  BRIMOT_VISIT(s, 1, NH4U);
  BRIMOT_VISIT(s, 1, NH4A);
  BRIMOT_VISIT(s, 1, NUO);
  BRIMOT_VISIT(s, 1, NAO);
  BRIMOT_VISIT(s, 1, NUB);
  BRIMOT_VISIT(s, 1, NAB);
  BRIMOT_VISIT(s, 1, BADD);
  BRIMOT_VISIT(s, 1, SEDSTOR);
  BRIMOT_VISIT(s, 1, SEDIN);
  BRIMOT_VISIT(s, 1, SEDOUT);
  BRIMOT_VISIT(s, 1, PCHSTOR);
  BRIMOT_VISIT(s, 1, PPIN);
  BRIMOT_VISIT(s, 1, PPOUT);
  BRIMOT_VISIT(s, 1, NCHSTOR);
  BRIMOT_VISIT(s, 1, NPIN);
  BRIMOT_VISIT(s, 1, NPOUT);
  // From here to STREVAP the arrays hold one element per sub-link and belong to ALLOC2.
  BRIMOT_VISIT(s, 2, QSTOR);
  BRIMOT_VISIT(s, 2, QIN);
  BRIMOT_VISIT(s, 2, QOUT);
  BRIMOT_VISIT(s, 2, SQSTOR);
  BRIMOT_VISIT(s, 2, SQIN);
  BRIMOT_VISIT(s, 2, SQOUT);
  BRIMOT_VISIT(s, 2, PSQSTOR);
  BRIMOT_VISIT(s, 2, PSQIN);
  BRIMOT_VISIT(s, 2, PSQOUT);
  BRIMOT_VISIT(s, 2, NO3QSTOR);
  BRIMOT_VISIT(s, 2, NO3QIN);
  BRIMOT_VISIT(s, 2, NO3QOUT);
  BRIMOT_VISIT(s, 2, NH4QSTOR);
  BRIMOT_VISIT(s, 2, NH4QIN);
  BRIMOT_VISIT(s, 2, NH4QOUT);
  BRIMOT_VISIT(s, 2, QAVE);
  BRIMOT_VISIT(s, 2, DRYSALTDEP);
  BRIMOT_VISIT(s, 2, DRYSALTMOB);
  BRIMOT_VISIT(s, 2, STREVAP);
  // Group 1 again: the lake stores are sized by NLAK in ALLOC1.
  BRIMOT_VISIT(s, 1, LSTOR);
  BRIMOT_VISIT(s, 1, OLDLSTOR);
  BRIMOT_VISIT(s, 1, OLDQAVAIL);
  BRIMOT_VISIT(s, 1, SLSTOR);
  BRIMOT_VISIT(s, 1, OLDSLSTOR);
  BRIMOT_VISIT(s, 1, OLDSQAVAIL);
  BRIMOT_VISIT(s, 1, PSLSTOR);
  BRIMOT_VISIT(s, 1, OLDPSLSTOR);
  BRIMOT_VISIT(s, 1, OLDPSQAVAIL);
  BRIMOT_VISIT(s, 1, NO3LSTOR);
  BRIMOT_VISIT(s, 1, OLDNO3LSTOR);
  BRIMOT_VISIT(s, 1, OLDNO3QAVAIL);
  BRIMOT_VISIT(s, 1, NH4LSTOR);
  BRIMOT_VISIT(s, 1, OLDNH4LSTOR);
  BRIMOT_VISIT(s, 1, OLDNH4QAVAIL);
  BRIMOT_VISIT(s, 1, A0);
  BRIMOT_VISIT(s, 1, B0);
  BRIMOT_VISIT(s, 1, F0);
  BRIMOT_VISIT(s, 1, D0);
  BRIMOT_VISIT(s, 1, ALAST);
  BRIMOT_VISIT(s, 1, BLAST);
  BRIMOT_VISIT(s, 1, FLAST);
  BRIMOT_VISIT(s, 1, DLAST);
  BRIMOT_VISIT(t, 1, QGEN);
  BRIMOT_VISIT(t, 1, QYES);
  BRIMOT_VISIT(t, 1, SQGEN);
  BRIMOT_VISIT(t, 1, SQYES);
  BRIMOT_VISIT(t, 1, PSQGEN);
  BRIMOT_VISIT(t, 1, PSQYES);
  BRIMOT_VISIT(t, 1, NO3QGEN);
  BRIMOT_VISIT(t, 1, NO3QYES);
  BRIMOT_VISIT(t, 1, NH4QGEN);
  BRIMOT_VISIT(t, 1, NH4QYES);
  BRIMOT_VISIT(t, 1, PREC);
  BRIMOT_VISIT(t, 1, EP);
  BRIMOT_VISIT(t, 1, ET);
  BRIMOT_VISIT(t, 1, QIE);
  BRIMOT_VISIT(t, 1, ACAP);
  BRIMOT_VISIT(t, 1, AFILL);
  BRIMOT_VISIT(t, 1, ANNPREC);
  BRIMOT_VISIT(t, 1, ANNET);
  BRIMOT_VISIT(t, 1, CUMRAIN);
  BRIMOT_VISIT(t, 1, CUMET);
  BRIMOT_VISIT(t, 1, ASUM);
  BRIMOT_VISIT(t, 1, BSUM);
  BRIMOT_VISIT(t, 1, DSUM);
  BRIMOT_VISIT(t, 1, FSUM);
  BRIMOT_VISIT(t, 1, SASUM);
  BRIMOT_VISIT(t, 1, SBSUM);
  BRIMOT_VISIT(t, 1, SFSUM);
  BRIMOT_VISIT(t, 1, SPSUM);
  BRIMOT_VISIT(t, 1, SDSUM);
  BRIMOT_VISIT(t, 1, QP);
  BRIMOT_VISIT(t, 1, QM);
  BRIMOT_VISIT(t, 1, SQP);
  BRIMOT_VISIT(t, 1, SQM);
  BRIMOT_VISIT(t, 1, DQP);
  BRIMOT_VISIT(t, 1, DQM);
  BRIMOT_VISIT(t, 1, PSQP);
  BRIMOT_VISIT(t, 1, PSQM);
  BRIMOT_VISIT(t, 1, PTQP);
  BRIMOT_VISIT(t, 1, PTQM);
  BRIMOT_VISIT(t, 1, NO3QP);
  BRIMOT_VISIT(t, 1, NO3QM);
  BRIMOT_VISIT(t, 1, NH4QP);
  BRIMOT_VISIT(t, 1, NH4QM);
  BRIMOT_VISIT(t, 1, NTQP);
  BRIMOT_VISIT(t, 1, NTQM);
  BRIMOT_VISIT(t, 1, QWPRED);
  BRIMOT_VISIT(t, 1, QWOBS);
  BRIMOT_VISIT(t, 1, PRECFORFILE);
  BRIMOT_VISIT(t, 1, RECHFORFILE);
  BRIMOT_VISIT(t, 1, EVAPBFORFILE);
  BRIMOT_VISIT(t, 1, PG_FORFILE);
  BRIMOT_VISIT(t, 1, PC_FORFILE);
  BRIMOT_VISIT(t, 1, QIE_FORFILE);
  BRIMOT_VISIT(t, 1, QSE_FORFILE);
  BRIMOT_VISIT(t, 1, RELD_FORFILE);
  BRIMOT_VISIT(t, 1, R2_FORFILE);
  BRIMOT_VISIT(t, 1, R1_FORFILE);
  BRIMOT_VISIT(t, 1, QB_FORFILE);
  BRIMOT_VISIT(t, 1, QA_FORFILE);
  BRIMOT_VISIT(t, 1, RUNA_FORFILE);
  BRIMOT_VISIT(t, 1, QT_FORFILE);
  BRIMOT_VISIT(t, 1, DWT_FORFILE);
  BRIMOT_VISIT(t, 1, DWP_FORFILE);
  BRIMOT_VISIT(t, 1, EF_FORFILE);
  BRIMOT_VISIT(t, 1, EA_FORFILE);
  BRIMOT_VISIT(t, 1, ED_FORFILE);
  BRIMOT_VISIT(t, 1, EB_FORFILE);
  BRIMOT_VISIT(t, 1, ET_FORFILE);
  BRIMOT_VISIT(t, 1, PHIC_FORFILE);
  BRIMOT_VISIT(t, 1, PHISS_FORFILE);
  BRIMOT_VISIT(t, 1, FSS_FORFILE);
  BRIMOT_VISIT(t, 1, SQ_FORFILE);
  BRIMOT_VISIT(t, 1, CG_FORFILE);
  BRIMOT_VISIT(t, 1, SD_FORFILE);
  BRIMOT_VISIT(t, 1, SA_FORFILE);
  BRIMOT_VISIT(t, 1, SB_FORFILE);
  BRIMOT_VISIT(t, 1, SF_FORFILE);
  BRIMOT_VISIT(t, 1, SP_FORFILE);
  BRIMOT_VISIT(t, 1, CD_FORFILE);
  BRIMOT_VISIT(t, 1, CA_FORFILE);
  BRIMOT_VISIT(t, 1, CF_FORFILE);
  BRIMOT_VISIT(t, 1, CB_FORFILE);
  BRIMOT_VISIT(t, 1, CX_FORFILE);
  BRIMOT_VISIT(t, 1, EFFICF);
  BRIMOT_VISIT(t, 1, NOBSF);
  BRIMOT_VISIT(t, 1, EFFIRECMF);
  BRIMOT_VISIT(t, 1, EFFIRECMDF);
  BRIMOT_VISIT(t, 1, EFFIRECVF);
  BRIMOT_VISIT(t, 1, EFFIRECKF);
  BRIMOT_VISIT(t, 1, EFFIRECWTF);
  BRIMOT_VISIT(t, 1, EFFIRECNF);
  BRIMOT_VISIT(t, 1, EFFIMONTHF);
  BRIMOT_VISIT(t, 1, EFFIANNUF);
  BRIMOT_VISIT(t, 1, EFFIXF);
  BRIMOT_VISIT(t, 1, EFFICS);
  BRIMOT_VISIT(t, 1, NOBSS);
  BRIMOT_VISIT(t, 1, EFFIMONTHS);
  BRIMOT_VISIT(t, 1, EFFIANNUS);
  BRIMOT_VISIT(t, 1, EFFIXS);
  BRIMOT_VISIT(t, 1, EFFICSC);
  BRIMOT_VISIT(t, 1, EFFICMOSC);
  BRIMOT_VISIT(t, 1, EFFICANSC);
  BRIMOT_VISIT(t, 1, EFFICNSC);
  BRIMOT_VISIT(t, 1, EFFICWTSC);
  BRIMOT_VISIT(t, 1, EFFICD);
  BRIMOT_VISIT(t, 1, NOBSD);
  BRIMOT_VISIT(t, 1, EFFICPS);
  BRIMOT_VISIT(t, 1, NOBSPS);
  BRIMOT_VISIT(t, 1, EFFICPT);
  BRIMOT_VISIT(t, 1, NOBSPT);
  BRIMOT_VISIT(t, 1, EFFICNO);
  BRIMOT_VISIT(t, 1, NOBSNO);
  BRIMOT_VISIT(t, 1, EFFICNH);
  BRIMOT_VISIT(t, 1, NOBSNH);
  BRIMOT_VISIT(t, 1, EFFICNT);
  BRIMOT_VISIT(t, 1, NOBSNT);
  BRIMOT_VISIT(t, 1, EFFIRECMX);
  BRIMOT_VISIT(t, 1, EFFIRECMDX);
  BRIMOT_VISIT(t, 1, EFFIRECVX);
  BRIMOT_VISIT(t, 1, EFFIRECKX);
  BRIMOT_VISIT(t, 1, EFFIRECWTX);
  BRIMOT_VISIT(t, 1, EFFIRECNX);
  BRIMOT_VISIT(t, 1, EFFIMONTHX);
  BRIMOT_VISIT(t, 1, EFFIANNUX);
#undef BRIMOT_VISIT
}

// Gives n where the option is on and 0 where it is off. The array is then still created, only with
// no element, so code that runs with the option off must not index it.
int32_t on(bool cond, int32_t n) { return cond ? n : 0; }

// The site count of the kind with the most output sites.
int32_t most_sites(const DECLAR& d) {
  // Water sites (NOF) take part too. With NOF = 3, NOS = 5 and the others 0 the result is 5. The
  // failure report uses the same number.
  return std::max({d.NOF, d.NOS, d.NOD, d.NOPS, d.NOPT, d.NONO, d.NONH, d.NONT});
}

// The creation itself; the callers turn a failed allocation into the end of the run.
void create_first_group(Model& m) {
  DECLAR& d = m.d;
  STOR& s = m.s;
  TRANS& t = m.t;
  const int32_t nsub = d.NSUB;
  const int32_t nof = d.NOF;
  const int32_t nday = d.NDAY;
  // These switches are read once and decide the sizes below. A phosphorus site of either kind,
  // NOPT or NOPS, turns solp on, and salt needs a site in NOS; nitrogen goes by the counter NNSITE
  // and sediment by the flag NUTRI.
  const bool fit = d.FITMODE;
  const bool salt = d.NOS > 0;
  const bool solp = d.NOPT > 0 || d.NOPS > 0;
  const bool nitr = d.NNSITE > 0;
  const bool nutri = d.NUTRI;

  // Per subcatchment and link.
  d.AREA.alloc(nsub);
  // The range starts at 0, so this array has nsub + 1 elements where its neighbours have nsub.
  d.TOTAREA.alloc_range(0, nsub);
  d.XS.alloc(nsub);
  d.YS.alloc(nsub);
  d.NEXT.alloc(nsub);
  d.DD.alloc(nsub);
  d.LIVESUB.alloc(nsub);
  d.LINKLEN.alloc(nsub);
  d.NEWLINKS.alloc(nsub);
  d.MAXLN.alloc(nsub);
  d.DMN.alloc(nsub);
  d.DAV.alloc(nsub);
  d.PORO.alloc(nsub);
  d.WCFC.alloc(nsub);
  d.POROB.alloc(nsub);
  d.DWTMAXV.alloc(nsub);
  d.PSIFC.alloc(nsub);
  d.LAMBDAC.alloc(nsub);
  d.DRPOROUP.alloc(nsub);
  d.ALPHAGW.alloc(nsub);
  d.BC_ELEVATION.alloc(nsub);
  d.AMINV.alloc(nsub);
  d.AMAXV.alloc(nsub);
  d.DMINV.alloc(nsub);
  d.DMAXV.alloc(nsub);
  d.MAXB.alloc(nsub);
  d.MU.alloc(nsub);
  d.PRI.alloc(nsub);
  d.ANNRAIN.alloc(nsub);
  d.EPBASE.alloc(nsub);
  d.GRNMAX.alloc(nsub);
  d.GRN0.alloc(nsub);
  d.RIP0.alloc(nsub);
  d.GRN.alloc(nsub);
  d.RIP.alloc(nsub);
  d.IMPERV.alloc(nsub);
  d.FORFRACGRN.alloc(nsub);
  d.FORFRACRIP.alloc(nsub);

  // Per lake.
  const int32_t nlak = d.NLAK;
  d.IDLAK.alloc(nlak);
  d.LAKNAME.alloc(nlak);
  d.LAKAMAX.alloc(nlak);
  d.LAKVA.alloc(nlak);
  d.LAKVDEAD.alloc(nlak);
  d.LAKVAMAX.alloc(nlak);
  d.LAKVMAX.alloc(nlak);
  d.LAKQMAX.alloc(nlak);
  d.LAKVQ.alloc(nlak);

  // Rainfall: element 1 of IRSTART/IREND serves the subcatchment rainfall file when no
  // primary gauge is listed.
  d.XR.alloc(d.NRAINP);
  d.YR.alloc(d.NRAINP);
  // With NRAINP = 0 this still gives one element, while XR, YR and WGT are empty.
  d.IRSTART.alloc(std::max(1, d.NRAINP));
  d.IREND.alloc(std::max(1, d.NRAINP));
  d.IXSTART.alloc(d.NRAINR);
  d.IXEND.alloc(d.NRAINR);
  // The gauge is the first index and the subcatchment the second, the reverse of PHOSFERT and
  // NITRFERT below.
  d.WGT.alloc(d.NRAINP, nsub);

  // Fertiliser.
  d.DFERP.alloc(d.NFERP);
  d.MFERP.alloc(d.NFERP);
  // One row per subcatchment and one column per fertiliser entry; with NFERP = 0 the table is
  // empty.
  d.PHOSFERT.alloc(nsub, d.NFERP);
  d.DFERN.alloc(d.NFERN);
  d.MFERN.alloc(d.NFERN);
  d.NITRFERT.alloc(nsub, d.NFERN);

  // Output sites; the objective's weights only in an optimisation run.
  d.OFSUB.alloc(nof);
  d.IFSUB.alloc(nof);
  // Without FITMODE this has no element, though OFSUB and IFSUB do.
  d.IWGTF.alloc(on(fit, nof));
  // Ties the five arrays of one kind of output site to its site count, so that a single loop can
  // size them all. The members are references: the loop creates the arrays inside d itself, not
  // copies. The order of the members has to match the order in each row of the table below.
  struct Kind {
    int32_t n;
    Array<int32_t>& site;
    Array<int32_t>& column;
    Array<float>& weight;
    Array<int32_t>& from_water;
    Array<int32_t>& to_water;
  };
  const Kind kinds[] = {
      {d.NOS, d.OSSUB, d.ISSUB, d.IWGTS, d.FXSSUB, d.SXFSUB},
      {d.NOD, d.ODSUB, d.IDSUB, d.IWGTD, d.FXDSUB, d.DXFSUB},
      {d.NOPS, d.OPSSUB, d.IPSSUB, d.IWGTPS, d.FXPSSUB, d.PSXFSUB},
      {d.NOPT, d.OPTSUB, d.IPTSUB, d.IWGTPT, d.FXPTSUB, d.PTXFSUB},
      {d.NONO, d.ONOSUB, d.INOSUB, d.IWGTNO, d.FXNOSUB, d.NOXFSUB},
      {d.NONH, d.ONHSUB, d.INHSUB, d.IWGTNH, d.FXNHSUB, d.NHXFSUB},
      {d.NONT, d.ONTSUB, d.INTSUB, d.IWGTNT, d.FXNTSUB, d.NTXFSUB},
  };
  // With 3 water sites and 2 salt sites in an optimisation run, OSSUB, ISSUB, IWGTS and SXFSUB get
  // 2 elements and FXSSUB gets 3. In any other run IWGTS gets none.
  for (const Kind& k : kinds) {
    k.site.alloc(k.n);
    k.column.alloc(k.n);
    k.weight.alloc(on(fit, k.n));
    // Sized by the water sites, because it is looked up by water site; to_water goes the other way
    // and is sized by the kind's own sites. Swapping the two sizes would leave one of them too
    // short whenever the counts differ.
    k.from_water.alloc(nof);
    k.to_water.alloc(k.n);
  }
  d.OLSUB.alloc(d.NOL);
  d.ILSUB.alloc(d.NOL);
  // Sized in every run, unlike the weights above, which depend on FITMODE.
  d.IWGTL.alloc(d.NOL);
  for (Array<float>* w :
       {&d.IWGT1, &d.IWGT2, &d.IWGT3, &d.IWGT4, &d.IWGT5, &d.IWGT6, &d.IWGT7, &d.IWGT8}) {
    w->alloc(on(fit, nof));
  }
  // All zero: no subcatchment feeds a row until build_site_rows runs.
  d.FROWSTART.alloc_range(0, nsub);
  // One place for each water output site, however the sites are spread over the subcatchments.
  d.FROWS.alloc(nof);

  // Subcatchment stores.
  for (Array<double>* a : {&s.D,    &s.A,    &s.F,   &s.B,   &s.DWT, &s.SA,  &s.SB,   &s.SF,
                           &s.SD,   &s.SP,   &s.PUS, &s.PAS, &s.PUB, &s.PAB, &s.NO3U, &s.NO3A,
                           &s.NH4U, &s.NH4A, &s.NUO, &s.NAO, &s.NUB, &s.NAB}) {
    a->alloc(nsub);
  }
  s.BADD.alloc(nsub);
  // Sediment goes by NUTRI alone, whether or not any phosphorus or nitrogen site exists.
  for (Array<float>* a : {&s.SEDSTOR, &s.SEDIN, &s.SEDOUT}) a->alloc(on(nutri, nsub));
  // The particulate-phosphorus steps of the sediment pass run with any phosphorus site.
  for (Array<float>* a : {&s.PCHSTOR, &s.PPIN, &s.PPOUT}) a->alloc(on(solp, nsub));
  // Needs a nitrogen site; NUTRI by itself does not create these three.
  for (Array<float>* a : {&s.NCHSTOR, &s.NPIN, &s.NPOUT}) a->alloc(on(nitr, nsub));

  // Lake stores of every quantity, whichever are simulated.
  for (Array<double>* a :
       {&s.LSTOR, &s.OLDLSTOR, &s.OLDQAVAIL, &s.SLSTOR, &s.OLDSLSTOR, &s.OLDSQAVAIL, &s.PSLSTOR,
        &s.OLDPSLSTOR, &s.OLDPSQAVAIL, &s.NO3LSTOR, &s.OLDNO3LSTOR, &s.OLDNO3QAVAIL, &s.NH4LSTOR,
        &s.OLDNH4LSTOR, &s.OLDNH4QAVAIL}) {
    // No switch applies here, so a water-only run with 4 lakes still holds 4 elements in each of
    // these arrays, the salt, phosphorus and nitrogen ones included.
    a->alloc(nlak);
  }

  // Store values of the water output sites.
  for (Array<float>* a : {&s.A0, &s.B0, &s.F0, &s.D0}) a->alloc(nof);
  // These run from 0 to nof, one element more than A0, B0, F0 and D0, which have nof.
  for (Array<float>* a : {&s.ALAST, &s.BLAST, &s.FLAST, &s.DLAST}) a->alloc_range(0, nof);

  // Generated amounts.
  t.QGEN.alloc(nsub);
  t.QYES.alloc(nsub);
  // The water arrays above exist in every run; salt, phosphorus and nitrogen follow their
  // switches, so a loop over subcatchments has to test the same switch before it touches them.
  t.SQGEN.alloc(on(salt, nsub));
  t.SQYES.alloc(on(salt, nsub));
  t.PSQGEN.alloc(on(solp, nsub));
  t.PSQYES.alloc(on(solp, nsub));
  for (Array<double>* a : {&t.NO3QGEN, &t.NO3QYES, &t.NH4QGEN, &t.NH4QYES}) {
    a->alloc(on(nitr, nsub));
  }

  // Daily values and catchment sums.
  for (Array<float>* a : {&t.PREC, &t.EP, &t.ET, &t.QIE, &t.ACAP, &t.AFILL, &t.ANNPREC, &t.ANNET,
                          &t.CUMRAIN, &t.CUMET}) {
    a->alloc(nsub);
  }
  for (Array<float>* a :
       {&t.ASUM, &t.BSUM, &t.DSUM, &t.FSUM, &t.SASUM, &t.SBSUM, &t.SFSUM, &t.SPSUM, &t.SDSUM}) {
    // An element 0 precedes those of the subcatchments: nsub = 20 gives 21 elements. Creating
    // these with alloc(nsub) would take that element away.
    a->alloc_range(0, nsub);
  }

  // Daily predicted and observed tables.
  t.QP.alloc(nof, nday);
  // Observed tables have their own row count, NQM here, which need not equal the number of output
  // sites in nof. A row number of QP is therefore no row number of QM. The same holds for each
  // pair below.
  t.QM.alloc(d.NQM, nday);
  t.SQP.alloc(d.NOS, nday);
  t.SQM.alloc(d.NSQM, nday);
  t.DQP.alloc(d.NOD, nday);
  t.DQM.alloc(d.NDQM, nday);
  t.PSQP.alloc(d.NOPS, nday);
  t.PSQM.alloc(d.NPSQM, nday);
  t.PTQP.alloc(d.NOPT, nday);
  t.PTQM.alloc(d.NPTQM, nday);
  t.NO3QP.alloc(d.NONO, nday);
  t.NO3QM.alloc(d.NNO3QM, nday);
  t.NH4QP.alloc(d.NONH, nday);
  t.NH4QM.alloc(d.NNH4QM, nday);
  t.NTQP.alloc(d.NONT, nday);
  t.NTQM.alloc(d.NNTQM, nday);
  // Follows the shapes of QP and QM: predictions by water output site, observations by NQM.
  t.QWPRED.alloc(nof, nday);
  t.QWOBS.alloc(d.NQM, nday);

  // Daily diagnostic records, one row per water output site, zero when created.
  for (Array2<float>* a :
       {&t.PRECFORFILE, &t.RECHFORFILE,  &t.EVAPBFORFILE,  &t.PG_FORFILE,  &t.PC_FORFILE,
        &t.QIE_FORFILE, &t.QSE_FORFILE,  &t.RELD_FORFILE,  &t.R2_FORFILE,  &t.R1_FORFILE,
        &t.QB_FORFILE,  &t.QA_FORFILE,   &t.RUNA_FORFILE,  &t.QT_FORFILE,  &t.DWT_FORFILE,
        &t.DWP_FORFILE, &t.EF_FORFILE,   &t.EA_FORFILE,    &t.ED_FORFILE,  &t.EB_FORFILE,
        &t.ET_FORFILE,  &t.PHIC_FORFILE, &t.PHISS_FORFILE, &t.FSS_FORFILE, &t.SQ_FORFILE,
        &t.CG_FORFILE,  &t.SD_FORFILE,   &t.SA_FORFILE,    &t.SB_FORFILE,  &t.SF_FORFILE,
        &t.SP_FORFILE,  &t.CD_FORFILE,   &t.CA_FORFILE,    &t.CF_FORFILE,  &t.CB_FORFILE,
        &t.CX_FORFILE}) {
    // The 36 tables exist in every run, optimisation or not, and grow with the length of the
    // simulation. With 3 water sites and 3653 days each has 10959 floats, or 43836 bytes, which
    // makes about 1.6 million bytes for all of them.
    a->alloc(nof, nday, 0.0f);
  }

  // Statistics of the objective, only in an optimisation run. EFFIXF and EFFIXS are written
  // by no routine; below -99 the objective leaves them out.
  constexpr float kNoStatistic = -9999.99f;
  // Outside an optimisation run both counts are 0, so the statistics below take no element
  // whatever the number of sites.
  const int32_t nf = on(fit, nof);
  const int32_t ns = on(fit, d.NOS);
  t.EFFICF.alloc(nf);
  t.NOBSF.alloc(nf);
  for (Array<float>* a : {&t.EFFIRECMF, &t.EFFIRECMDF, &t.EFFIRECVF, &t.EFFIRECKF, &t.EFFIRECWTF,
                          &t.EFFIRECNF, &t.EFFIMONTHF, &t.EFFIANNUF}) {
    a->alloc(nf);
  }
  // The fill value goes into every element at creation, which is what keeps this statistic out of
  // the objective; a plain alloc(nf) would drop that mark.
  t.EFFIXF.alloc(nf, kNoStatistic);
  t.EFFICS.alloc(ns);
  t.NOBSS.alloc(ns);
  t.EFFIMONTHS.alloc(ns);
  t.EFFIANNUS.alloc(ns);
  t.EFFIXS.alloc(ns, kNoStatistic);
  for (Array<float>* a : {&t.EFFICSC, &t.EFFICMOSC, &t.EFFICANSC, &t.EFFICNSC, &t.EFFICWTSC}) {
    a->alloc(ns);
  }
  // The remaining kinds keep only these two arrays per site here; their other statistics pass
  // through the shared work arrays below.
  t.EFFICD.alloc(on(fit, d.NOD));
  t.NOBSD.alloc(on(fit, d.NOD));
  t.EFFICPS.alloc(on(fit, d.NOPS));
  t.NOBSPS.alloc(on(fit, d.NOPS));
  t.EFFICPT.alloc(on(fit, d.NOPT));
  t.NOBSPT.alloc(on(fit, d.NOPT));
  t.EFFICNO.alloc(on(fit, d.NONO));
  t.NOBSNO.alloc(on(fit, d.NONO));
  t.EFFICNH.alloc(on(fit, d.NONH));
  t.NOBSNH.alloc(on(fit, d.NONH));
  t.EFFICNT.alloc(on(fit, d.NONT));
  t.NOBSNT.alloc(on(fit, d.NONT));
  // The work arrays take the statistics of every kind but water under the kind's site index,
  // so they are sized for the kind with the most sites.
  for (Array<float>* a : {&t.EFFIRECMX, &t.EFFIRECMDX, &t.EFFIRECVX, &t.EFFIRECKX, &t.EFFIRECWTX,
                          &t.EFFIRECNX, &t.EFFIMONTHX, &t.EFFIANNUX}) {
    // With NOS = 4, NOD = 2 and one water site this gives 4 elements; sizing by nof would leave
    // salt sites 2 to 4 outside. Since the kinds share these arrays, values of one kind are
    // overwritten when the next is worked out.
    a->alloc(on(fit, most_sites(d)));
  }
}

// Sizes everything that has one element per sub-link. It is separate from the first group because
// it needs NSUBLK, a count that create_first_group does not read. NSUBLK must have its final value
// here, since a later change would not resize the arrays.
void create_second_group(Model& m) {
  DECLAR& d = m.d;
  STOR& s = m.s;
  const int32_t n = d.NSUBLK;
  const bool salt = d.NOS > 0;
  // Phosphorus goes by NPSITE here, whereas the first group looks at NOPT and NOPS.
  const bool phos = d.NPSITE > 0;
  const bool nitr = d.NNSITE > 0;

  d.SUBLKNEXT.alloc(n);
  d.SUBLKLEN.alloc(n);
  d.OLDLINK.alloc(n);
  d.LAKLINK.alloc(n);
  // Water is routed in every run, so these and STREVAP have no switch.
  for (Array<double>* a : {&s.QIN, &s.QOUT, &s.QAVE, &s.QSTOR}) a->alloc(n);
  s.STREVAP.alloc(n);
  // Without a salt site the salt arrays of the sub-links are empty, as are DRYSALTMOB and
  // DRYSALTDEP.
  for (Array<double>* a : {&s.SQIN, &s.SQOUT, &s.SQSTOR}) a->alloc(on(salt, n));
  s.DRYSALTMOB.alloc(on(salt, n));
  s.DRYSALTDEP.alloc(on(salt, n));
  for (Array<double>* a : {&s.PSQIN, &s.PSQOUT, &s.PSQSTOR}) a->alloc(on(phos, n));
  for (Array<double>* a :
       {&s.NO3QIN, &s.NO3QOUT, &s.NO3QSTOR, &s.NH4QIN, &s.NH4QOUT, &s.NH4QSTOR}) {
    // Nitrate and ammonium are switched together: one nitrogen site of either sort creates all
    // six.
    a->alloc(on(nitr, n));
  }
}

// A failed creation ends the run with a report naming the dimensions that asked for too much;
// the half-created state is never used.
template <class Create>
void create_or_end(Model& m, Create create) {
  // Stays null when the creation succeeds. It points to a string literal, so noting the reason
  // needs no memory at a moment when there may be none.
  const char* why = nullptr;
  try {
    // Everything that create does is covered by the handlers, in ALLOC2 the building of the site
    // rows as well.
    create(m);
  } catch (const std::bad_alloc&) {
    why = "not enough memory";
  } catch (const std::length_error&) {
    // A length_error stands for a size that no request could meet, as opposed to memory that has
    // run out.
    why = "an array larger than the address space";
  }
  // Success returns here. An exception of another type is not caught above and goes on to the
  // caller.
  if (why == nullptr) return;
  const DECLAR& d = m.d;
  std::ostringstream report;
  report << "Creation of the model arrays failed: " << why << ".\n  " << d.NSUB
         << " subcatchments, " << d.NDAY << " days, " << d.NSUBLK << " sub-links, " << most_sites(d)
         << " output sites of the largest kind.";
  // Flushing comes before fail(), which ends the run, so that output already written to the
  // channels is not lost with it.
  m.ch.flush_all();
  m.ch.console().fail(report.str());
}

}  // namespace

// Has to run after the counters and switches in d are set, since each size is taken from them at
// this moment.
void ALLOC1(Model& m) { create_or_end(m, create_first_group); }

// The order inside matters: the arrays come first and the site rows after them. FROWSTART and
// FROWS already have their size from ALLOC1, which therefore has to run before this. The lambda
// puts both steps under the same failure handling.
void ALLOC2(Model& m) {
  create_or_end(m, [](Model& mm) {
    create_second_group(mm);
    build_site_rows(mm);
  });
}

// Releases both groups in one pass. The visit does not ask whether an array was created, so
// release() is also called on those of group 2 when only ALLOC1 has run.
void DEALLOC(Model& m) {
  visit_arrays(m, [](const char*, int, auto& a) { a.release(); });
}

// Builds one entry per line of the shared list, in that order. Arrays that are empty or not
// created appear too, so the number of entries does not depend on the options of the run.
std::vector<StateArrayInfo> state_arrays(const Model& m) {
  std::vector<StateArrayInfo> out;
  visit_arrays(m, [&out](const char* name, int group, const auto& a) {
    using Elem = std::remove_cvref_t<decltype(*a.data())>;
    // Every element: the size of a table counts both dimensions.
    const auto n = static_cast<std::size_t>(a.size());
    int32_t lo = 0;
    // Two-dimensional arrays offer lo1() and the others lo(). The choice is made at compile time
    // for each array type, and the branch not taken is never compiled for it, so neither class
    // needs the other's method. For a table only the lower bound of the first dimension is
    // reported.
    if constexpr (requires { a.lo1(); }) {
      lo = a.lo1();
    } else {
      lo = a.lo();
    }
    // The values must follow the field order of StateArrayInfo, since they are matched by
    // position. An array without elements reports a null address, whatever data() returns. Other
    // addresses are borrowed from the model and hold only until the array is released or created
    // again.
    out.push_back({name, group, a.allocated(), lo, n, sizeof(Elem), a.bytes(), a.creations(),
                   a.releases(), n > 0 ? static_cast<const void*>(a.data()) : nullptr});
  });
  return out;
}

}  // namespace brimot
