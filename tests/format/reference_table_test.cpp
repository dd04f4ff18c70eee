// Output descriptors against the table that gfortran wrote for the same formats and values
// (output_cases.txt -> make_reference.py -> output_expected.txt).
#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "io/format.h"

namespace {

using brimot::L4;
using brimot::io::Out;

const std::string kDir = std::string(BRIMOT_SOURCE_DIR) + "/tests/format/";

// One line of output_cases.txt, cut at its bars and with the item texts already unquoted. The line
// number is only for failure messages.
struct Case {
  std::string name;
  std::string fmt;
  std::vector<std::pair<char, std::string>> items;  // kind letter, value text
  int line = 0;
};

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Items are a kind letter, a colon and a value, parted by blanks. For example, i:42 a:'it''s'
// gives (i, 42) and (a, it's).
std::vector<std::pair<char, std::string>> split_items(const std::string& t) {
  std::vector<std::pair<char, std::string>> items;
  std::size_t i = 0;
  while (i < t.size()) {
    if (t[i] == ' ') {
      ++i;
      continue;
    }
    const char kind = t[i];
    i += 2;  // "k:"
    std::string v;
    if (kind == 'a') {
      // Quoted text may hold blanks, so it ends at the first quote that is not doubled, and a
      // doubled quote stands for one.
      for (std::size_t j = i + 1;; ++j) {
        if (t[j] == '\'') {
          if (j + 1 < t.size() && t[j + 1] == '\'') {
            v += '\'';
            ++j;
            continue;
          }
          i = j + 1;
          break;
        }
        v += t[j];
      }
    } else {
      // The last item has no blank after it; find then returns npos, which min turns into the end
      // of the text.
      const std::size_t j = std::min(t.find(' ', i), t.size());
      v = t.substr(i, j - i);
      i = j;
    }
    items.emplace_back(kind, v);
  }
  return items;
}

std::vector<Case> read_cases() {
  std::ifstream f(kDir + "output_cases.txt");
  std::vector<Case> cases;
  std::string line;
  int n = 0;
  while (std::getline(f, line)) {
    // Counted before comments and blank lines are skipped, so it matches the line number in the
    // file.
    ++n;
    if (trim(line).empty() || trim(line)[0] == '#') continue;
    // The format lies between the first and the last bar, so it may contain bars itself, as in
    // (a,'|',a). A name or an item text may not.
    const auto a = line.find('|');
    const auto b = line.rfind('|');
    Case c;
    c.name = trim(line.substr(0, a));
    c.fmt = trim(line.substr(a + 1, b - a - 1));
    c.items = split_items(trim(line.substr(b + 1)));
    c.line = n;
    cases.push_back(c);
  }
  return cases;
}

std::map<std::string, std::string> read_table(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::map<std::string, std::string> table;
  std::string line;
  while (std::getline(f, line)) {
    const auto sp = line.find(' ');
    std::string v;
    // The value starts right after the first blank and is not trimmed, because leading blanks are
    // part of the field being compared.
    for (std::size_t i = sp + 1; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        ++i;
        // Backslash and n make a line end; a backslash before another character yields that
        // character, so a doubled one gives a single backslash.
        v += line[i] == 'n' ? '\n' : line[i];
      } else {
        v += line[i];
      }
    }
    table[line.substr(0, sp)] = v;
  }
  return table;
}

// Parses straight into T: reading a float by way of double could round twice and change the last
// bit.
template <class T>
T real_value(const std::string& s) {
  if (s == "nan") return std::numeric_limits<T>::quiet_NaN();
  if (s == "inf") return std::numeric_limits<T>::infinity();
  if (s == "-inf") return -std::numeric_limits<T>::infinity();
  T v{};
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);  // correctly rounded
  EXPECT_EQ(r.ec, std::errc{}) << s;
  return v;
}

// What the engine writes for a case.
std::string engine_output(const Case& c) {
  // The items are built from views of these strings. A deque leaves its elements in place as it
  // grows, whereas a growing vector would move them and leave the views dangling.
  std::deque<std::string> texts;
  std::vector<Out> items;
  for (const auto& [k, v] : c.items) {
    switch (k) {
      case 'i':
        // Read as 64 bits and then narrowed, so 2147483648 becomes -2147483648 instead of
        // throwing.
        items.emplace_back(static_cast<int32_t>(std::stoll(v)));
        break;
      case 'r':
        items.emplace_back(real_value<float>(v));
        break;
      case 'd':
        items.emplace_back(real_value<double>(v));
        break;
      case 'l':
        items.emplace_back(L4(v == "T"));
        break;
      default:
        items.emplace_back(std::string_view(texts.emplace_back(v)));
        break;
    }
  }
  std::string out;
  brimot::io::format_to(out, c.fmt, items);
  return out;
}

TEST(ReferenceTable, EveryCaseWritesWhatGfortranWrote) {
  const auto cases = read_cases();
  const auto table = read_table(kDir + "output_expected.txt");
  // A file that does not open reads as no cases, and the loop below would then pass without
  // checking anything.
  ASSERT_GT(cases.size(), 100u);
  // A name used twice also fails here, since the map keeps one entry for it while the cases keep
  // both.
  ASSERT_EQ(table.size(), cases.size()) << "output_expected.txt is out of date";
  for (const Case& c : cases) {
    const auto it = table.find(c.name);
    ASSERT_NE(it, table.end()) << c.name;
    EXPECT_EQ(engine_output(c), it->second)
        << "case " << c.name << " (output_cases.txt:" << c.line << ") format " << c.fmt;
  }
}

// The checked-in table is what gfortran writes today (needs gfortran and python3).
TEST(ReferenceTable, TableMatchesGfortranWhenPresent) {
  if (std::system("gfortran --version >/dev/null 2>&1") != 0 ||
      std::system("python3 --version >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "gfortran or python3 not available";
  }
  // The process id keeps test runs going on at the same time out of each other's directory.
  const auto tmp =
      std::filesystem::temp_directory_path() / ("brimot_format_ref_" + std::to_string(::getpid()));
  std::filesystem::create_directories(tmp);
  const std::string out = (tmp / "table.txt").string();
  const std::string cmd = "python3 '" + kDir + "make_reference.py' --out '" + out + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  // Compares the decoded maps, so the order of lines in the two files does not matter.
  EXPECT_EQ(read_table(out), read_table(kDir + "output_expected.txt"));
  std::filesystem::remove_all(tmp);
}

}  // namespace
