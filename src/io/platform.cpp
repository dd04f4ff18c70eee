#include "io/platform.h"

#include <sys/resource.h>
#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "io/types.h"

namespace brimot::io::platform {

namespace fs = std::filesystem;

std::string native_path(std::string_view path) {
  std::string p(rtrim(path));
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  return p;
}

bool exists(std::string_view path) {
  const std::string p = native_path(path);
  if (p.empty()) return false;
  std::error_code ec;
  return fs::exists(p, ec);
}

bool is_directory(std::string_view path) {
  const std::string p = native_path(path);
  if (p.empty()) return false;
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool remove_file(std::string_view path) {
  const std::string p = native_path(path);
  if (p.empty()) return false;
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(p, ec))) return false;
  return fs::remove(p, ec);
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
  // Greedy matching with a single backtrack point: the last '*' seen.
  std::size_t p = 0, n = 0;
  std::size_t star = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

int remove_matching(std::string_view dir, std::string_view pattern) {
  pattern = rtrim(pattern);
  const std::size_t cut = pattern.find_last_of("\\/");
  fs::path base = native_path(dir);
  std::string_view name_pattern = pattern;
  if (cut != std::string_view::npos) {
    base /= native_path(pattern.substr(0, cut + 1));
    name_pattern = pattern.substr(cut + 1);
  }
  if (base.empty()) base = ".";
  if (name_pattern.empty()) return 0;

  std::error_code ec;
  std::vector<fs::path> doomed;
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (it->is_directory(type_ec)) continue;
    if (wildcard_match(name_pattern, it->path().filename().string())) doomed.push_back(it->path());
  }
  int removed = 0;
  for (const fs::path& p : doomed) {
    std::error_code rm_ec;
    if (fs::remove(p, rm_ec)) ++removed;
  }
  return removed;
}

bool rename_file(std::string_view from, std::string_view to) {
  const std::string a = native_path(from), b = native_path(to);
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  fs::rename(a, b, ec);
  return !ec;
}

bool change_dir(std::string_view dir) {
  const std::string p = native_path(dir);
  if (p.empty()) return false;
  std::error_code ec;
  fs::current_path(p, ec);
  return !ec;
}

std::string current_dir() {
  std::error_code ec;
  fs::path p = fs::current_path(ec);
  return ec ? std::string() : p.string();
}

bool run_shell(std::string_view command) {
  if (std::system(nullptr) == 0) return false;
  std::fflush(nullptr);  // what was written so far comes before the command's own output
  const std::string c(rtrim(command));
  return std::system(c.c_str()) != -1;
}

std::string system_name() {
  struct utsname u {};
  if (uname(&u) != 0) return std::string();
  return u.sysname;
}

namespace {

std::tm local_now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace

Date today() {
  const std::tm tm = local_now();
  return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::string timestamp24() {
  // English names whatever the locale, as the stamp is part of the files' text.
  static constexpr const char* kDay[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonth[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::tm tm = local_now();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s %s %02d %02d:%02d:%02d %4d", kDay[tm.tm_wday % 7],
                kMonth[tm.tm_mon % 12], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                tm.tm_year + 1900);
  return pad(buf, 24);
}

CpuTime cpu_time() {
  struct rusage u {};
  if (getrusage(RUSAGE_SELF, &u) != 0) return CpuTime{0.0, 0.0};
  return CpuTime{static_cast<double>(u.ru_utime.tv_sec) + 1e-6 * u.ru_utime.tv_usec,
                 static_cast<double>(u.ru_stime.tv_sec) + 1e-6 * u.ru_stime.tv_usec};
}

void raise_open_file_limit() {
  struct rlimit r {};
  if (getrlimit(RLIMIT_NOFILE, &r) != 0 || r.rlim_cur == r.rlim_max) return;
  const rlim_t hard = r.rlim_max;
  r.rlim_cur = hard;
  if (setrlimit(RLIMIT_NOFILE, &r) == 0 || hard != RLIM_INFINITY) return;
  // An unlimited hard limit is refused for open files; the largest finite one serves.
  for (rlim_t n : {rlim_t{1} << 20, rlim_t{65536}, rlim_t{8192}}) {
    r.rlim_cur = n;
    if (setrlimit(RLIMIT_NOFILE, &r) == 0) return;
  }
}

}  // namespace brimot::io::platform
