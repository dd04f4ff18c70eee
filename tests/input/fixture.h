#pragma once
// Test catchments for the input stage, written by the tests themselves so that no binary file is
// checked in: the model's binary inputs (series files, the subcatchment rainfall file, greenness
// archives) as bytes, its text inputs (parameter file, subcatchment, soil and lake files) from
// small records, a whole catchment on disk, a model placed in its working directory over a
// scripted console, and the steps of a set-up pass.
//
// Layout on disk (root is a TempDir): root/work is the working directory, so that the model's
// "..\catchments\<name>\" and "..\archive\" resolve to root/catchments/<name>/ and
// root/archive/. Typical use:
//
//   TempDir tmp;
//   InputCatchment c;                        // a valid three-subcatchment chain
//   c.par.sections[0] = {site_line(2, 1.0), kSectionEnd};
//   c.write(tmp.path());
//   ModelRig rig(tmp.path(), c.name);
//   begin_pass(rig.m);
//   read_inputs_part1(rig.m);
//   EXPECT_TRUE(rig.m.d.INPUTOK) << rig.output();
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "io/console.h"
#include "model/state.h"
#include "setup/catchment_fixture.h"
#include "support/console.h"

namespace brimot::testing {

// ---------------------------------------------------------------------------------------------
// Binary inputs. Written byte by byte in little-endian order, independently of the io layer.

// A daily series file: 16-byte records, each value in the first 4 bytes of its record; records
// 1-4 hold the northing, the easting, the first and the last day number, record 4 + n the value
// of day first + n - 1. `last` defaults to first + values.size() - 1; values may be fewer than
// the period announces (a file cut short).
inline constexpr float kSeriesSpecValues[] = {1.0f, 2.0f, 3.0f};
struct SeriesSpec {
  int32_t north = 6100000;
  int32_t east = 400000;
  int32_t first = 32508;  // 1 January 1990
  std::optional<int32_t> last;
  std::vector<float> values{std::begin(kSeriesSpecValues), std::end(kSeriesSpecValues)};
};
std::string series_bytes(const SeriesSpec& s);

// The subcatchment rainfall file: records of 16 x max(nsub, 3) bytes; record 1 holds the count
// (nsub unless `count` says otherwise), the first and the last day number, record 1 + n the nsub
// values of day first + n - 1 (days[n - 1]).
struct RainfallSpec {
  int32_t nsub = 3;
  std::optional<int32_t> count;
  int32_t first = 32508;
  std::optional<int32_t> last;  // defaults to first + days.size() - 1
  std::vector<std::vector<float>> days = {{1.0f, 2.0f, 3.0f}};
};
std::string subcatchment_rainfall_bytes(const RainfallSpec& s);

// A greenness (or riparian greenness) archive: records of 16 x max(nsub, 3) bytes; record 1 the
// count (nsub unless `count` says otherwise), the first and the last year, record y - first + 2
// the nsub values of year y (years[y - first]).
struct GreennessSpec {
  int32_t nsub = 3;
  std::optional<int32_t> count;
  int32_t first_year = 1990;
  std::optional<int32_t> last_year;  // defaults to first_year + years.size() - 1
  std::vector<std::vector<float>> years = {{0.5f, 0.5f, 0.5f}};
};
std::string greenness_archive_bytes(const GreennessSpec& s);

// The 4-byte little-endian words of a binary file (for checking what a program wrote).
int32_t word_i4(std::string_view bytes, std::size_t offset);
float word_r4(std::string_view bytes, std::size_t offset);

// ---------------------------------------------------------------------------------------------
// Text inputs.

// One record of the subcatchment data file, in the file's order of values. Distances and areas
// are in grid cells.
struct SubRecord {
  int32_t n = 1;
  int32_t next = 0;
  double dist = 0.0;
  float totarea = 1.0f;
  double area = 1.0;
  float dd = 1.5f;
  int32_t xs = 6100000;
  int32_t ys = 400000;
};
// Header lines (text within the first 16 columns), the blank line that ends them, then one line
// per record as given.
std::string subcatchment_file(const std::vector<SubRecord>& records,
                              const std::string& header = "Subcatchments");
// A chain n -> n-1 -> ... -> 1 -> outlet, each subcatchment `cells` cells, flow distances 4 cells
// per link, areas upstream summed accordingly.
std::vector<SubRecord> chain_subcatchments(int32_t n, double cells = 10.0);

// One record of the soil file, in the file's order of values.
struct SoilRecord {
  int32_t n = 1;
  float dmn = 0.3f, dav = 1.5f, poro = 0.45f, wcfc = 0.25f, porob = 0.3f;
  float dwtmax = 10.0f;  // m; the model keeps mm
  float psifc = 0.5f, lambdac = 0.1f;
  double drporoup = 20.0, alphagw = 100.0;
  float bc_elevation = 50.0f;
};
std::string soil_file(const std::vector<SoilRecord>& records, const std::string& header = "Soils");
std::vector<SoilRecord> numbered_soils(int32_t n);  // records 1..n with the defaults

// One record of the lake properties file; `name` is written as it stands (quote it yourself when
// it holds blanks or commas).
struct LakeRecord {
  int32_t link = 1;
  float amax = 2.0f, va = 0.7f, vdead = 100.0f, vamax = 5000.0f, vmax = 8000.0f, qmax = 300.0f,
        vq = 1.5f;
  std::string name = "'Lake One'";
};
// A header line, then one line per lake.
std::string lake_file(const std::vector<LakeRecord>& lakes);

// The parameter file "brimot.par", every line settable; `text()` joins them in the file's order.
struct ParamFile {
  std::string subfile = "creek.sub";   // line 1: the subcatchment data file (A25)
  std::string zone = "56";             // line 2: map zone
  std::string cell = "1000.0 1000.0";  // line 3: grid cell width and height (m): 1 km^2 cells
  std::vector<std::string> rain = {"gauge1.bin", "0"};  // the rainfall list with its "0" line
  // The eight observed-data sections (water, salt, sediment, soluble P, total P, nitrate,
  // ammonium, total N), each with its own ending line; site_line() and range_line() make lines.
  std::vector<std::vector<std::string>> sections = {{site_line(1, 1.0, "flow1.bin"), kSectionEnd},
                                                    {kSectionEnd},
                                                    {kSectionEnd},
                                                    {kSectionEnd},
                                                    {kSectionEnd},
                                                    {kSectionEnd},
                                                    {kSectionEnd},
                                                    {kSectionEnd}};
  std::vector<std::string> lakes = {"   0"};  // lake lines, ended by a 0
  std::string transfer = "1 7";
  std::string output_switch = "a", recession_switch = "n", objective_switch = "n",
              concentration_switch = "n";
  std::string evaporation = "0.3 15.0";
  std::string fit = "1.0 365";
  std::string start = "1 1 1990";
  std::string end = "31 12 1991";
  std::vector<std::string> params = std::vector<std::string>(44, "1.0");  // the parameter block

