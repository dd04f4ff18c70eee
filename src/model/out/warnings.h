#pragma once
// The rainfall-data warnings at the end of a simulation run.

namespace brimot {

struct Model;

// The days without any rainfall observation (NDRYDAYS) and, when the run has reserve rain-gauge
// files, the days on which reserve data were used (NRESDAYS), on the report channel and in the
// error log (channel UFLOW + 1), each count in a field exactly as wide as its digits; when
// either count is above 0, a pointer to the log's details on the report channel.
void WARNSUMM(Model& m);

}  // namespace brimot
