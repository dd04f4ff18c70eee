/*
 * Takes a Model whose inputs have passed the set-up loop to the state the daily loop starts from.
 * prepare_run fixes the order, and the other functions here are its steps, which pass results to
 * each other only through the shared Model. The order matters because later steps read what
 * earlier ones store: the start notes print ISUMSUB, and the store means must see the fixed start
 * values. FITMODE turns off the cross maps and the per-site output files.
 */
#include "model/driver/prepare.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "io/channels.h"
#include "model/input/load.h"
#include "model/out/crossref.h"
#include "model/out/outfiles.h"
#include "model/out/start.h"
#include "model/route/route.h"
#include "model/setup/digits.h"
#include "model/setup/setup.h"
#include "model/state.h"

namespace brimot {
namespace {

constexpr std::string_view kHeading1 = "Year      n    Obs.   Pred.  Error  %Error  Evap.   Rain";
constexpr std::string_view kHeading2 =
    "    del-A   del-D   del-B   del-F   LAI    n   S_Obs. S_Pred.";

}  // namespace

// Each month's fraction is the part of its SEAS value gained since the month before, and a falling
// month gives 0. From 0.4 to 0.5 the result is 1 - 0.4 / 0.5 = 0.2; from 0.5 to 0.4 it is 1 -
// 1.25, raised to 0.
void set_leaf_growth_fractions(Model& m) {
  DECLAR& d = m.d;
  if (d.NPSITE + d.NNSITE <= 0) return;
  // January follows December, so the year wraps round here and the loop can start at month 2.
  d.DLAI(1) = std::max(1.0f - d.SEAS(12) / d.SEAS(1), 0.0f);
  for (int32_t k = 2; k <= 12; ++k) d.DLAI(k) = std::max(1.0f - d.SEAS(k - 1) / d.SEAS(k), 0.0f);
}

int32_t summary_subcatchment(const Model& m) {
  const DECLAR& d = m.d;
  for (const Array<int32_t>* sites :
       {&d.OFSUB, &d.OSSUB, &d.ODSUB, &d.OPTSUB, &d.ONTSUB, &d.OPSSUB, &d.ONOSUB, &d.ONHSUB}) {
    // The list order sets the priority: a later kind counts only when every list before it is
    // empty.
    if (sites->size() >= 1) return (*sites)(1);
  }
  return 0;
}

void build_cross_maps(Model& m) {
  DECLAR& d = m.d;
  // The members are references, so filling a map through this table changes the arrays in the
  // Model itself.
  struct Maps {
    int32_t sites;
    const Array<int32_t>& OSUB;
    Array<int32_t>& FXSUB;
    Array<int32_t>& XFSUB;
  };
  const Maps kinds[] = {
      {d.NOS, d.OSSUB, d.FXSSUB, d.SXFSUB},     {d.NOD, d.ODSUB, d.FXDSUB, d.DXFSUB},
      {d.NOPS, d.OPSSUB, d.FXPSSUB, d.PSXFSUB}, {d.NOPT, d.OPTSUB, d.FXPTSUB, d.PTXFSUB},
      {d.NONO, d.ONOSUB, d.FXNOSUB, d.NOXFSUB}, {d.NONH, d.ONHSUB, d.FXNHSUB, d.NHXFSUB},
      {d.NONT, d.ONTSUB, d.FXNTSUB, d.NTXFSUB},
  };
  for (const Maps& k : kinds) {
    if (k.sites >= 1 && !d.FITMODE) {
      CROSSREF(m, k.OSUB, k.FXSUB, k.XFSUB);
    } else {
      // Only the forward map is cleared; XFSUB keeps whatever it held.
      k.FXSUB.fill(0);
    }
  }
}

// Element 1 stands alone here; the limits of the other subcatchments are not printed.
void write_store_limits(Model& m) {
  const DECLAR& d = m.d;
  m.ch.write_list(io::kConsoleOut, {"dmaxv", d.DMAXV(1)});
  m.ch.write_list(io::kConsoleOut, {"dminv", d.DMINV(1)});
  m.ch.write_list(io::kConsoleOut, {"amaxv", d.AMAXV(1)});
  m.ch.write_list(io::kConsoleOut, {"aminv", d.AMINV(1)});
}

void open_output_files(Model& m) {
  DECLAR& d = m.d;
  struct Files {
    const char* tag;
    bool wanted;
    int32_t base;
    const Array<int32_t>& OSUB;
    const Array<int32_t>& ISUB;
  };
  const Files kinds[] = {
      {"flow", true, d.UFLOW, d.OFSUB, d.IFSUB},
      {"salt", d.NOS >= 1, d.USALT, d.OSSUB, d.ISSUB},
      {"seds", d.NOD >= 1, d.USEDS, d.ODSUB, d.IDSUB},
      {"phos", d.NOPS >= 1, d.UPHOS, d.OPSSUB, d.IPSSUB},
      {"phot", d.NOPT >= 1, d.UPHOT, d.OPTSUB, d.IPTSUB},
      {"nito", d.NONO >= 1, d.UNITO, d.ONOSUB, d.INOSUB},
      {"nith", d.NONH >= 1, d.UNITH, d.ONHSUB, d.INHSUB},
      {"nitt", d.NONT >= 1, d.UNITT, d.ONTSUB, d.INTSUB},
      {"lake", d.NOL >= 1, d.ULAKE + 1, d.OLSUB, d.ILSUB},
  };
  for (const Files& k : kinds) {
    if (!k.wanted) continue;
    // OPENOUTF has no argument for the tag, so OUTKIND must be set anew before each call.
    d.OUTKIND = k.tag;
    OPENOUTF(m, k.base, k.OSUB, k.ISUB);
  }
}

void set_fixed_start_values(Model& m) {
  STOR& s = m.s;
  const int32_t nsub = m.d.NSUB;
  struct Fixed {
    int32_t sub;
    bool has_f;
    double f, b;
  };
  // Subcatchments beyond the catchment are passed over.
  constexpr Fixed kFixed[] = {{1, false, 0, 850},    {2, false, 0, 850},    {3, false, 0, 850},
                              {7, true, 990, 4520},  {10, true, 730, 5800}, {12, true, 670, 5870},
                              {22, true, 860, 5790}, {28, true, 900, 5805}, {32, true, 1210, 5905}};
  for (const Fixed& x : kFixed) {
    if (x.sub > nsub) continue;
    // The first three rows carry 0 for F only to fill the field; their F stays as the earlier
    // steps left it.
    if (x.has_f) s.F(x.sub) = x.f;
    s.B(x.sub) = x.b;
  }
}

void write_start_notes(Model& m) {
  const DECLAR& d = m.d;
  const int lu = d.LUOUT;
  m.ch.write(lu, "(/,'Initialization completed.',/,/,/,'********',/)", {});
  if (d.LIVESUB(1) == 0) {
    const std::string form =
        "('NB: in the following annual summary the streamflow data ','are for subcatchment ',I" +
        setup_detail::width_text(d.ISUMSUB) + ")";
    m.ch.write(lu, form, {d.ISUMSUB});
    m.ch.write(lu,
               "(4X,'while the remaining variables are averaged over all ',"
               "'live subcatchments.')",
               {});
  }
  struct Note {
    int32_t sites;
    const char* first;
    const char* second;
  };
  const Note notes[] = {
      {d.NOS, "S_obs and S_pred refer to salt load observations and ", "predictions in g/m^2."},
      {d.NOD, "S_obs and S_pred refer to sediment load observations ", "and predictions in g/m^2."},
      {d.NOPT, "S_obs and S_pred refer to total phosphorus load ",
       "observations and predictions in mg/m^2."},
      {d.NONT, "S_obs and S_pred refer to total nitrogen load ",
       "observations and predictions in mg/m^2."},
      {d.NOPS, "S_obs and S_pred refer to soluble phosphorus load ",
       "observations and predictions in mg/m^2."},
      {d.NONO, "S_obs and S_pred refer to nitrate load observations ",
       "and predictions in mg/m^2."},
      {d.NONH, "S_obs and S_pred refer to ammonium load observations ",
       "and predictions in mg/m^2."},
  };
  // The first kind with sites gives the only note. After water, the rows keep the order of
  // summary_subcatchment, so the units described match the subcatchment chosen there; change both
  // together.
  for (const Note& n : notes) {
    if (n.sites >= 1) {
      m.ch.write(lu, "(4X,A,A)", {n.first, n.second});
      break;
    }
  }
  // The load columns are shown only when the channel plan holds output files beyond water.
  const int32_t len = 39 + 22 * std::min(1, std::max(0, d.ULAKE - d.USALT));
  // len is 39 or 61: 39 ends the second heading after LAI, and 61 takes it whole. A channel
  // difference of 3 is cut to 1, giving 39 + 22 = 61, while 0 or less gives 39. Changing the
  // spacing of kHeading2 means changing these numbers too.
  const std::string heading =
      std::string(rtrim(kHeading1)) + std::string(rtrim(kHeading2.substr(0, len)));
  m.ch.write(lu, "(/,A)", {heading});
}

void set_loop_constants(Model& m) {
  DECLAR& d = m.d;
  const PARS& p = m.p;
  // Divides by the root of Vel_0, which must therefore be above 0; READPARS reports any other
  // value as an input error. The constant is single precision before widening, so writing it as a
  // double would slightly change results.
  d.EVFAC = static_cast<float>(static_cast<double>(0.001f) * p.Omega / std::sqrt(p.Vel_0));
  d.OMEGAY = 0.017202424f;
  d.ACAPF = static_cast<float>(static_cast<double>(0.1f) * p.f_s0);
  d.IMDAY = 100;
  d.JDAY = d.JSTART;
}

void prepare_run(Model& m) {
  DECLAR& d = m.d;
  set_leaf_growth_fractions(m);
  SETLINKS(m);
  CONFIRM(m);
  d.ISUMSUB = summary_subcatchment(m);
  build_cross_maps(m);
  INITIALIZE(m);
  READSTART(m, 21, d.NRAINP, d.IRSTART, d.IREND);
  READSTART(m, d.URAINR, d.NRAINR, d.IXSTART, d.IXEND);
  load_observed_series(m);
  set_soil_volume_limits(m);
  write_store_limits(m);
  read_first_greenness(m);
  INITSTORES(m, d.TOTAREA(0), d.TOTAREA(1));
  // The balance lines measure store changes from the stores the run starts from: the fixed
  // start values come first, then the catchment means and the year-start values.
  set_fixed_start_values(m);
  set_store_means(m, d.TOTAREA(0));
  INITLASTS(m);
  if (!d.FITMODE) open_output_files(m);
  write_start_notes(m);
  set_loop_constants(m);
}

}  // namespace brimot
