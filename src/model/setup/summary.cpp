// The set-up summary and the error log (CONFIRM, WRITECONF) and the message helpers of every
// set-up step (PRFORM, EXISTF, CLOSEF).
#include <algorithm>
#include <string>
#include <string_view>

#include "io/channels.h"
#include "io/platform.h"
#include "model/setup/digits.h"
#include "model/setup/setup.h"
#include "model/state.h"

namespace brimot {
namespace {

constexpr int kConsoleIn = io::kConsoleIn;
constexpr int kConsole = io::kConsoleOut;

// The catchment name as the summary and the log show it: a lower-case initial raised to upper
// case; any other initial stays as it is.
std::string catchment_title(const Chars<16>& name) {
  std::string title(name.trimmed());
  // The bounds are tested first because subtracting 32 gives the capital only for the letters a to
  // z; an empty name passes through unchanged.
  if (!title.empty() && title[0] >= 'a' && title[0] <= 'z')
    title[0] = static_cast<char>(title[0] - 32);
  return title;
}

// One row per output kind. CONFIRM walks the same table for the widths, the "r" lines and the "w"
// lines, so row order is the order in which the kinds are listed.
struct KindCounts {
  const char* flux;  // 8 characters, as the summary lines show it
  int32_t files;
  int32_t sites;
};

}  // namespace

// FORM is edited in place, so a caller can pass `print` false and then write the adjusted format
// itself, with more values or to another channel.
void PRFORM(Model& m, int32_t n, bool singular, bool print, std::string& FORM,
            std::string_view marker, bool fit) {
  (void)fit;
  const std::string_view mark = rtrim(marker);
  // An empty marker would be found at position 0 and overwrite the opening bracket of the format.
  if (!mark.empty()) {
    const std::size_t at = FORM.find(mark);
    // Exactly one character gives way to the digit count: with marker "1" and n = 12, "i1" becomes
    // "i2".
    if (at != std::string::npos) FORM.replace(at, 1, setup_detail::width_text(n));
  }
  // The search runs from the end, so the counted noun must hold the last lower-case "s" of the
  // format: "' data files.')" becomes "' data file.')". The blank added after the bracket keeps
  // the length unchanged.
  if (singular && n == 1) {
    const std::size_t s = FORM.rfind('s');
    if (s != std::string::npos) {
      FORM.erase(s, 1);
      FORM.push_back(' ');
    }
  }
  if (print) m.ch.write(m.d.LUOUT, rtrim(FORM), {n});
}

void EXISTF(Model& m, L4& ok, std::string_view file, std::string_view label) {
  // `ok` is left alone when the file exists, so one flag can gather the result of several checks.
  if (io::platform::exists(file)) return;
  m.ch.write(m.d.LUOUT, "(/,A,' data file, ',A,', does not exist.')", {rtrim(label), rtrim(file)});
  ok = false;
}

void WRITECONF(Model& m, int32_t n, std::string_view FLUX, std::string_view IED,
               std::string_view IOSTAT, bool fit) {
  const std::string flux = pad(FLUX, 8);
  const std::string ied = pad(IED, 2);
  std::string form;
  if (same_text(IOSTAT, "r")) {
    form = "(7x,'Reading " + flux + " data from '," + ied + ",' data files.')";
  } else if (same_text(IOSTAT, "w")) {
    form = "(7x,'Writing " + flux + " predictions for '," + ied + ",' subcatchments.')";
  } else {
    return;
  }
  // The forms built above do not contain "null_str", so no width is replaced; `ied` already
  // supplies the descriptor and only the singular rule applies.
  PRFORM(m, n, true, true, form, "null_str", fit);
}

void CONFIRM(Model& m) {
  DECLAR& d = m.d;
  const std::string CATTITLE = catchment_title(d.CATCHMENTNAME);
  const bool fit = d.FITMODE;

  if (!fit) {
    // UFLOW must already hold the last input channel, or the log would take a channel in use.
    const int32_t log = d.UFLOW + 1;
    // Written from its beginning: the first record cuts off what an earlier run left.
    m.ch.open(log, std::string(d.CATDIR.trimmed()) + "\\brimot.log", io::OpenStatus::Unknown);
    const std::string stamp = io::platform::timestamp24();
    m.ch.write(d.LUOUT, "(/,'  Run time:   ',A)", {stamp});
    m.ch.write(log, "('BRIMOT:  Error log.',TR11,A)", {stamp});
    std::string form = "(a,';  ',i1,' subcatchments.'/)";
    // Not printed here because the record also needs the title and belongs in the log, not on
    // LUOUT.
    PRFORM(m, d.NSUB, true, false, form, "1", fit);
    m.ch.write(log, form, {CATTITLE, d.NSUB});
  }

  m.ch.write(d.LUOUT,
             "(/,/,/,'Finished reading input parameters --- all parameters appear ','to be "
             "valid.',/,/)",
             {});
  m.ch.write_list(d.LUOUT, {"********"});

  // The larger count sets the descriptor for all three lines below; NLIVE needs no say, being at
  // most NSUB.
  std::string IED = setup_detail::int_descriptor(std::max(d.NSUB, d.NSUBLK));
  std::string form = "('Catchment is ',a,' with '," + IED + ",' subcatchments')";
  PRFORM(m, d.NSUB, true, false, form, "null_str", fit);
  m.ch.write(d.LUOUT, form, {CATTITLE, d.NSUB});
  // Blanks as wide as the title indent the next two lines under it.
  const std::string DUMMY(CATTITLE.size(), ' ');
  if (d.NLIVE != d.NSUB) {
    m.ch.write(d.LUOUT, "(9x,a,'including '," + IED + ",' live subcatchments')", {DUMMY, d.NLIVE});
  }
  if (d.NSUBLK != d.NSUB) {
    m.ch.write(d.LUOUT, "(15x,a,'and '," + IED + ",' routing sublinks.')", {DUMMY, d.NSUBLK});
  }

  const KindCounts kinds[] = {
      {"runoff  ", d.NQM, d.NOF},     {"saltload", d.NSQM, d.NOS},   {"sediment", d.NDQM, d.NOD},
      {"solub. P", d.NPSQM, d.NOPS},  {"total P ", d.NPTQM, d.NOPT}, {"nitrate ", d.NNO3QM, d.NONO},
      {"ammonium", d.NNH4QM, d.NONH}, {"total N ", d.NNTQM, d.NONT},
  };

  // One width for every count of files, another for every count of sites.
  int32_t most_files = std::max(d.NRAINP, d.NRAINR);
  int32_t most_sites = 0;
  for (const KindCounts& k : kinds) {
    most_files = std::max(most_files, k.files);
    most_sites = std::max(most_sites, k.sites);
  }
  IED = setup_detail::int_descriptor(most_files);
  // Without primary files the count is a fixed 1 and the wording is already singular; reserve
  // files are mentioned only beneath primary ones.
  if (d.NRAINP == 0) {
    form = "(/7x,'Reading rainfall data from '," + IED + ", ' (augmented) data file.')";
    PRFORM(m, 1, false, true, form, "null_str", fit);
  } else {
    form = "(/7x,'Reading rainfall data from '," + IED + ",' primary data files,')";
    PRFORM(m, d.NRAINP, true, true, form, "null_str", fit);
    if (d.NRAINR > 0) {
      form = "(30x,'and '," + IED + ",' reserve data files.')";
      PRFORM(m, d.NRAINR, true, true, form, "null_str", fit);
    }
  }
  for (const KindCounts& k : kinds) {
    if (k.files > 0) WRITECONF(m, k.files, k.flux, IED, "r", fit);
  }

  // IED is reused for the site counts, so the "r" lines must be written before this point.
  IED = setup_detail::int_descriptor(most_sites);
  for (const KindCounts& k : kinds) {
    if (k.sites > 0) WRITECONF(m, k.sites, k.flux, IED, "w", fit);
  }
}

void CLOSEF(Model& m, int32_t unit) {
  DECLAR& d = m.d;
  // This branch serves the end of a set-up pass. Valid inputs return with channels 22 and up still
  // open for the run; after the run the branch is skipped and they are closed below.
  if (!d.ENDRUN) {
    m.ch.close(1);
    m.ch.close(2);
    d.RESTART = 0;
    if (d.INPUTOK) return;
  }
  // After an invalid pass this frees the input channels for the next one; a unit below 22 means
  // there is no range to close.
  if (unit >= 22) m.ch.close_range(22, unit);
  if (d.INPUTOK) return;
  // Undoes the reset to 0 above, so that FINDDIMS skips its dialogue when setup_loop repeats the
  // pass.
  d.RESTART = 120;
  m.ch.write(d.LUOUT,
             "(/,'Redefine the input parameters in the parameter file (brimot.par) ',/,'  then "
             "hit the carriage return:  ',$)",
             {});
  // Nothing is stored; the read only holds the programme until the user has edited the file and
  // pressed return.
  m.ch.read_list(kConsoleIn, {});
  m.ch.write(kConsole, "(/,'Programme continuing...')", {});
}

}  // namespace brimot
