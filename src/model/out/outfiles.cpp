/*
 * Names and opens the output files of each site and writes their store records, as text when
 * ASCIIOUT is set and as direct access records otherwise. The text in OUTKIND picks the row of the
 * kind table that gives the extension, the channel spacing and the record size. OPENOUTF has to
 * run for a kind before its stores are written, since both work out the channel from the base and
 * the site index. write_store_records then goes through the kinds and writes the record of day
 * IDAY for each site.
 */
#include "model/out/outfiles.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "io/channels.h"
#include "io/format.h"
#include "io/types.h"
#include "model/state.h"

namespace brimot {
namespace {

// After the extension come the channel spacing between sites and the number of stores in a record,
// which must match the leading values that write_store_records passes for the kind.
constexpr std::array<OutKind, 9> kKinds = {{
    {"flow", ".wat", 3, 4},
    {"salt", ".sal", 3, 5},
    {"seds", ".sed", 2, 2},
    {"phos", ".pps", 2, 5},
    {"phot", ".ppt", 2, 4},
    {"nito", ".nno", 2, 5},
    {"nith", ".nnh", 2, 5},
    {"nitt", ".nnt", 2, 4},
    {"lake", ".lak", 2, 5},
}};

const OutKind& current_kind(Model& m) {
  const OutKind* k = out_kind(m.d.OUTKIND.full());
  if (k == nullptr) {
    m.ch.console().fail("No output files are kept for the output kind \"" + m.d.OUTKIND.str() +
                        "\".");
  }
  return *k;
}

}  // namespace

const OutKind* out_kind(std::string_view tag) {
  for (const OutKind& k : kKinds) {
    if (same_text(k.tag, tag)) return &k;
  }
  return nullptr;
}

std::string site_file_prefix(std::string_view catdir, int32_t sub) {
  // Three digits would give every site above 999 of a kind the same file.
  const std::string number = sub > 999 ? std::to_string(sub) : io::format("(I3.3)", {sub});
  // Subcatchment 7 under the directory basin gives basin/sc007_.
  return std::string(rtrim(catdir)) + "/sc" + number.substr(0, number.find('\n')) + "_";
}

int32_t site_lake(const Model& m, int32_t sub) {
  const DECLAR& d = m.d;
  if (sub < 1 || sub > d.NSUB || sub > d.NEWLINKS.size() || d.NEWLINKS(sub) < 1) return 0;
  // The lowest of the NEWLINKS(sub) link numbers that end at MAXLN(sub): 12 with 3 new links gives
  // 10.
  const int32_t outlet = d.MAXLN(sub) - d.NEWLINKS(sub) + 1;
  if (outlet < 1 || outlet > d.LAKLINK.size()) return 0;
  return d.LAKLINK(outlet);
}

void OPENOUTF(Model& m, int32_t NU0, const Array<int32_t>& OSUB, const Array<int32_t>& ISUB) {
  DECLAR& d = m.d;
  const OutKind& k = current_kind(m);
  const bool lake = k.tag == "lake";
  for (int32_t i = 1; i <= OSUB.size(); ++i) {
    // Store, daily and annual files take u - 1, u and u + 1. With NU0 = 50 and a step of 3, site 1
    // has 52 to 54 and site 2 has 55 to 57; a smaller step would make them overlap.
    const int32_t u = i * k.step + NU0;
    const std::string prefix = site_file_prefix(d.CATDIR.full(), OSUB(i));
    const std::string store = prefix + "store" + std::string(k.ext);
    const std::string daily = prefix + "daily" + std::string(k.ext);
    if (lake) {
      const int32_t l = site_lake(m, OSUB(i));
      // A lake's name never leads out of the catchment directory.
      std::string name = d.LAKNAME(l >= 1 ? l : i).str();
      std::replace(name.begin(), name.end(), '/', '_');
      std::replace(name.begin(), name.end(), '\\', '_');
      m.ch.open(u - 1, prefix + name + ".lak", io::OpenStatus::Unknown);
    } else {
      m.ch.open(u, daily, io::OpenStatus::Unknown);
      m.ch.open(u - 1, store, io::OpenStatus::Unknown);
    }
    if (!d.ASCIIOUT) {
      // Removes the text files just opened and whatever an earlier run left under these names.
      m.ch.close(u - 1, true);
      m.ch.close(u, true);
      m.ch.open(u - 1, store, io::OpenStatus::Unknown, io::Access::Direct, 4 * k.nval);
      // The last two header records hold JSTART and JEND, so NHEAD must be at least 2; the record
      // of run day IDAY lies at NHEAD + IDAY.
      m.ch.write_rec(u - 1, d.NHEAD - 1, {d.JSTART});
      m.ch.write_rec(u - 1, d.NHEAD, {d.JEND});
      // With NHEAD = 10 and NDAY = 365 the length is 1500, or 3000 for a site with ISUB(i) above
      // 0.
      const int32_t words = 4 * (d.NHEAD + d.NDAY);
      m.ch.open(u, daily, io::OpenStatus::Unknown, io::Access::Direct,
                ISUB(i) > 0 ? 2 * words : words);
    }
    if (k.tag == "flow") {
      // Text whatever ASCIIOUT says, as ANNOUT writes formatted lines here.
      m.ch.open(u + 1, prefix + "annual.wat", io::OpenStatus::Unknown);
      m.ch.write(u + 1, "(A,A)", {kAnnualHeading});
    }
  }
}

void WRITESTORES(Model& m, int32_t I, int32_t NU0, float V1, float V2, float V3, float V4,
                 float V5) {
  const DECLAR& d = m.d;
  const OutKind& k = current_kind(m);
  // This is the channel of the store file in OPENOUTF, so NU0 has to be the same in both calls.
  const int32_t unit = I * k.step + NU0 - 1;
  const io::Out all[] = {d.IDAY, d.JDAY, V1, V2, V3, V4, V5};
  if (d.ASCIIOUT) {
    m.ch.write(unit, "(I5,I7,5(F13.2))", std::span<const io::Out>(all, 2 + k.nval));
  } else {
    // No day numbers are written, as the record number already carries IDAY.
    m.ch.write_rec(unit, d.NHEAD + d.IDAY, std::span<const io::Out>(all + 2, k.nval));
  }
}

void write_store_records(Model& m) {
  DECLAR& d = m.d;
  const STOR& s = m.s;
  if (d.FITMODE) return;
  const auto f = [](double v) { return static_cast<float>(v); };
  constexpr float zero = 0.0f;
  struct Sites {
    const char* tag;
    const Array<int32_t>& OSUB;
    int32_t base;
  };
  const Sites kinds[] = {
      {"flow", d.OFSUB, d.UFLOW},  {"salt", d.OSSUB, d.USALT},  {"seds", d.ODSUB, d.USEDS},
      {"phos", d.OPSSUB, d.UPHOS}, {"phot", d.OPTSUB, d.UPHOT}, {"nito", d.ONOSUB, d.UNITO},
      {"nith", d.ONHSUB, d.UNITH}, {"nitt", d.ONTSUB, d.UNITT}, {"lake", d.OLSUB, d.ULAKE + 1},
  };
  for (const Sites& kind : kinds) {
    // WRITESTORES finds its table row through OUTKIND, so this must be set before the sites are
    // written; it is left at lake afterwards.
    d.OUTKIND = kind.tag;
    const std::string_view tag = kind.tag;
    for (int32_t k = 1; k <= kind.OSUB.size(); ++k) {
      const int32_t j = kind.OSUB(k);
      if (tag == "flow") {
        WRITESTORES(m, k, kind.base, f(s.A(j)), f(s.D(j)), f(s.B(j)), f(s.F(j)), zero);
      } else if (tag == "salt") {
        WRITESTORES(m, k, kind.base, f(s.SA(j)), f(s.SD(j)), f(s.SB(j)), f(s.SF(j)), f(s.SP(j)));
      } else if (tag == "seds") {
        WRITESTORES(m, k, kind.base, s.SEDSTOR(j), f(s.D(j)), zero, zero, zero);
      } else if (tag == "phos") {
        // The zero holds the second place so that the later stores keep their columns.
        WRITESTORES(m, k, kind.base, f(s.PUS(j)), zero, f(s.PAS(j)), f(s.PUB(j)), f(s.PAB(j)));
      } else if (tag == "phot") {
        WRITESTORES(m, k, kind.base, f(s.PUS(j)), zero, f(s.PAS(j)), s.PCHSTOR(j), zero);
      } else if (tag == "nito") {
        WRITESTORES(m, k, kind.base, f(s.NO3U(j)), zero, f(s.NO3A(j)), f(s.NUB(j)), f(s.NAB(j)));
      } else if (tag == "nith") {
        WRITESTORES(m, k, kind.base, f(s.NH4U(j)), zero, f(s.NH4A(j)), f(s.NUB(j)), f(s.NAB(j)));
      } else if (tag == "nitt") {
        WRITESTORES(m, k, kind.base, f(s.NUO(j)), zero, f(s.NAO(j)), s.NCHSTOR(j), zero);
      } else {
        const int32_t l = site_lake(m, j);
        if (l >= 1) {
          WRITESTORES(m, k, kind.base, f(s.LSTOR(l)), f(s.SLSTOR(l)), f(s.PSLSTOR(l)),
                      f(s.NO3LSTOR(l)), f(s.NH4LSTOR(l)));
        } else {
          // A site without a lake still gets its record for the day.
          WRITESTORES(m, k, kind.base, zero, zero, zero, zero, zero);
        }
      }
    }
  }
}

}  // namespace brimot
