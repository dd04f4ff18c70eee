/*
 * Extends the default test catchment with the climate, soil, greenness, land fraction and
 * recession files, so that a test can run the model's FINDDATA over it. Small builders turn
 * vectors into file text, and the key functions give the paths, relative to the root, under which
 * full_catchment stores that text in the catchment's files map. Nothing reaches the disk until
 * InputCatchment::write; read_all_inputs then works on a model placed over the written tree.
 */
#include "input/full_fixture.h"

#include <cstdio>

#include "model/input/finddata.h"

namespace brimot::testing {

// Gives 44 lines, as many as the default block it replaces. Each holds its values first and then
// one name per value; ParamFile::text() copies them in this order, so a line's position matters.
std::vector<std::string> valid_parameter_block() {
  return {
      "100.0 500.0 50.0 20.0   A_bar B_bar F_bar D_bar",
      "0.5 1.0   alphagrnb betagrnb",
      "0.5 1.0   alpharainb betarainb",
      "2.0   Beta_d",
      "0.1   Betaw_A",
      "10.0   Ks_A",
      "5.0   Ks_F",
      "0.1 0.2   K_mcr Beta_mcr",
      "0.5 0.5   Alpha_g Beta_g",
      "1.0 2.0   Alpha_b Beta_b",
      "0.3   Gamma_a",
      "0.1 0.2   dGamma_d Delta_d",
      "0.1 0.2   dGamma_b Delta_b",
      "0.1 0.2   dGamma_f Delta_f",
      "1.0 0.5   f_s0 df_s",
      "2.0 0.1   Vel_0 dVel",
      "0.0   Omega",
      "0.1 0.2 0.3   dMu1 dMu2 dMu3",
      "1.0 1.0 1.0   SA_bar SB_bar SF_bar",
      "1.0 1.0   SP_bar SD_bar",
      "0.5 0.5   alphaclsb betaclsb",
      "0.5 0.5   alphaclsp betaclsp",
      "0.5 0.5   alpharainsp betarainsp",
      "0.2   c_p",
      "1.0 1.0   B_ref r_ref",
      "0.1 0.1   bkr bkb",
      "0.1 0.1   erosa erosb",
      "0.1 0.1   sedcapa sedcapb",
      "0.1 0.1   delivr seddeg",
      "0.1   cpp",
      "0.1   kup",
      "0.1 0.1 0.5   krp ktp kyp",
      "0.1 0.5 0.1   kop zop kep",
      "0.5 0.5   zrp zdp",
      "0.1   kbp",
      "0.1 0.1   cpno3 cpnh4",
      "0.5 0.5   kmn kvn",
      "0.5 0.5   knn kdn",
      "0.1 0.5   kfn kun",
      "0.1 0.5   krn kyn",
      "0.1 0.1   kln ktn",
      "0.1 0.5 0.1   kon zon ken",
      "0.5 0.5   zrn zdn",
      "0.1   kbn",
  };
}

// `count` goes into the first line as given and is not checked against values, so a test can make
// the two disagree.
std::string whole_value_file(const std::vector<int>& values, int count) {
  std::string s = std::to_string(count) + "\n";
  char buf[64];
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The number, from 1, fills four columns and the value six: 800 gives "   1   800". A value of
    // six characters would touch the number before it.
    std::snprintf(buf, sizeof buf, "%4zu%6d\n", i + 1, values[i]);
    s += buf;
  }
  return s;
}

std::string real_value_file(const std::vector<double>& values, int count) {
  std::string s = std::to_string(count) + "\n";
  char buf[64];
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Values are rounded to three decimals in seven columns, so 0.85 becomes "   1  0.850". From
    // 100.000 on, no blank is left between number and value.
    std::snprintf(buf, sizeof buf, "%4zu%7.3f\n", i + 1, values[i]);
    s += buf;
  }
  return s;
}

