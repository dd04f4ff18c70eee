// The catchment description: subcatchment data file, soil file, lake properties file, and the
// link lengths derived from the flow distances.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "io/channels.h"
#include "model/input/finddata.h"
#include "model/input/input.h"
#include "model/input/messages.h"
#include "model/setup/setup.h"
#include "model/state.h"

namespace brimot {
namespace {

using input_detail::current_line;
using input_detail::input_error;
using input_detail::is_control;
using input_detail::printable;
using input_detail::show;

constexpr int kSubUnit = 2;
constexpr int kSoilUnit = 12;
constexpr int kLakeUnit = 600;

// Header lines up to and including the first whose first 61 columns are blank.
void skip_header(Model& m, int unit) {
  Chars<61> line("xx");
  while (!line.blank()) m.ch.read(unit, "(A)", {line});
}

// A lake name becomes part of an output file name: no directory parts, no control characters.
bool safe_lake_name(std::string_view name) {
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
      name.find("..") != std::string_view::npos)
    return false;
  return std::none_of(name.begin(), name.end(), is_control);
}

}  // namespace

float grid_cell_area(float width, float height) { return width * height / 1.0E6f; }

void read_subcatchment_file(Model& m, float cell_area, Array<double>& DIST) {
  DECLAR& d = m.d;
  const int32_t nsub = d.NSUB;
  if (DIST.size() != nsub || !DIST.allocated()) DIST.alloc(nsub);
  skip_header(m, kSubUnit);
  for (int32_t r = 1; r <= nsub; ++r) {
    int32_t n = 0, next = 0, xs = 0, ys = 0;
    double dist = 0.0, area = 0.0;
    float totarea = 0.0f, dd = 0.0f;
    m.ch.read_list(kSubUnit, {n, next, dist, totarea, area, dd, xs, ys});
    const std::string where = "line " + std::to_string(current_line(m, kSubUnit)) +
                              " of the subcatchment data file, " + std::string(m.ch.name(kSubUnit));
    if (n < 1 || n > nsub) {
      input_error(m, {"The record at " + where + ",", "is numbered " + std::to_string(n) +
                                                          "; the numbers must run from 1 to " +
                                                          std::to_string(nsub) + "."});
      continue;
    }
    if (next > nsub) {
      // Stored as the outlet so that nothing later indexes beyond the links.
      input_error(m, {"Subcatchment " + std::to_string(n) + " at " + where + ",",
                      "drains into link " + std::to_string(next) + ", but the catchment has " +
                          std::to_string(nsub) + " links."});
      next = 0;
    } else if (next >= n) {
      // The network is built and walked downstream on the strength of this order.
      input_error(m, {"Subcatchment " + std::to_string(n) + " at " + where + ",",
                      "drains into link " + std::to_string(next) +
                          ", but every link must drain into a link with a lower number."});
      next = 0;
    }
    d.NEXT(n) = next;
    DIST(n) = dist;
    d.TOTAREA(n) = totarea;
    d.AREA(n) = area;
    d.DD(n) = dd;
    d.XS(n) = xs;
    d.YS(n) = ys;
  }
  for (int32_t i = 1; i <= nsub; ++i) d.AREA(i) = d.AREA(i) * static_cast<double>(cell_area);
  for (int32_t i = 0; i <= nsub; ++i) d.TOTAREA(i) = d.TOTAREA(i) * cell_area;
}

void set_link_lengths(Model& m, const Array<double>& DIST, float cell_area) {
  DECLAR& d = m.d;
  const int32_t nsub = d.NSUB;
  d.LINKLEN.fill(0.0f);
  // The root of the cell area in single precision, widened for the product.
  const double cell_side = static_cast<double>(std::sqrt(cell_area));
  for (int32_t i = 2; i <= nsub; ++i) {
    const int32_t j = d.NEXT(i);
    if (j > 0 && j <= nsub) d.LINKLEN(j) = static_cast<float>((DIST(i) - DIST(j)) * cell_side);
  }
  const double pi = static_cast<double>(3.1415927f);
  for (int32_t i = 1; i <= nsub; ++i) {
    if (!(d.LINKLEN(i) > 0.0f)) {
      const double r = std::sqrt(d.AREA(i) / pi);
      d.LINKLEN(i) = static_cast<float>(r + r);
    }
  }
}

