/*
 * Turns small records into the bytes and text of the model's input files, lays them out as a
 * catchment tree and takes a model through the set-up steps over it. The builders return strings
 * and touch no disk; InputCatchment::write places their results below one root, and ModelRig then
 * works from root/work. A full pass runs begin_pass, read_inputs_part1 and end_pass in that order
 * on one Model, whose d member carries dimensions and flags between the steps. PassRun stops after
 * the second step.
 */
#include "input/fixture.h"

#include <algorithm>
#include <cstdio>

#include "model/alloc.h"
#include "model/input/input.h"
#include "model/setup/setup.h"
#include "support/bytes.h"

namespace brimot::testing {
namespace {

void put_i4(std::string& out, int32_t v) { test_support::put_le_i32(out, v); }
void put_r4(std::string& out, float v) { test_support::put_le_f32(out, v); }

// Pads the record that began at `start` with zero bytes to `bytes`.
void end_record(std::string& out, std::size_t start, std::size_t bytes) {
  // resize also cuts, so a record already longer than `bytes` would lose its tail. Rows in
  // table_bytes stay below that: 4 x nsub bytes never exceed 16 x max(nsub, 3).
  out.resize(start + bytes, '\0');
}

// Records of 16 x max(nsub, 3) bytes: record 1 the count, the first and the last period, then
// one record per row with its nsub values (missing ones zero).
std::string table_bytes(int32_t nsub, int32_t count, int32_t first, int32_t last,
                        const std::vector<std::vector<float>>& rows) {
  // One subcatchment gives 48 bytes, four give 64. The floor of 3 also leaves room for the three
  // header words when nsub is 1.
  const std::size_t rec = 16 * static_cast<std::size_t>(std::max(nsub, 3));
  std::string out;
  put_i4(out, count);
  put_i4(out, first);
  put_i4(out, last);
  end_record(out, 0, rec);
  for (const auto& row : rows) {
    const std::size_t at = out.size();
    // The loop follows nsub and not the row, so a longer row is cut and the record size holds.
    // With nsub 3, the row {1, 2} becomes 1, 2, 0.
    for (int32_t k = 0; k < nsub; ++k) {
      put_r4(out, k < static_cast<int32_t>(row.size()) ? row[static_cast<std::size_t>(k)] : 0.0f);
    }
    end_record(out, at, rec);
  }
  return out;
}

std::string fmt_double(double v) {
  char buf[64];
  // Seventeen significant digits are enough to read back the same double; fmt_float needs nine for
  // a float.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

std::string fmt_float(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

// Handing the path back lets ModelRig create the directory inside the initialiser of cd_, before
// anything else of the rig exists.
const fs::path& ensure_dir(const fs::path& p) {
  fs::create_directories(p);
  return p;
}

}  // namespace

std::string series_bytes(const SeriesSpec& s) {
  // Both ends count: first 32508 with three values gives 32510. Without values it gives first - 1.
  const int32_t last = s.last.value_or(s.first + static_cast<int32_t>(s.values.size()) - 1);
  return test_support::series_file_bytes(s.north, s.east, s.first, last, s.values);
}

std::string subcatchment_rainfall_bytes(const RainfallSpec& s) {
  // An explicit count or last changes only its header word; the record size still follows nsub and
  // the number of records follows days.
  return table_bytes(s.nsub, s.count.value_or(s.nsub), s.first,
                     s.last.value_or(s.first + static_cast<int32_t>(s.days.size()) - 1), s.days);
}

std::string greenness_archive_bytes(const GreennessSpec& s) {
  return table_bytes(s.nsub, s.count.value_or(s.nsub), s.first_year,
                     s.last_year.value_or(s.first_year + static_cast<int32_t>(s.years.size()) - 1),
                     s.years);
}

int32_t word_i4(std::string_view bytes, std::size_t offset) {
  return test_support::le_i32(bytes, offset);
}

float word_r4(std::string_view bytes, std::size_t offset) {
  return test_support::le_f32(bytes, offset);
}

std::string subcatchment_file(const std::vector<SubRecord>& records, const std::string& header) {
  std::string s = header + "\n" + "no next dist\n\n";
  for (const SubRecord& r : records) {
    s += std::to_string(r.n) + " " + std::to_string(r.next) + " " + fmt_double(r.dist) + " " +
         fmt_float(r.totarea) + " " + fmt_double(r.area) + " " + fmt_float(r.dd) + " " +
         std::to_string(r.xs) + " " + std::to_string(r.ys) + "\n";
  }
  return s;
}

std::vector<SubRecord> chain_subcatchments(int32_t n, double cells) {
  std::vector<SubRecord> v;
  for (int32_t i = 1; i <= n; ++i) {
    SubRecord r;
    r.n = i;
    r.next = i - 1;
    // For n = 3 and 10 cells, subcatchments 1, 2, 3 get distances 0, 4, 8 and total areas 30, 20,
    // 10, since i drains itself and all higher numbers. Number 1 gets next = 0, the outlet.
    r.dist = 4.0 * (i - 1);
    r.area = cells;
    r.totarea = static_cast<float>(cells * (n - i + 1));
    r.xs = 6100000 + 1000 * i;
    r.ys = 400000 + 500 * i;
    v.push_back(r);
  }
  return v;
}

std::string soil_file(const std::vector<SoilRecord>& records, const std::string& header) {
  std::string s = header + "\n" + "no dmn dav\n\n";
  for (const SoilRecord& r : records) {
    s += std::to_string(r.n);
    // The order inside the braces is the order in the file. The two doubles follow separately
    // because they are printed with more digits.
    for (float v : {r.dmn, r.dav, r.poro, r.wcfc, r.porob, r.dwtmax, r.psifc, r.lambdac})
      s += " " + fmt_float(v);
    s += " " + fmt_double(r.drporoup) + " " + fmt_double(r.alphagw) + " " +
         fmt_float(r.bc_elevation) + "\n";
  }
  return s;
}

std::vector<SoilRecord> numbered_soils(int32_t n) {
  std::vector<SoilRecord> v;
  for (int32_t i = 1; i <= n; ++i) {
    SoilRecord r;
    r.n = i;
    v.push_back(r);
  }
  return v;
}

std::string lake_file(const std::vector<LakeRecord>& lakes) {
  std::string s = "link amax va vdead vamax vmax qmax vq name\n";
  for (const LakeRecord& l : lakes) {
    s += std::to_string(l.link);
    for (float v : {l.amax, l.va, l.vdead, l.vamax, l.vmax, l.qmax, l.vq}) s += " " + fmt_float(v);
    s += " " + l.name + "\n";
  }
  return s;
}

std::string ParamFile::text() const {
  // The order of these inserts is the file format. With the defaults the parts are 3 head lines, 2
  // rain, 9 section, 1 lake and 9 single lines, so the parameter block starts at entry 25.
  std::vector<std::string> l = {subfile, zone, cell};
  l.insert(l.end(), rain.begin(), rain.end());
  for (const auto& s : sections) l.insert(l.end(), s.begin(), s.end());
  l.insert(l.end(), lakes.begin(), lakes.end());
  l.insert(l.end(), {transfer, output_switch, recession_switch, objective_switch,
                     concentration_switch, evaporation, fit, start, end});
  l.insert(l.end(), params.begin(), params.end());
  return join_lines(l);
}

void InputCatchment::write_par(const fs::path& root) const {
  write_file(par_path(root), par.text());
}

void InputCatchment::write(const fs::path& root) const {
  fs::create_directories(root / "work");
  write_par(root);
  // The file name comes from the parameter file's own first line, so changing par.subfile moves
  // both together. An empty sub_text still counts as set and replaces the records.
  write_file(dir(root) / par.subfile, sub_text ? *sub_text : subcatchment_file(subs));
  write_file(root / "archive" / "soildata" / (name + ".scp"), soil_file(soils));
  // Unset lakes write no file at all, while an empty vector writes one holding only the header
  // line.
  if (lakes) write_file(root / "archive" / "lakedata" / (name + ".lak"), lake_file(*lakes));
  write_file(root / "archive" / "phosdata" / (name + ".fer"), phos_fertiliser);
  write_file(root / "archive" / "nitrdata" / (name + ".fer"), nitr_fertiliser);
  for (const auto& [rel, content] : files) write_file(root / rel, content);
}

// Members are built in the order of their declaration: cd_, console_, then m. The model is given
// the console, so console_ must exist before m and outlive it; keep that order in the class.
ModelRig::ModelRig(const fs::path& root, std::string_view catchment,
                   std::vector<ScriptedInput::Line> console, bool fit)
    : cd_(ensure_dir(root / "work")), console_(std::move(console)), m(console_.console()) {
  m.d.RESTART = 120;
  m.d.CATCHMENTNAME = catchment;
  m.d.CATDIR = std::string(m.d.CATCHROOT.trimmed()) + std::string(catchment);
  m.d.FITMODE = fit;
}

void begin_pass(Model& m) {
  DECLAR& d = m.d;
  // A fresh model has nothing to release; A being allocated tells that an earlier pass ran on this
  // one.
  if (m.s.A.allocated()) DEALLOC(m);
  FINDDIMS(m);
  // The first and the last day both count: days 32508 to 32510 make 3.
  d.NDAY = d.JEND - d.JSTART + 1;
  d.NPSITE = d.NOPS + d.NOPT;
  d.NNSITE = d.NONO + d.NONH + d.NONT;
  // The sum is taken before the comparison, so a single site in one of the groups is enough.
  // NPSITE and NNSITE must be set by then.
  d.NUTRI = d.NPSITE + d.NOD + d.NNSITE > 0;
  ALLOC1(m);
}

void read_inputs_part1(Model& m) {
  DECLAR& d = m.d;
  // An empty list takes no values from the line with the subcatchment file name; the next read
  // then meets the zone. The reads here follow the line order of ParamFile::text().
  m.ch.read_list(1, {});
  m.ch.read_list(1, {d.NZONE});
  float width = 0.0f, height = 0.0f;
  m.ch.read_list(1, {width, height});
  read_description(m, grid_cell_area(width, height));
  read_rainfall_list(m);
  read_site_sections(m);
  read_lake_file(m);
  mark_live_subcatchments(m);
  plan_output_channels(m);
}

void end_pass(Model& m) { CLOSEF(m, m.d.UFLOW); }

PassRun::PassRun(const InputCatchment& c, bool fit, std::vector<ScriptedInput::Line> console) {
  c.write(tmp_.path());
  // The rig is made only after the files are written. As rig_ is declared after tmp_, it is
  // destroyed first, while the directory still exists.
  rig_ = std::make_unique<ModelRig>(tmp_.path(), c.name, std::move(console), fit);
}

PassRun& PassRun::read_part1() {
  begin_pass(rig_->m);
  read_inputs_part1(rig_->m);
  return *this;
}

int line_of(const std::string& text, const std::string& line) {
  const std::vector<std::string> lines = split_lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The whole line must match, blanks included. In the default parameter file "0" gives 5, the
    // end of the rainfall list.
    if (lines[i] == line) return static_cast<int>(i + 1);
  }
  return 0;
}

bool run_pass_part1(Model& m) {
  begin_pass(m);
  read_inputs_part1(m);
  end_pass(m);
  return m.d.INPUTOK;
}

}  // namespace brimot::testing
