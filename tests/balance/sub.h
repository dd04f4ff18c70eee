#pragma once
// One subcatchment's balance arguments held in a value, and parameters of a plausible
// catchment; shared by the balance tests and the balance benchmark.
#include <algorithm>
#include <cstdint>

#include "model/balance/balance.h"

namespace brimot::testing {

// Every argument of the balances; args() binds the references to these members.
struct Sub {
  double A = 200, D = 400, B = 3000, F = 600;
  double SA = 0, SB = 0, SF = 0, SP = 0, SD = 0;
  double PUS = 0, PAS = 0, PUB = 0, PAB = 0;
  double NO3U = 0, NH4U = 0, NO3A = 0, NH4A = 0, NUO = 0, NAO = 0, NUB = 0, NAB = 0;
  float QIEDEP = 0, MAXB = 0, PREC = 10, ET = 0, GRN = 0.5f, RIP = 0.6f, EP = 4, MU = 0;
  float FORFRACGRN = 0.3f, FORFRACRIP = 0.4f, IMPERV = 0.02f, LAI = 0, PRI = 0.4f, DD = 1.7f;
  float AREA = 10, AMINV = 0, AMAXV = 0, DMINV = 0, DMAXV = 0, DWTMAXV = 28000;
  double DWT = 8000;
  int32_t ISC = 5, JDAY = 1, IDAY = 1;
  float PSIFC = 0.9f, LAMBDAC = 0.1f, POROB = 0.17f;
  double DRPOROUP = 40, ALPHAGW = 2800;
  float BADD = 0, BC_ELEVATION = 0;

  Sub() { soil(0.3f, 1.7f, 0.46f, 0.34f); }
  // The store bounds from the soil columns, each product in double precision and rounded
  // once (the driver forms them in single precision, so they can differ in the last digit).
  void soil(float dmn, float dav, float poro, float wcfc) {
    const float dv = dmn + (dav - dmn);
    AMINV = static_cast<float>(1000.0 * dmn * (poro - wcfc));
    AMAXV = static_cast<float>(1000.0 * (poro - wcfc) * dv);
    DMINV = static_cast<float>(1000.0 * wcfc * dv);
    DMAXV = static_cast<float>(1000.0 * poro * dv);
  }
  float bcap() const { return DWTMAXV * POROB; }
  float btop() const { return bcap() - 50.0f * POROB; }  // the cap of B
  double fcap() const { return std::max(bcap() - B - 50.0f * POROB, 0.0); }

  BalanceArgs args() {
    return BalanceArgs{A,        D,       B,    F,           SA,    SB,         SF,         SP,
                       SD,       PUS,     PAS,  PUB,         PAB,   NO3U,       NH4U,       NO3A,
                       NH4A,     NUO,     NAO,  NUB,         NAB,   QIEDEP,     MAXB,       PREC,
                       ET,       GRN,     RIP,  EP,          MU,    FORFRACGRN, FORFRACRIP, IMPERV,
                       LAI,      PRI,     DD,   AREA,        AMINV, AMAXV,      DMINV,      DMAXV,
                       DWTMAXV,  DWT,     ISC,  JDAY,        IDAY,  PSIFC,      LAMBDAC,    POROB,
                       DRPOROUP, ALPHAGW, BADD, BC_ELEVATION};
  }
};

// Parameters of a plausible catchment, inside the ranges the parameter file's checks allow.
inline void plausible_parameters(PARS& p) {
  p.Beta_d = 0.8;
  p.Betaw_A = 0.5;
  p.Ks_A = 15;
  p.Ks_F = 2;
  p.Beta_mcr = 0.3;
  p.Alpha_g = 0.9;
  p.Beta_g = 0.4;
  p.Gamma_a = 0.6;
  p.Delta_d = 0.02;
  p.dGamma_b = 0.3;
  p.Delta_b = 0.001;
  p.dGamma_f = 0.4;
  p.Delta_f = 0.005;
  p.f_s0 = 25;
  p.df_s = 5;
  p.c_p = 0.5;
}

}  // namespace brimot::testing
