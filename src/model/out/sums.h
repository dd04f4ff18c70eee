#pragma once
// The daily catchment sums.
namespace brimot {

struct Model;

// From the day's final stores: ASUM, BSUM, DSUM, FSUM (0:NSUB), element k of a live subcatchment
// the area-weighted mean store over k and the live subcatchments upstream of it, element 0 over
// every live subcatchment; a mean over an area of 0 is 0. Adds the day's evaporation and rainfall
// of every live subcatchment, as volumes, to ANNET and ANNPREC. Relies on every link draining
// into a link with a lower number.
void SUMFLOWS(Model& m);

}  // namespace brimot