  std::string text() const;
};

// A catchment on disk: the parameter file, the subcatchment data file, the soil file, the lake
// file when `lakes` is set, fertiliser files, and any further file (`files`: path below the root
// with '/', content). The default passes the input stage built so far: a chain 3 -> 2 -> 1 of
// 10-cell subcatchments on 1 km^2 cells, one rain gauge, water site 1 observed by "flow1.bin".
struct InputCatchment {
  std::string name = "creek";
  ParamFile par;
  std::vector<SubRecord> subs = chain_subcatchments(3);
  std::optional<std::string> sub_text;  // replaces the subcatchment data file when set
  std::vector<SoilRecord> soils = numbered_soils(3);
  std::optional<std::vector<LakeRecord>> lakes;
  std::string phos_fertiliser = "0\n";  // "..\archive\phosdata\<name>.fer"
  std::string nitr_fertiliser = "0\n";
  std::map<std::string, std::string> files = {{"archive/raindata/gauge1.bin", series_bytes({})},
                                              {"archive/flowdata/flow1.bin", series_bytes({})}};

  fs::path dir(const fs::path& root) const { return root / "catchments" / name; }
  fs::path par_path(const fs::path& root) const { return dir(root) / "brimot.par"; }
  void write(const fs::path& root) const;
  void write_par(const fs::path& root) const;  // the parameter file alone (for corrections)
};

// ---------------------------------------------------------------------------------------------
// A model over a scripted console, in <root>/work, ready for set-up passes of one catchment
// without the dialogue (RESTART 120, as in the unattended form). Console lines are answered in
// order; a line's action runs while the program waits for it (e.g. correcting the parameter file
// before the Enter that repeats the set-up). Everything written to the console is in output().
class ModelRig {
 public:
  ModelRig(const fs::path& root, std::string_view catchment,
           std::vector<ScriptedInput::Line> console = {}, bool fit = false);
  std::string output() const { return console_.output(); }
  void clear_output() { console_.clear_output(); }
  std::size_t console_lines_read() const { return console_.lines_read(); }

 private:
  ChangeDir cd_;
  test_support::ScriptedConsole console_;

 public:
  Model m;
};

// The steps of a set-up pass, as the driver runs them:
// begin_pass: release the state of an earlier pass, FINDDIMS, the run length and switches,
// ALLOC1.
void begin_pass(Model& m);
// FINDDATA's steps 2 to 7: the head lines, the catchment description, the rainfall list, the
// site sections, the lake file, the live subcatchments and the output channels.
void read_inputs_part1(Model& m);
// CLOSEF(UFLOW): after an invalid pass it asks for a corrected file and reads one console line.
void end_pass(Model& m);
// The three in order; INPUTOK at the end of the pass.
bool run_pass_part1(Model& m);

// A catchment written to a fresh temporary directory with a model over it; read_part1() runs
// begin_pass and read_inputs_part1 (no end_pass, so the channels stay open for inspection).
class PassRun {
 public:
  explicit PassRun(const InputCatchment& c, bool fit = false,
                   std::vector<ScriptedInput::Line> console = {});
  PassRun& read_part1();
  Model& m() { return rig_->m; }
  ModelRig& rig() { return *rig_; }
  std::string output() const { return rig_->output(); }
  const fs::path& root() const { return tmp_.path(); }

 private:
  TempDir tmp_;
  std::unique_ptr<ModelRig> rig_;
};

// The 1-based line number of the first line of `text` equal to `line` (0 when none), for
// expected messages that name a line of the parameter file.
int line_of(const std::string& text, const std::string& line);
// The elements of a 1-based array, for comparing with a vector.
template <class T>
std::vector<T> elements(const Array<T>& a) {
  return std::vector<T>(a.begin(), a.end());
}

}  // namespace brimot::testing
