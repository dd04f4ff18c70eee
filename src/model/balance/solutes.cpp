#include "model/balance/solutes.h"

namespace brimot {

void salt_stage(Model& m, const BalanceArgs& a, SoluteDay& w) {
  (void)a;
  w.CR = w.CD = w.CA = w.CF = w.CB = 0.0f;
  w.CX = 0.0;
  m.t.SQDAY = 0.0;
}

void phosphorus_stage(Model& m, const BalanceArgs& a, const SoluteDay& w) {
  (void)a;
  (void)w;
  m.t.PSQDAY = 0.0;
}

void nitrogen_stage(Model& m, const BalanceArgs& a, const SoluteDay& w) {
  (void)a;
  (void)w;
  m.t.NO3QDAY = 0.0;
  m.t.NH4QDAY = 0.0;
}

}  // namespace brimot