std::string fraction_file(int n, int first, int last, const std::vector<std::vector<int>>& years) {
  std::string s =
      std::to_string(n) + " " + std::to_string(first) + " " + std::to_string(last) + "\n";
  for (const auto& year : years) {
    // The blank goes before each value but the first, so a line has none at its end: three fives
    // give "5 5 5".
    for (std::size_t i = 0; i < year.size(); ++i) s += (i ? " " : "") + std::to_string(year[i]);
    s += "\n";
  }
  return s;
}

std::string seasonal_file(const std::vector<double>& factors) {
  std::string s;
  char buf[64];
  for (double f : factors) {
    // The lines carry neither count nor number; a factor is known by its position alone.
    std::snprintf(buf, sizeof buf, "%.3f\n", f);
    s += buf;
  }
  return s;
}

std::string recession_file(const std::vector<std::string>& lines) {
  return "site w1 w2 w3 w4 w5 w6 w7 w8\n" + join_lines(lines);
}

// The suffix brings its own dot or underscore, as in "_grn.nat". Keys use '/' and start below the
// root, as write() joins them to it.
std::string archive_key(const InputCatchment& c, const std::string& dir,
                        const std::string& suffix) {
  return "archive/" + dir + "/" + c.name + suffix;
}

std::string grns_key(const InputCatchment& c, const std::string& suffix) {
  return archive_key(c, "grnsdata", suffix);
}

std::string rec_key(const InputCatchment& c) {
  return "catchments/" + c.name + "/" + c.name + ".rec";
}

InputCatchment full_catchment(int nsub, const std::string& name) {
  InputCatchment c;
  // The name must be set before any key is made. Renaming the catchment later would leave these
  // entries under the old name.
  c.name = name;
  c.subs = chain_subcatchments(nsub);
  c.soils = numbered_soils(nsub);
  c.par.params = valid_parameter_block();
  const auto n = static_cast<std::size_t>(nsub);
  // One spec serves both archives: only years is replaced in between. The last year is derived
  // from its two rows as 1991, the same period as the fraction files below.
  GreennessSpec g;
  g.nsub = nsub;
  g.first_year = 1990;
  g.years = {std::vector<float>(n, 0.6f), std::vector<float>(n, 0.7f)};
  c.files[grns_key(c, ".grn")] = greenness_archive_bytes(g);
  g.years = {std::vector<float>(n, 0.3f), std::vector<float>(n, 0.4f)};
  c.files[grns_key(c, ".rip")] = greenness_archive_bytes(g);
  c.files[grns_key(c, ".max")] = real_value_file(std::vector<double>(n, 0.85), nsub);
  c.files[archive_key(c, "climdata", ".rai")] = whole_value_file(std::vector<int>(n, 800), nsub);
  c.files[archive_key(c, "climdata", ".evp")] = whole_value_file(std::vector<int>(n, 1461), nsub);
  c.files[archive_key(c, "soildata", ".pri")] = real_value_file(std::vector<double>(n, 0.4), nsub);
  c.files[grns_key(c, ".sea")] =
      seasonal_file({1.2, 1.1, 1.0, 0.9, 0.8, 0.7, 0.7, 0.8, 0.9, 1.0, 1.1, 1.2});
  c.files[grns_key(c, ".imp")] =
      fraction_file(nsub, 1990, 1991, {std::vector<int>(n, 5), std::vector<int>(n, 6)});
  c.files[grns_key(c, "_grn.nat")] =
      fraction_file(nsub, 1990, 1991, {std::vector<int>(n, 20), std::vector<int>(n, 25)});
  c.files[grns_key(c, "_rip.nat")] =
      fraction_file(nsub, 1990, 1991, {std::vector<int>(n, 40), std::vector<int>(n, 45)});
  c.files[rec_key(c)] = recession_file({"1 1 1 1 1 1 1 1 1", "0 0 0 0 0 0 0 0 0"});
  return c;
}

// begin_pass must come first, since it sizes and allocates the state. The pass is left open here;
// end_pass is up to the caller.
void read_all_inputs(Model& m) {
  begin_pass(m);
  FINDDATA(m);
}

}  // namespace brimot::testing
