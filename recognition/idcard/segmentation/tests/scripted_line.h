// Small label images of a text line and a scripted classifier that answers
// by the left column of the box, for tests of the segmentation decisions.
#pragma once

#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "recognition/idcard/segmentation/box_classifier.h"
#include "recognition/idcard/segmentation/segmentation_context.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard::testing {

// A candidate list: classes and scores, best first; the rest is -1 / 500.
struct Script {
  std::vector<int> classes;
  std::vector<int> scores;
};

class ScriptedClassifier final : public BoxClassifier {
 public:
  // X and Y (capitals A-H, K-N, P-Z after the digits).
  static constexpr int kScriptX = shared::kFirstLetterClass + 20;
  static constexpr int kScriptY = shared::kFirstLetterClass + 21;

  // The answer for boxes whose left column is `left` (any kind); with
  // `right`, only for boxes ending there.
  void Answer(int left, Script s) { by_box_[{left, -1, -1}] = std::move(s); }
  void Answer(int left, int right, Script s) { by_box_[{left, right, -1}] = std::move(s); }
  // Only for boxes with these left and right columns and bottom row.
  void Answer(int left, int right, int bottom, Script s) { by_box_[{left, right, bottom}] = std::move(s); }
  void Classify(const GlyphQuery& q, shared::Glyph&, shared::GlyphVector&, CandidateBlock& out,
                const ClassifierContext&) const override {
    out.classes.fill(-1);
    out.scores.fill(kUnclassifiedScore);
    ++calls;
    auto it = by_box_.find({q.box.left, q.box.right, q.box.bottom});
    if (it == by_box_.end()) it = by_box_.find({q.box.left, q.box.right, -1});
    if (it == by_box_.end()) it = by_box_.find({q.box.left, -1, -1});
    if (it == by_box_.end()) {
      out.classes[0] = 0;  // an unexpected box reads as a poor hanzi
      out.scores[0] = 400;
      return;
    }
    // The model ranks X and Y only for a number's last character (mode 1).
    std::size_t k = 0;
    for (std::size_t i = 0; i < it->second.classes.size() && k < 10; ++i) {
      const int cls = it->second.classes[i];
      if (q.mode != 1 && (cls == kScriptX || cls == kScriptY)) continue;
      out.classes[k] = cls;
      out.scores[k] = i < it->second.scores.size() ? it->second.scores[i] : 400;
      ++k;
    }
  }
  mutable int calls = 0;

 private:
  std::map<std::tuple<int, int, int>, Script> by_box_;
};

// A label image (1-pixel border) whose boxes are drawn as segment labels.
struct LabelLine {
  LabelLine(int w, int h) : width(w), height(h), px(static_cast<std::size_t>(w) * h, 0) {}
  // Inks the box (bounds included) with label segment + 1.
  void Box(int segment, int l, int t, int r, int b) {
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) px[static_cast<std::size_t>(y) * width + x] = static_cast<int16_t>(segment + 1);
  }
  // Attaches the image and the classifier to the context's line state.
  void Attach(SegmentationContext& ctx, const ScriptedClassifier& c) const {
    ctx.line.labels = px.data();
    ctx.line.label_width = width;
    ctx.line.label_height = height;
    ctx.line.classifier = &c;
  }
  // Inks only the box's border: a glyph drawn as a frame.
  void Frame(int segment, int l, int t, int r, int b) {
    Box(segment, l, t, r, b);
    for (int y = t + 1; y < b; ++y)
      for (int x = l + 1; x < r; ++x) px[static_cast<std::size_t>(y) * width + x] = 0;
  }
  // Enters segment `segment` in the segment table (its ink drawn apart).
  static void Enter(SegmentationContext& ctx, int segment, int l, int t, int r, int b) {
    const auto i = static_cast<std::size_t>(segment);
    ctx.segments.left[i] = static_cast<int16_t>(l);
    ctx.segments.top[i] = static_cast<int16_t>(t);
    ctx.segments.right[i] = static_cast<int16_t>(r);
    ctx.segments.bottom[i] = static_cast<int16_t>(b);
  }
  // Draws segment `segment` and enters it in the segment table.
  void Segment(SegmentationContext& ctx, int segment, int l, int t, int r, int b) {
    Box(segment, l, t, r, b);
    Enter(ctx, segment, l, t, r, b);
  }
  // The same, drawn as a frame.
  void FramedSegment(SegmentationContext& ctx, int segment, int l, int t, int r, int b) {
    Frame(segment, l, t, r, b);
    Enter(ctx, segment, l, t, r, b);
  }
  SegmentBox Whole() const { return {0, 0, static_cast<int16_t>(width - 1), static_cast<int16_t>(height - 1)}; }
  int width, height;
  std::vector<int16_t> px;
};

// Appends a record over columns l..r and rows t..b read as `cls` alone.
inline void AddRecord(CharRecordList& list, int l, int t, int r, int b, int cls, int score) {
  CharRecord& c = list.records[static_cast<std::size_t>(list.count++)];
  c = CharRecord{};
  c.left = static_cast<uint16_t>(l);
  c.top = static_cast<uint16_t>(t);
  c.width = static_cast<uint16_t>(r - l + 1);
  c.height = static_cast<uint16_t>(b - t + 1);
  c.classes.fill(-1);
  c.scores.fill(kUnclassifiedScore);
  c.classes[0] = static_cast<int16_t>(cls);
  c.scores[0] = static_cast<int16_t>(score);
}

// The records from `first` on: best class and left column.
inline std::vector<std::pair<int, int>> ClassesAndLefts(const CharRecordList& list, int first) {
  std::vector<std::pair<int, int>> out;
  for (int i = first; i < list.count; ++i) {
    const CharRecord& r = list.records[static_cast<std::size_t>(i)];
    out.emplace_back(r.classes[0], r.left);
  }
  return out;
}

}  // namespace mirrit::idcard::testing
