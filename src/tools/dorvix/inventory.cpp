// The read-back of a written series file: the console report and the line of "dorvix.out".
#include "io/format.h"
#include "model/calendar.h"
#include "tools/dorvix/dorvix.h"

namespace brimot::dorvix {

// Works only on the series passed in and reads no file. The header is copied whole, so the caller
// takes site position and dates from the inventory.
std::optional<Inventory> take_inventory(const io::Series& s) {
  if (s.h.first == s.h.last) return std::nullopt;
  Inventory inv;
  inv.h = s.h;
  // Widened before the subtraction, because the difference of two 32-bit day numbers can overflow.
  // Days 100 to 109 give 10, both ends counted.
  const int64_t days = static_cast<int64_t>(s.h.last) - s.h.first + 1;
  inv.days = static_cast<int32_t>(days);
  // Bounds every index below by the values really held. With no values, or a last day before the
  // first, nothing is read and first_value and last_value stay 0.
  const int64_t held = std::min<int64_t>(days, static_cast<int64_t>(s.values.size()));
  if (held > 0) {
    inv.first_value = s.values.front();
    inv.last_value = s.values[static_cast<std::size_t>(held - 1)];
  }
  // Starts at 1 because values[0] is record 5. For ten days with negative values at indexes 0, 3
  // and 4, missing is 2 and present is 8.
  for (int64_t i = 1; i < held; ++i) {
    if (s.values[static_cast<std::size_t>(i)] < 0.0f) ++inv.missing;
  }
  inv.present = inv.days - inv.missing;
  return inv;
}

// The items must stand in the order of the edit descriptors, so a change to a format needs the
// same change in its list. The site takes columns 17 to 22 in all four forms.
std::string inventory_line(std::string_view flux, const Chars<6>& site, int32_t hour,
                           const Chars<5>& fraction, const Inventory& inv) {
  int32_t d1 = 0, m1 = 0, y1 = 0, d2 = 0, m2 = 0, y2 = 0;
  JUL2DATE(inv.h.first, d1, m1, y1);
  JUL2DATE(inv.h.last, d2, m2, y2);
  if (flux == "rain") {
    return io::format(
        "(16X,A6,20X,I7,I9,'  daily-',I2.2,':00  ',2(I2.2,'.'),I4,'-',2(I2.2,'.'),I4,I6,2X)",
        {site, inv.h.north, inv.h.east, hour, d1, m1, y1, d2, m2, y2, inv.missing});
  }
  if (flux == "flow") {
    return io::format(
        "(16X,A6,20X,I7,I9,'  daily-',I2.2,':00  TCM  ',2(I2.2,'.'),I4,'-',2(I2.2,'.'),I4,I6,"
        "2X)",
        {site, inv.h.north, inv.h.east, hour, d1, m1, y1, d2, m2, y2, inv.missing});
  }
  if (flux == "salt") {
    return io::format(
        "(16X,A6,20X,I7,I9,'  daily-',I2.2,':00  t(TSS)  ',2(I2.2,'.'),I4,'-',2(I2.2,'.'),I4,"
        "I7,2X)",
        {site, inv.h.north, inv.h.east, hour, d1, m1, y1, d2, m2, y2, inv.missing});
  }
  // Takes every flux word not matched above. Only this form uses the fraction, right-justified in
  // seven columns after the "t", and only this one ends with the count of present days.
  return io::format(
      "(16X,A6,20X,I7,I9,'  daily-',I2.2,':00  t',A7,2X,2(I2.2,'.'),I4,'-',2(I2.2,'.'),I4,I6,"
      "I7)",
      {site, inv.h.north, inv.h.east, hour, fraction, d1, m1, y1, d2, m2, y2, inv.missing,
       inv.present});
}

void report_series(io::Channels& ch, std::string_view binfile, std::string_view flux,
                   const Chars<6>& site, int32_t hour, const Chars<5>& fraction) {
  io::Series s;
  std::string why;
  // The file was written completely a moment ago; failing to read it back is fatal.
  if (io::read_series(binfile, s, &why) != io::IoStat::Ok) ch.console().fail(why);
  const std::optional<Inventory> inv = take_inventory(s);
  // Returning here means that such a series gets a console message but no line in "dorvix.out".
  if (!inv) {
    ch.write_list(io::kConsoleOut,
                  {"The file ", rtrim(binfile), " contains no data because of the quality"});
    return;
  }
  int32_t d1 = 0, m1 = 0, y1 = 0, d2 = 0, m2 = 0, y2 = 0;
  JUL2DATE(inv->h.first, d1, m1, y1);
  JUL2DATE(inv->h.last, d2, m2, y2);
  ch.write(io::kConsoleOut, "(/,'Completed writing... ',A,': ',I6,' records.')",
           {rtrim(binfile), inv->days});
  ch.write_list(io::kConsoleOut, {"  Located at", inv->h.north, inv->h.east});
  ch.write(io::kConsoleOut, "('  Starts  ',I2.2,'-',I2.2,'-',I4,';  First record: ',F11.5)",
           {d1, m1, y1, inv->first_value});
  ch.write(io::kConsoleOut, "('  Ends    ',I2.2,'-',I2.2,'-',I4,';  Last record:  ',F11.5)",
           {d2, m2, y2, inv->last_value});
  ch.write_list(io::kConsoleOut, {"Number of missing data points: ", inv->missing});
  ch.write_raw(kOutUnit, inventory_line(flux, site, hour, fraction, *inv));
}

}  // namespace brimot::dorvix
