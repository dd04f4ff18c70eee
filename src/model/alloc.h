#pragma once
// Creation and release of the model state's arrays, once per set-up pass.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/state.h"

namespace brimot {

// Creates every array but the per-sub-link ones from the pass's dimensions and switches
// (NSUB .. NONT, NFERP, NFERN, NDAY, NPSITE, NNSITE, NUTRI, FITMODE). Arrays of a switched-off
// quantity are created empty. All elements start at 0 (texts blank), EFFIXF and EFFIXS at
// -9999.99, which the objective leaves out. No subcatchment feeds a water-site row yet.
// Running out of memory ends the run: a report and the closing line on the console, then
// io::ProgramEnd with a non-zero status.
void ALLOC1(Model& m);
// Creates the per-sub-link arrays (extent NSUBLK) and, the water site list OFSUB being read by
// now, the water-site rows of every subcatchment (build_site_rows). Out of memory as ALLOC1.
void ALLOC2(Model& m);
// Releases every array of both groups, each exactly once.
void DEALLOC(Model& m);

// One array of the state, as the walk over all of them sees it.
struct StateArrayInfo {
  const char* name;
  int group;  // 1: created by ALLOC1, 2: by ALLOC2
  bool allocated;
  int32_t lo;                 // lower bound of the (first) index
  std::size_t elements;       // all elements, both dimensions of a table
  std::size_t element_bytes;  // size of one element
  std::size_t bytes;          // storage held
  uint32_t creations;         // times created and released since the Model was made
  uint32_t releases;
  const void* data;  // the elements, in storage order; null when there are none
};

// Every array of the state (the fixed monthly tables apart), in declaration order.
std::vector<StateArrayInfo> state_arrays(const Model& m);

}  // namespace brimot
