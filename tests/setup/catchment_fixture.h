#pragma once
// Test catchments written by the tests themselves: a fresh temporary directory holding
// "catchments/<name>/" and "archive/..." beside "work/", the working directory of a run, so that
// the model's relative paths ("..\catchments\creek\") resolve; and a scripted console whose
// lines can run an action (such as correcting the parameter file) when the program reads them.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/console.h"
#include "support/files.h"

namespace brimot::testing {

namespace fs = std::filesystem;

// A fresh directory of its own under the system's temporary directory, removed afterwards.
class TempDir : public test_support::TempDir {
 public:
  TempDir() : test_support::TempDir("brimot-setup-") {}
};

using test_support::ChangeDir;
using test_support::join_lines;
using test_support::read_file;
using test_support::split_lines;
using test_support::write_file;

// A site line: the subcatchment in columns 1-4, the weight in columns 5-9 (F5.2), the observed
// file from column 12.
inline std::string site_line(int sub, double weight, const std::string& file = "") {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%4d%5.2f  %s", sub, weight, file.c_str());
  return buf;
}

// A range line: the 11-column site field as given, then the observed file from column 12.
inline std::string range_line(const std::string& field, const std::string& file = "") {
  std::string s = field;
  s.resize(11, ' ');
  return s + file;
}

inline const std::string kSectionEnd = "   0";

// The parameter file "brimot.par" as far as the set-up reads it, with a model-parameter block.
struct ParFile {
  std::string subfile = "creek.sub";
  std::vector<std::string> rain = {"..\\archive\\raindata\\g1.bin", "0"};
  // The eight observed-data sections (water ... total nitrogen), each ended by its own line.
  std::vector<std::vector<std::string>> sections = {
      {site_line(3, 1.0, "creek_q3.bin"), kSectionEnd},
      {kSectionEnd},
      {kSectionEnd},
      {kSectionEnd},
      {kSectionEnd},
      {kSectionEnd},
      {kSectionEnd},
      {kSectionEnd}};
  std::vector<std::string> lakes = {"0"};
  std::string start = "1 1 1990";
  std::string end = "31 12 1991";

  std::string text() const {
    std::vector<std::string> l = {subfile, "56", "25.0 25.0"};
    l.insert(l.end(), rain.begin(), rain.end());
    for (const auto& s : sections) l.insert(l.end(), s.begin(), s.end());
    l.insert(l.end(), lakes.begin(), lakes.end());
    l.insert(l.end(), {"1 7", "a", "n", "n", "n", "0.3 15.0", "1.0 365", start, end});
    for (int i = 0; i < 44; ++i) l.push_back("1.0");
    return join_lines(l);
  }
};

// Data lines of a subcatchment or soil file, one per number, after a header and its blank line.
inline std::string numbered_file(const std::vector<int>& numbers, const std::string& header) {
  std::string s = header + "\n" + "   no.  next   dist\n\n";
  for (int n : numbers) s += std::to_string(n) + " 0 100.0 10 10 1.0 6100000 400000\n";
  return s;
}

// A catchment in a temporary directory: <root>/work is the working directory of the run.
struct Catchment {
  std::string name = "creek";
  ParFile par;
  std::vector<int> sub_numbers = {1, 2, 3};
  std::vector<int> soil_numbers = {1, 2, 3};
  std::optional<std::string> sub_text;   // replaces the subcatchment file when set
  std::optional<int> phos_applications;  // writes "/phosdata\<name>.fer" when set
  std::optional<int> nitr_applications;
  bool with_soil = true;
  // Further files, by path below the root ("archive/flowdata/creek_q3.bin"), with their text.
  std::vector<std::pair<std::string, std::string>> files;

  fs::path dir(const fs::path& root) const { return root / "catchments" / name; }

  void write(const fs::path& root) const {
    fs::create_directories(root / "work");
    write_file(dir(root) / "brimot.par", par.text());
    write_file(dir(root) / par.subfile,
               sub_text ? *sub_text : numbered_file(sub_numbers, "Subcatchments of " + name));
    if (with_soil)
      write_file(root / "archive" / "soildata" / (name + ".scp"),
                 numbered_file(soil_numbers, "Soils of " + name));
    if (phos_applications)
      write_file(root / "archive" / "phosdata" / (name + ".fer"),
                 std::to_string(*phos_applications) + "\n15 3 2.0\n");
    if (nitr_applications)
      write_file(root / "archive" / "nitrdata" / (name + ".fer"),
                 std::to_string(*nitr_applications) + "\n15 3 2.0\n");
    for (const auto& [path, text] : files) write_file(root / path, text);
  }
};

using test_support::ScriptedInput;

}  // namespace brimot::testing
