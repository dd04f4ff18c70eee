#include "io/format.h"

namespace brimot::io {

IoStat TextSource::next(std::string_view& record) {
  if (done_) return IoStat::End;
  std::size_t e = text_.find('\n', pos_);
  if (e == std::string_view::npos) {
    record = text_.substr(pos_);
    done_ = true;
  } else {
    record = text_.substr(pos_, e - pos_);
    pos_ = e + 1;
    if (pos_ >= text_.size()) done_ = true;
  }
  if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
  return IoStat::Ok;
}

}  // namespace brimot::io