void read_soil_file(Model& m) {
  DECLAR& d = m.d;
  const int32_t nsub = d.NSUB;
  skip_header(m, kSoilUnit);
  std::vector<std::string> faults;
  for (int32_t k = 1; k <= nsub; ++k) {
    int32_t number = 0;
    m.ch.read_list(kSoilUnit,
                   {number, d.DMN(k), d.DAV(k), d.PORO(k), d.WCFC(k), d.POROB(k), d.DWTMAXV(k),
                    d.PSIFC(k), d.LAMBDAC(k), d.DRPOROUP(k), d.ALPHAGW(k), d.BC_ELEVATION(k)});
    // The balances divide by these (the bounds of stores A and D, the groundwater porosity).
    const std::size_t faults_before = faults.size();
    const auto above_zero = [&](float value, const char* what) {
      if (value > 0.0f) return;
      faults.push_back("line " + std::to_string(current_line(m, kSoilUnit)) + ", subcatchment " +
                       std::to_string(k) + ": the " + what + " is " + show(value) +
                       "; it must be above 0.");
    };
    above_zero(d.PORO(k), "porosity PORO");
    above_zero(d.DAV(k), "soil value DAV");
    above_zero(d.POROB(k), "groundwater-zone porosity POROB");
    above_zero(d.DWTMAXV(k), "groundwater-zone depth DWTMAXV");
    if (faults.size() > faults_before) continue;
    // Rows whose store bounds coincide or reverse, or whose groundwater capacity is the
    // level ALPHAGW, would divide by 0 or raise a negative base to a real power.
    const auto fault = [&](const std::string& what) {
      faults.push_back("line " + std::to_string(current_line(m, kSoilUnit)) + ", subcatchment " +
                       std::to_string(k) + ": " + what);
    };
    const SoilVolumeLimits v = soil_volume_limits(d.DMN(k), d.DAV(k), d.PORO(k), d.WCFC(k));
    if (!(d.PORO(k) > d.WCFC(k))) {
      fault("the porosity PORO, " + show(d.PORO(k)) + ", is not above the field capacity WCFC, " +
            show(d.WCFC(k)) + "; the bounds of stores A and D would coincide or reverse.");
    } else if (!(v.AMAXV > v.AMINV)) {
      // Equal depths can give reversed bounds by rounding alone.
      const bool equal = v.AMINV == v.AMAXV || d.DMN(k) == d.DAV(k);
      fault("the soil values DMN and DAV, " + show(d.DMN(k)) + " and " + show(d.DAV(k)) +
            ", give store A " +
            (equal ? "equal lower and upper bounds." : "a lower bound above its upper bound."));
    }
    const float bcap = d.DWTMAXV(k) * 1000.0f * d.POROB(k);
    if (static_cast<double>(bcap) == d.ALPHAGW(k)) {
      fault("the groundwater capacity DWTMAXV x POROB, " + show(bcap) +
            ", equals the discharge level ALPHAGW.");
    }
  }
  for (int32_t k = 1; k <= nsub; ++k) d.DWTMAXV(k) = d.DWTMAXV(k) * 1000.0f;
  if (faults.empty()) return;
  faults.insert(faults.begin(), "The soil data file, " + std::string(m.ch.name(kSoilUnit)) + ",");
  input_error(m, faults);
}

void read_description(Model& m, float cell_area) {
  Array<double> DIST;
  read_subcatchment_file(m, cell_area, DIST);
  set_link_lengths(m, DIST, cell_area);
  read_soil_file(m);
}

void read_lake_file(Model& m) {
  DECLAR& d = m.d;
  if (d.NLAK <= 0) return;
  const std::string path = archive_file(m, "/lakedata/", ".lak");
  // A missing file is reported and left alone: the pass is already invalid and repeats.
  L4 present = true;
  EXISTF(m, present, path, "Lake");
  if (!present) {
    d.INPUTOK = false;
    return;
  }
  m.ch.open(kLakeUnit, path, io::OpenStatus::Old);
  m.ch.read_list(kLakeUnit, {});
  for (int32_t k = 1; k <= d.NLAK; ++k) {
    m.ch.read_list(kLakeUnit, {d.IDLAK(k), d.LAKAMAX(k), d.LAKVA(k), d.LAKVDEAD(k), d.LAKVAMAX(k),
                               d.LAKVMAX(k), d.LAKQMAX(k), d.LAKVQ(k), d.LAKNAME(k)});
  }
  m.ch.close(kLakeUnit);
  for (int32_t k = 1; k <= d.NLAK; ++k) {
    const std::string name(d.LAKNAME(k).trimmed());
    const std::string lake = "Lake " + std::to_string(k) + " (\"" + printable(name) +
                             "\") of the lake data file, " + path;
    if (!safe_lake_name(name)) {
      input_error(m, {lake + ":",
                      "its name becomes an output file name and may not hold \"/\", "
                      "\"\\\", \"..\" or control characters."});
    }
    if (d.IDLAK(k) > d.NSUB) {
      input_error(
          m, {lake + ",", "lies on link " + std::to_string(d.IDLAK(k)) +
                              ", but the catchment has " + std::to_string(d.NSUB) + " links."});
    }
  }
}

}  // namespace brimot
