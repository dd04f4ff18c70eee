#pragma once
// The dimensions of one set-up pass, set on a Model as the dimension reader and the driver
// would set them, and a Model on string streams.
#include <cstdint>

#include "io/console.h"
#include "model/state.h"
#include "support/console.h"

namespace brimot::test {

struct Counts {
  int32_t nsub = 0, nlak = 0, nrainp = 0, nrainr = 0;
  int32_t nof = 0, nqm = 0, nos = 0, nsqm = 0, nod = 0, ndqm = 0, nops = 0, npsqm = 0;
  int32_t nopt = 0, nptqm = 0, nono = 0, nno3qm = 0, nonh = 0, nnh4qm = 0, nont = 0, nntqm = 0;
  int32_t nferp = 0, nfern = 0, nday = 0, nsublk = 0;
  bool fit = false;

  int32_t npsite() const { return nops + nopt; }
  int32_t nnsite() const { return nono + nonh + nont; }
  bool nutri() const { return npsite() + nod + nnsite() > 0; }
};

// The counts of the dimension reader, then NDAY, NPSITE, NNSITE and NUTRI as the driver derives
// them before ALLOC1, and NSUBLK (which the driver sets only before ALLOC2).
inline void set_counts(Model& m, const Counts& c) {
  DECLAR& d = m.d;
  d.NSUB = c.nsub;
  d.NLAK = c.nlak;
  d.NOL = c.nlak;
  d.NRAINP = c.nrainp;
  d.NRAINR = c.nrainr;
  d.NOF = c.nof;
  d.NQM = c.nqm;
  d.NOS = c.nos;
  d.NSQM = c.nsqm;
  d.NOD = c.nod;
  d.NDQM = c.ndqm;
  d.NOPS = c.nops;
  d.NPSQM = c.npsqm;
  d.NOPT = c.nopt;
  d.NPTQM = c.nptqm;
  d.NONO = c.nono;
  d.NNO3QM = c.nno3qm;
  d.NONH = c.nonh;
  d.NNH4QM = c.nnh4qm;
  d.NONT = c.nont;
  d.NNTQM = c.nntqm;
  d.NFERP = c.nferp;
  d.NFERN = c.nfern;
  d.FITMODE = c.fit;
  d.JSTART = 36524;  // 31 December 2000
  d.JEND = d.JSTART + c.nday - 1;
  d.NDAY = d.JEND - d.JSTART + 1;
  d.NPSITE = d.NOPT + d.NOPS;
  d.NNSITE = d.NONH + d.NONO + d.NONT;
  d.NUTRI = d.NPSITE + d.NOD + d.NNSITE > 0;
  d.NSUBLK = c.nsublk;
}

// A Model whose console reads nothing and writes into `out`.
struct ModelOnStrings : test_support::StringConsole {
  Model m{console};
};

}  // namespace brimot::test
