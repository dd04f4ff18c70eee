// The input stage that runs once per run, after the set-up loop.
#include <cstdint>

#include "io/channels.h"
#include "model/input/input.h"
#include "model/input/load.h"
#include "model/state.h"

namespace brimot {
namespace {

// Runs the once-per-run input steps in their fixed order and holds the shorter ones itself.
// INITSTORES comes last because it caps stores A and D at the soil limits and builds on the first
// year's greenness, so both must be in the model by then.
constexpr int kGreennessUnit = 19;
constexpr int kRiparianUnit = 12;

}  // namespace

void set_soil_volume_limits(Model& m) {
  DECLAR& d = m.d;
  for (int32_t i = 1; i <= d.NSUB; ++i) {
    // With DMN 1, DAV 2, PORO 0.5 and WCFC 0.3, A runs from 200 to 400 mm and D from 600 to 1000
    // mm.
    const SoilVolumeLimits v = soil_volume_limits(d.DMN(i), d.DAV(i), d.PORO(i), d.WCFC(i));
    d.AMINV(i) = v.AMINV;
    d.AMAXV(i) = v.AMAXV;
    d.DMINV(i) = v.DMINV;
    d.DMAXV(i) = v.DMAXV;
  }
}

void load_observed_series(Model& m) {
  DECLAR& d = m.d;
  TRANS& t = m.t;
  struct Kind {
    int32_t files;
    const Array<int32_t>& ISUB;
    const Array<int32_t>& OSUB;
    int32_t base;
    Array2<float>& table;
  };
  const Kind kinds[] = {
      {d.NQM, d.IFSUB, d.OFSUB, d.UQOBS, t.QM},
      {d.NSQM, d.ISSUB, d.OSSUB, d.USOBS, t.SQM},
      {d.NDQM, d.IDSUB, d.ODSUB, d.UDOBS, t.DQM},
      {d.NPSQM, d.IPSSUB, d.OPSSUB, d.UPSOBS, t.PSQM},
      {d.NPTQM, d.IPTSUB, d.OPTSUB, d.UPTOBS, t.PTQM},
      {d.NNO3QM, d.INOSUB, d.ONOSUB, d.UNOOBS, t.NO3QM},
      {d.NNH4QM, d.INHSUB, d.ONHSUB, d.UNHOBS, t.NH4QM},
      {d.NNTQM, d.INTSUB, d.ONTSUB, d.UNTOBS, t.NTQM},
  };
  for (const Kind& k : kinds) {
    // LOADDAT closes the files it reads, so this can run only once per opening.
    if (k.files > 0) LOADDAT(m, k.ISUB, k.OSUB, k.base, k.table);
  }
}

void read_first_greenness(Model& m) {
  DECLAR& d = m.d;
  // The archive's first year, IGRN1, is in record 2: a start in 1990 with IGRN1 = 1985 reads
  // record 7, from both archives.
  const int64_t rec = int64_t{d.IYSTART} - d.IGRN1 + 2;
  load_detail::read_record_values(m, kGreennessUnit, rec, d.GRN0);
  load_detail::read_record_values(m, kRiparianUnit, rec, d.RIP0);
}

void prepare_inputs(Model& m) {
  DECLAR& d = m.d;
  INITIALIZE(m);
  READSTART(m, 21, d.NRAINP, d.IRSTART, d.IREND);
  READSTART(m, d.URAINR, d.NRAINR, d.IXSTART, d.IXEND);
  load_observed_series(m);
  set_soil_volume_limits(m);
  read_first_greenness(m);
  INITSTORES(m, d.TOTAREA(0), d.TOTAREA(1));
}

}  // namespace brimot
