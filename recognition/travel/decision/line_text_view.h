// A read view of a decided line for the line-level rules: characters and
// boxes by position, where a position outside 0..length-1 reads as
// character 0 with an all-zero box, and writes go to positions inside only.
// Searches of the text see the decided characters only (a restart or a
// compaction can leave older bytes after them in the buffer).
#pragma once

#include <cstring>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

class LineTextView {
 public:
  explicit LineTextView(LineResult& result) : r_(result) {
    n_ = r_.count < 0 ? 0 : (r_.count > kLineTextRoom - 1 ? kLineTextRoom - 1 : r_.count);
  }

  int length() const { return n_; }
  bool Inside(int i) const { return i >= 0 && i < n_; }
  int ch(int i) const { return Inside(i) ? static_cast<unsigned char>(r_.text[i]) : 0; }
  void set(int i, int c) {
    if (Inside(i)) r_.text[i] = static_cast<char>(c);
  }
  const CharBox& box(int i) const { return Inside(i) ? r_.box[i] : kNoBox; }
  int top(int i) const { return box(i).top; }
  int bottom(int i) const { return box(i).bottom; }
  int left(int i) const { return box(i).left; }
  int right(int i) const { return box(i).right; }
  // One less than the box's height and width.
  int h(int i) const { return box(i).bottom - box(i).top; }
  int w(int i) const { return box(i).right - box(i).left; }
  // Box height (bottom - top + 1).
  int hgt(int i) const { return Inside(i) ? box(i).bottom - box(i).top + 1 : 0; }

  // The decided characters, zero-terminated (for the text searches).
  const char* text() {
    std::memcpy(copy_, r_.text, n_);
    copy_[n_] = '\0';
    return copy_;
  }
  // The decided characters from position i on.
  const char* text_from(int i) { return text() + (i < 0 ? 0 : (i > n_ ? n_ : i)); }

  LineResult& result() { return r_; }

 private:
  static constexpr CharBox kNoBox = {};
  LineResult& r_;
  int n_ = 0;
  char copy_[kLineTextRoom] = {};
};

}  // namespace mirrit::travel
