/*
 * Keeps a table of open files indexed by channel number and carries out formatted, list-directed,
 * line and record input and output on them, with two numbers reserved for the console. Opening
 * puts a text file or a record file into a table entry; text reads then go through source(), and
 * text output goes through emit(). The try_ methods hand a status back, while their plain
 * counterparts turn a failure into a message for Console::fail. Code after a failing call, such as
 * the dereference in text(), relies on that call not returning.
 */
#include "io/channels.h"

#include <algorithm>

#include "io/platform.h"

namespace brimot::io {

Channels::Channels(Console& console) : console_(console) {
  // Every program builds its channel table at start-up; a run may hold thousands of files.
  platform::raise_open_file_limit();
  // Pending output reaches the files before the program waits for typed input. The hook captures
  // `this`, so the object must stay at one address and the console must outlive it.
  console_.set_before_read([this] { flush_all(); });
}

// Removes the hook, which would otherwise call into a destroyed table at the next console read.
Channels::~Channels() { console_.set_before_read(nullptr); }

// Leaves the reason in open_error_ and the trimmed name in open_path_, from which open() builds
// its message. A console or out-of-range number is refused before the table is touched; any later
// failure leaves the channel closed, because its previous file has been closed by then.
IoStat Channels::try_open(int unit, std::string_view path, OpenStatus status, Access access,
                          int recl_words) {
  open_path_.assign(rtrim(path));
  open_error_.clear();
  if (unit == kConsoleIn || unit == kConsoleOut) {
    open_error_ = "the channel belongs to the console";
    return IoStat::Error;
  }
  if (unit < 0 || unit > kMaxChannel) {
    open_error_ = "invalid channel number";
    return IoStat::Error;
  }
  close(unit);

  const std::string native = platform::native_path(path);
  if (native.empty()) {
    open_error_ = "no file name";
    return IoStat::Error;
  }
  const bool present = platform::exists(native);
  if (status == OpenStatus::Old && !present) {
    open_error_ = "file does not exist";
    return IoStat::Error;
  }
  if (status == OpenStatus::New && present) {
    open_error_ = "file already exists";
    return IoStat::Error;
  }
  if (access == Access::Direct && recl_words < 1) {
    open_error_ = "invalid record length " + std::to_string(recl_words);
    return IoStat::Error;
  }
  // Old neither creates nor truncates, New and Replace do both, and any other status creates a
  // file that is absent but keeps the content of one that exists.
  const bool truncate = status == OpenStatus::Replace || status == OpenStatus::New;
  const bool create = status != OpenStatus::Old;

  // Built outside the table and moved in only after the file has opened, so a failed open never
  // leaves a half-filled entry.
  Entry e;
  e.access = access;
  if (access == Access::Sequential) {
    e.text = std::make_unique<TextFile>();
    if (!e.text->open(native, truncate, create)) {
      open_error_ = "cannot open the file (" + e.text->error() + ")";
      return IoStat::Error;
    }
  } else {
    e.rec = std::make_unique<RecordFile>();
    if (!e.rec->open(native, recl_words, truncate, create)) {
      open_error_ = "cannot open the file (" + e.rec->error() + ")";
      return IoStat::Error;
    }
  }
  e.path = open_path_;
  const auto index = static_cast<std::size_t>(unit);
  // Grows at least to double: with 72 entries, channel 201 gives 202, and channel 203 then gives
  // 404. Growing moves the entries, so an Entry pointer must not be kept across an open; the file
  // objects sit on the heap and stay where they are.
  if (index >= units_.size()) units_.resize(std::max(index + 1, units_.size() * 2));
  units_[index] = std::move(e);
  return IoStat::Ok;
}

void Channels::open(int unit, std::string_view path, OpenStatus status, Access access,
                    int recl_words) {
  // The message uses open_path_ because after a failure the channel has no entry to take a name
  // from.
  if (try_open(unit, path, status, access, recl_words) != IoStat::Ok) {
    fail_at(unit, open_path_, 0, open_error_);
  }
}

// Closing a channel that is not open does nothing. Without `remove`, a write error that has built
// up or that appears during the close is reported at the end.
void Channels::close(int unit, bool remove) {
  Entry* e = find(unit);
  if (e == nullptr) return;
  // The table is clean before anything is reported.
  Entry closing = std::move(*e);
  *e = Entry{};
  if (closing.text) {
    closing.text->close();
  } else {
    closing.rec->close();
  }
  if (remove) {
    // What could not be written no longer matters once the file is gone.
    if (platform::exists(closing.path) && !platform::remove_file(closing.path)) {
      fail_at(unit, closing.path, 0, "cannot delete the file");
    }
    return;
  }
  check_written(unit, closing);
}

void Channels::close_range(int first, int last) {
  const int top = static_cast<int>(units_.size()) - 1;
  // Clamped to the table, so a range wider than the channels in use is accepted; an empty table
  // has top = -1 and the loop does not run.
  for (int u = std::max(first, 0); u <= std::min(last, top); ++u) close(u);
}

void Channels::close_all() { close_range(0, static_cast<int>(units_.size()) - 1); }

void Channels::rewind(int unit) {
  Entry* e = find(unit);
  // A rewind of a closed channel or of a direct-access file is ignored.
  if (e == nullptr || !e->text) return;
  e->text->rewind();
  check_written(unit, *e);
}

void Channels::flush_all() {
  for (std::size_t u = 0; u < units_.size(); ++u) {
    Entry& e = units_[u];
    if (e.text) {
      e.text->flush();
    } else if (e.rec) {
      e.rec->flush();
    } else {
      continue;
    }
    // Checked file by file, so the message names the channel whose output could not be written.
    check_written(static_cast<int>(u), e);
  }
}

bool Channels::is_open(int unit) const {
  return unit == kConsoleIn || unit == kConsoleOut || find(unit) != nullptr;
}

// Empty for a channel without a file. The view points into the table entry, so it has to be used
// before the next open or close.
std::string_view Channels::name(int unit) const {
  const Entry* e = find(unit);
  return e ? std::string_view(e->path) : std::string_view();
}

TextFile& Channels::text(int unit) {
  Entry* e = find(unit);
  if (e == nullptr || !e->text) fail_not_text(unit);
  return *e->text;
}

RecordFile& Channels::record(int unit) {
  Entry* e = find(unit);
  if (e == nullptr) fail(unit, "channel is not open");
  if (!e->rec) fail(unit, "the file is not open for direct access");
  return *e->rec;
}

// The one way out for all text output. The file's state is checked after each write, so an error
// is reported at the first write that shows it.
void Channels::emit(int unit, std::string_view bytes) {
  if (unit == kConsoleOut) {
    console_.write(bytes);
    return;
  }
  Entry* e = find(unit);
  if (e == nullptr || !e->text) fail_not_text(unit);
  e->text->write(bytes);
  check_written(unit, *e);
}

void Channels::write(int unit, std::string_view fmt, std::initializer_list<Out> items) {
  write(unit, fmt, std::span<const Out>(items.begin(), items.size()));
}

void Channels::write(int unit, std::string_view fmt, std::span<const Out> items) {
  // The buffer is shared by all formatted and list output to save allocations. Formatting appends,
  // so without the clear the previous record would be written again.
  buf_.clear();
  format_to(buf_, fmt, items);
  emit(unit, buf_);
}

void Channels::write_list(int unit, std::initializer_list<Out> items) {
  buf_.clear();
  list_to(buf_, std::span<const Out>(items.begin(), items.size()));
  emit(unit, buf_);
}

void Channels::write_raw(int unit, std::string_view text) { emit(unit, text); }

// Null stands for a channel that cannot be read as text: closed, open for direct access, or the
// console's output. The try_ methods turn it into IoStat::Error without a message.
RecordSource* Channels::source(int unit) {
  if (unit == kConsoleIn) return &console_;
  Entry* e = find(unit);
  return (e && e->text) ? e->text.get() : nullptr;
}

IoStat Channels::try_read(int unit, std::string_view fmt, std::initializer_list<In> items) {
  RecordSource* s = source(unit);
  if (s == nullptr) return IoStat::Error;
  return read_formatted(*s, fmt, std::span<const In>(items.begin(), items.size()));
}

IoStat Channels::try_read_list(int unit, std::initializer_list<In> items) {
  return try_read_list(unit, std::span<const In>(items.begin(), items.size()));
}

IoStat Channels::try_read_list(int unit, std::span<const In> items) {
  RecordSource* s = source(unit);
  if (s == nullptr) return IoStat::Error;
  return io::read_list(*s, items);
}

IoStat Channels::try_read_line(int unit, std::string& line) {
  RecordSource* s = source(unit);
  if (s == nullptr) return IoStat::Error;
  std::string_view r;
  const IoStat st = s->next(r);
  // The view belongs to the source, so the text is copied out; on end of file or an error the
  // caller's line keeps its old content.
  if (st == IoStat::Ok) line.assign(r);
  return st;
}

IoStat Channels::try_read_rec(int unit, int32_t rec, std::initializer_list<In> items) {
  Entry* e = find(unit);
  if (e == nullptr || !e->rec) return IoStat::Error;
  return e->rec->read(rec, std::span<const In>(items.begin(), items.size()));
}

void Channels::read(int unit, std::string_view fmt, std::initializer_list<In> items) {
  const IoStat st = try_read(unit, fmt, items);
  if (st != IoStat::Ok) fail_text_read(unit, st);
}

void Channels::read_list(int unit, std::initializer_list<In> items) {
  const IoStat st = try_read_list(unit, items);
  if (st != IoStat::Ok) fail_text_read(unit, st);
}

void Channels::read_rec(int unit, int32_t rec, std::initializer_list<In> items) {
  // record() has already reported a closed or text channel, so fail_rec can count on a record file
  // being there.
  const IoStat st = record(unit).read(rec, std::span<const In>(items.begin(), items.size()));
  if (st != IoStat::Ok) fail_rec(unit, rec, st, false);
}

void Channels::write_rec(int unit, int32_t rec, std::initializer_list<Out> items) {
  write_rec(unit, rec, std::span<const Out>(items.begin(), items.size()));
}

void Channels::write_rec(int unit, int32_t rec, std::span<const Out> items) {
  const IoStat st = record(unit).write(rec, items);
  if (st != IoStat::Ok) fail_rec(unit, rec, st, true);
}

void Channels::fail(int unit, std::string_view what) { fail_at(unit, name(unit), 0, what); }

void Channels::fail_at(int unit, std::string_view path, int64_t line, std::string_view what) {
  std::string msg = "I/O error on channel " + std::to_string(unit);
  if (!path.empty()) {
    msg += ", file ";
    msg += path;
  }
  if (line > 0) msg += ", line " + std::to_string(line);
  msg += ": ";
  msg += what;
  console_.fail(msg);
}

void Channels::check_written(int unit, const Entry& e) {
  if (!e.good()) fail_at(unit, e.path, 0, "cannot write the file (" + e.error() + ")");
}

void Channels::fail_not_text(int unit) {
  // The console numbers are tested first because they have no table entry and would otherwise be
  // reported as not open.
  if (unit == kConsoleIn) fail(unit, "the channel reads the console");
  if (unit == kConsoleOut) fail(unit, "the channel writes the console");
  const Entry* e = find(unit);
  if (e == nullptr) fail(unit, "channel is not open");
  fail(unit, "the file is open for direct access, not as text");
}

void Channels::fail_text_read(int unit, IoStat st) {
  // The console never ends (Console ends the program itself): only a value can fail there.
  if (unit == kConsoleIn) fail(unit, "a value typed on the console cannot be read");
  Entry* e = find(unit);
  if (unit == kConsoleOut || e == nullptr || !e->text) fail_not_text(unit);
  if (st == IoStat::End) fail_at(unit, e->path, 0, "end of file");
  // An empty error text means the file was read but a value in it could not be converted; only
  // then is the bare message given.
  const std::string why = e->text->error();
  fail_at(
      unit, e->path, e->text->line_number(),
      why.empty() ? std::string("a value cannot be read") : "cannot read the file (" + why + ")");
}

void Channels::fail_rec(int unit, int32_t rec, IoStat st, bool writing) {
  const Entry* e = find(unit);
  const std::string r = "record " + std::to_string(rec);
  const RecordFile& f = *e->rec;
  // The order of the tests decides the message: a number below 1, then a read past the end, then
  // an error of the file itself. What remains is a mismatch between the values and the record
  // length. Reading record 0 thus gives "invalid record 0" whatever the status.
  if (rec < 1) fail(unit, "invalid " + r);
  if (!writing && st == IoStat::End) fail(unit, r + " lies beyond the end of the file");
  if (!f.good() || (!writing && !f.error().empty())) {
    fail(unit, "cannot " + std::string(writing ? "write " : "read ") + r + " (" + f.error() + ")");
  }
  fail(unit, "the values do not fit " + r + " of " + std::to_string(f.record_bytes()) + " bytes");
}

}  // namespace brimot::io
