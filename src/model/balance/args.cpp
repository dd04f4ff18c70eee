/*
 * Binds one subcatchment's elements of the model state to the positional argument list that the
 * daily balances take. Stores and results are bound as references, so a balance writes straight
 * into the Model; parameters and weather are copied at the call and do not follow later changes.
 * The references hold only while the arrays are neither released nor created again.
 */
#include "model/balance/balance.h"

namespace brimot {

BalanceArgs balance_args(Model& m, int32_t isc) {
  DECLAR& d = m.d;
  STOR& s = m.s;
  TRANS& t = m.t;
  // The month's leaf growth; before the first day of a run there is no month yet.
  const float lai = d.IMONTH >= 1 && d.IMONTH <= 12 ? d.DLAI(d.IMONTH) * d.GRN(isc) : 0.0f;
  // Braces fill the members by position, so this order must match the struct: two swapped
  // neighbours of one type would still compile. QIEDEP is a single state value, not one per
  // subcatchment, so the next balance run overwrites it.
  return BalanceArgs{s.A(isc),
                     s.D(isc),
                     s.B(isc),
                     s.F(isc),
                     s.SA(isc),
                     s.SB(isc),
                     s.SF(isc),
                     s.SP(isc),
                     s.SD(isc),
                     s.PUS(isc),
                     s.PAS(isc),
                     s.PUB(isc),
                     s.PAB(isc),
                     s.NO3U(isc),
                     s.NH4U(isc),
                     s.NO3A(isc),
                     s.NH4A(isc),
                     s.NUO(isc),
                     s.NAO(isc),
                     s.NUB(isc),
                     s.NAB(isc),
                     t.QIEDEP,
                     d.MAXB(isc),
                     t.PREC(isc),
                     t.ET(isc),
                     d.GRN(isc),
                     d.RIP(isc),
                     t.EP(isc),
                     d.MU(isc),
                     d.FORFRACGRN(isc),
                     d.FORFRACRIP(isc),
                     d.IMPERV(isc),
                     lai,
                     d.PRI(isc),
                     d.DD(isc),
                     static_cast<float>(d.AREA(isc)),
                     d.AMINV(isc),
                     d.AMAXV(isc),
                     d.DMINV(isc),
                     d.DMAXV(isc),
                     d.DWTMAXV(isc),
                     s.DWT(isc),
                     isc,
                     d.JDAY,
                     d.IDAY,
                     d.PSIFC(isc),
                     d.LAMBDAC(isc),
                     d.POROB(isc),
                     d.DRPOROUP(isc),
                     d.ALPHAGW(isc),
                     s.BADD(isc),
                     d.BC_ELEVATION(isc)};
}

}  // namespace brimot
