#pragma once
// The close of each day: channel losses into store A, the catchment sums, the store records.
namespace brimot {

struct Model;

// A(k) = A(k) + AFILL(k) / AREA(k) for every subcatchment: the water that the link's channel
// absorbed in the real routing pass enters the near-stream store as a depth. A subcatchment
// without area (the set-up refuses one) takes nothing.
void add_channel_losses(Model& m);

// add_channel_losses, SUMFLOWS, then, in a simulation run, one store record for every output
// site of every kind.
void day_close(Model& m);

}  // namespace brimot
