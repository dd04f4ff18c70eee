#pragma once
// Sediment and particulate phosphorus and nitrogen of the stream links, once a day after the
// real routing pass.
//
// Link by link from NSUB down to 1 (every upstream link first): hillslope erosion from the
// day's infiltration-excess runoff QIE, the stream's transport capacity from the trial pass's
// mean flow QAVE, exchange with and degradation of the channel store, the delivery of the load
// to the next link, and the particulate nutrients carried with it, which leave the soil stores
// PUS + PAS and NUO + NAO. Channel stores are kept per unit of the subcatchment's AREA between
// days. No I/O and no allocation.
#include <array>
#include <cstdint>

#include "model/array.h"

namespace brimot {

struct Model;

// The day's sources of each link, as amounts (0 for a skipped link), for a caller that books
// the ledgers: sediment eroded from the hillslope (E) and from the channel bed (G), phosphorus
// and nitrogen eroded with E from the soil stores and released by G from PAS and NAO. A link is
// skipped (SKIPPED 1) when it has no sub-link or no mean flow: what entered it from upstream
// today (SEDIN, PPIN, NPIN) is then neither stored nor passed on.
struct SedimentLedger {
  Array<float> E, G;
  Array<float> PERODED, PDEGRADED;
  Array<float> NERODED, NDEGRADED;
  Array<int32_t> SKIPPED;
  void create(int32_t nsub);  // every array with extent nsub, all 0
  // The six per-link amounts, E to NDEGRADED.
  std::array<Array<float>*, 6> amounts() {
    return {&E, &G, &PERODED, &PDEGRADED, &NERODED, &NDEGRADED};
  }
};

// SEDIMENT: the driver calls it only when NUTRI is true, after clearing SEDIN, PPIN and NPIN.
// Sets SEDOUT, PPOUT, NPOUT of every link and updates SEDSTOR, PCHSTOR, NCHSTOR and the soil
// stores PUS, PAS, NUO, NAO. The phosphorus steps run when NPSITE > 0, the nitrogen steps when
// NNSITE > 0. When `ledger` is given (extent NSUB), it receives each link's sources.
void SEDIMENT(Model& m, SedimentLedger* ledger = nullptr);

}  // namespace brimot
