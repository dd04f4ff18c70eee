/*
 * Stores one day's results of a balance in the daily tables of the state. A balance hands over a
 * plain array of values and an order table of member pointers; position k in both names the same
 * quantity, so one loop serves upland and valley alike.
 */
#include "model/balance/diagnostics.h"

namespace brimot {

// A change of order here must be matched in the values array of the upland balance: a mismatch
// compiles and files numbers under the wrong record.
const DiagOrder kUplandOrder = {
    &TRANS::EVAPBFORFILE, &TRANS::RECHFORFILE,   &TRANS::PG_FORFILE,   &TRANS::PC_FORFILE,
    &TRANS::QIE_FORFILE,  &TRANS::QSE_FORFILE,   &TRANS::RELD_FORFILE, &TRANS::R2_FORFILE,
    &TRANS::R1_FORFILE,   &TRANS::QB_FORFILE,    &TRANS::QA_FORFILE,   &TRANS::RUNA_FORFILE,
    &TRANS::QT_FORFILE,   &TRANS::DWT_FORFILE,   &TRANS::DWP_FORFILE,  &TRANS::EF_FORFILE,
    &TRANS::EA_FORFILE,   &TRANS::ED_FORFILE,    &TRANS::EB_FORFILE,   &TRANS::ET_FORFILE,
    &TRANS::PHIC_FORFILE, &TRANS::PHISS_FORFILE, &TRANS::FSS_FORFILE,  &TRANS::CG_FORFILE,
    &TRANS::SD_FORFILE,   &TRANS::SA_FORFILE,    &TRANS::SB_FORFILE,   &TRANS::SF_FORFILE,
    &TRANS::SP_FORFILE,   &TRANS::SQ_FORFILE,    &TRANS::CD_FORFILE,   &TRANS::CA_FORFILE,
    &TRANS::CF_FORFILE,   &TRANS::CB_FORFILE,    &TRANS::CX_FORFILE};

// Holds the same tables as the upland order, but only the entries from CG_FORFILE on share their
// positions. PG_FORFILE, for example, is entry 0 here and entry 2 there, so the two orders cannot
// be exchanged.
const DiagOrder kValleyOrder = {
    &TRANS::PG_FORFILE,   &TRANS::QIE_FORFILE, &TRANS::PC_FORFILE,   &TRANS::RELD_FORFILE,
    &TRANS::EA_FORFILE,   &TRANS::QSE_FORFILE, &TRANS::DWP_FORFILE,  &TRANS::DWT_FORFILE,
    &TRANS::RUNA_FORFILE, &TRANS::QA_FORFILE,  &TRANS::R1_FORFILE,   &TRANS::ED_FORFILE,
    &TRANS::EF_FORFILE,   &TRANS::R2_FORFILE,  &TRANS::QB_FORFILE,   &TRANS::EB_FORFILE,
    &TRANS::FSS_FORFILE,  &TRANS::QT_FORFILE,  &TRANS::PHIC_FORFILE, &TRANS::PHISS_FORFILE,
    &TRANS::EVAPBFORFILE, &TRANS::RECHFORFILE, &TRANS::ET_FORFILE,   &TRANS::CG_FORFILE,
    &TRANS::SD_FORFILE,   &TRANS::SA_FORFILE,  &TRANS::SB_FORFILE,   &TRANS::SF_FORFILE,
    &TRANS::SP_FORFILE,   &TRANS::SQ_FORFILE,  &TRANS::CD_FORFILE,   &TRANS::CA_FORFILE,
    &TRANS::CF_FORFILE,   &TRANS::CB_FORFILE,  &TRANS::CX_FORFILE};

void write_diagnostics(Model& m, int32_t isc, int32_t iday, const DiagOrder& order,
                       const float (&values)[kDiagnostics]) {
  for (int32_t row : site_rows(m, isc)) {
    for (int k = 0; k < kDiagnostics; ++k) {
      // The limits are tested per table, since the tables may differ in size. An empty one with
      // lower bound 1 has upper bound 0, so row 1 is already outside.
      Array2<float>& table = m.t.*order[k];
      // A record not created for this row or day (a set-up without daily records) is skipped.
      if (row < table.lo1() || row > table.hi1() || iday < table.lo2() || iday > table.hi2()) {
        continue;
      }
      table(row, iday) = values[k];
    }
  }
}

}  // namespace brimot
