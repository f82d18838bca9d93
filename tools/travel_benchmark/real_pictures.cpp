/*
 * Reads index.json into a list of pictures with their known code lines, runs each usable picture's
 * strip and page through the engine, and prints how many come back exact. The parsing functions
 * share one JsonCursor that only moves forward, and a failure at any depth rejects the whole
 * index. Each pairing of reader and image type has its own ExportFigures, filled picture by
 * picture and printed at the end. Tesseract, when asked for, reads the same pictures after the
 * engine has finished.
 */
#include "tools/travel_benchmark/real_pictures.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/testing/fingerprint.h"
#include "common/testing/wilson_interval.h"
#include "recognition/travel/document/travel_doc_engine.h"
#include "tools/travel_benchmark/tesseract_text.h"
#include "tools/travel_benchmark/thread_timing.h"

namespace mirrit::travelbench {
namespace {

namespace fs = std::filesystem;

// Counted in bytes after escapes are resolved; a longer string or word makes the index unreadable.
constexpr std::size_t kLongestString = 1000;
constexpr std::size_t kMostLines = 8;

// A reader of the small JSON subset index.json is written in: objects,
// lists, strings without escapes other than \" and \\, true, false and
// numbers.
class JsonCursor {
 public:
  // Keeps a reference, not a copy, so the text must outlive the cursor.
  explicit JsonCursor(const std::string& text) : text_(text) {}

  void Skip() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }
  // On a mismatch only white space has been consumed, so a caller can go on to try another
  // character, as the lists do with ',' and then ']'.
  bool Take(char c) {
    Skip();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool Peek(char c) {
    Skip();
    return at_ < text_.size() && text_[at_] == c;
  }
  std::optional<std::string> String() {
    if (!Take('"')) return std::nullopt;
    std::string s;
    while (at_ < text_.size() && text_[at_] != '"') {
      // Drops the backslash and takes the next character as it stands, so an escaped quote doesn't
      // end the string.
      if (text_[at_] == '\\' && at_ + 1 < text_.size()) ++at_;
      s += text_[at_++];
      if (s.size() > kLongestString) return std::nullopt;
    }
    // The text ran out before the closing quote.
    if (at_ >= text_.size()) return std::nullopt;
    ++at_;
    return s;
  }
  // true, false or a number, as its text.
  std::optional<std::string> Word() {
    Skip();
    std::string s;
    // Stops at the first other character, so "true}" yields "true" and leaves the brace for
    // Picture. The cast is needed because isalnum is undefined for negative char values.
    while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.' ||
                                  text_[at_] == '-')) {
      s += text_[at_++];
      if (s.size() > kLongestString) return std::nullopt;
    }
    if (s.empty()) return std::nullopt;
    return s;
  }

 private:
  const std::string& text_;
  std::size_t at_ = 0;
};

// An empty list is valid. After a comma another string must follow, so a trailing comma is
// refused.
std::optional<std::vector<std::string>> StringList(JsonCursor& in) {
  if (!in.Take('[')) return std::nullopt;
  std::vector<std::string> list;
  if (in.Take(']')) return list;
  do {
    auto s = in.String();
    // The size is tested before the string is added, so the ninth one fails.
    if (!s || list.size() >= kMostLines) return std::nullopt;
    list.push_back(std::move(*s));
  } while (in.Take(','));
  if (!in.Take(']')) return std::nullopt;
  return list;
}

// Keys may come in any order, and unknown ones are read and dropped if their value is a string or
// a word. A nested object, or a list under a key other than "lines", fails in Word and with it the
// whole index.
std::optional<RealPicture> Picture(JsonCursor& in) {
  if (!in.Take('{')) return std::nullopt;
  RealPicture p;
  if (in.Take('}')) return p;
  do {
    const auto key = in.String();
    if (!key || !in.Take(':')) return std::nullopt;
    if (*key == "lines") {
      auto lines = StringList(in);
      if (!lines) return std::nullopt;
      p.lines = std::move(*lines);
    } else if (in.Peek('"')) {
      auto value = in.String();
      if (!value) return std::nullopt;
      if (*key == "page") p.page = *value;
      if (*key == "strip") p.strip = *value;
      if (*key == "kind") p.kind = *value;
    } else {
      const auto word = in.Word();
      if (!word) return std::nullopt;
      // Only the bare word true counts; a quoted "true" takes the string branch and leaves the
      // field at its default.
      if (*key == "certain") p.certain = *word == "true";
    }
  } while (in.Take(','));
  if (!in.Take('}')) return std::nullopt;
  return p;
}

// The code lines an answer holds: a page read as a data page holds its two
// in slots 15 and 16, a code-line reading in 14-15 (two) or 13-15 (three).
std::vector<std::string> AnsweredLines(const travel::TravelDocSlots& slots, std::size_t count) {
  const std::string mark = slots.slot[12].text;
  const bool page = !mark.empty() && mark != "A" && mark != "S";
  const int first = page ? 15 : count == 3 ? 13 : 14;
  std::vector<std::string> lines;
  // Slot 16 is the last one read. Three lines expected of a page answer start at 15 and give only
  // two, so the comparison with the truth fails on length.
  for (std::size_t i = 0; i < count && first + i < 17; ++i) lines.emplace_back(slots.slot[first + i].text);
  return lines;
}

struct ExportFigures {
  int pictures = 0;
  int exact = 0;
  std::vector<double> times;
  korvan::testing::Fingerprint answers;
};

void PrintFigures(const char* what, const ExportFigures& f) {
  // Leaves out a set that read nothing, which also keeps the share below from dividing by zero.
  if (f.pictures == 0) return;
  const korvan::testing::WilsonInterval w = korvan::testing::Wilson95(f.exact, f.pictures);
  std::printf("%-34s %d of %d pictures exact, %.1f %% (95 %% interval %.1f-%.1f %%), median %.2f ms\n", what, f.exact,
              f.pictures, 100.0 * f.exact / f.pictures, 100.0 * w.lower, 100.0 * w.upper, MedianMs(f.times));
}

// Reads one picture through the engine as `kind`; prints its line.
bool ReadByEngine(const fs::path& file, int kind, const RealPicture& p, ExportFigures& f) {
  travel::TravelDocSlots slots{};
  // The clock runs around the engine call alone; comparing and printing stay outside the measured
  // time.
  const double start = ThreadSeconds();
  const int result = travel::RecogTravelDocFile(file.c_str(), kind, &slots, nullptr, nullptr);
  f.times.push_back(ThreadSeconds() - start);
  f.answers.Add(std::to_string(result)).Add(&slots, sizeof slots);
  const std::vector<std::string> got = AnsweredLines(slots, p.lines.size());
  // Vector equality asks for the same number of lines in the same order, each matching character
  // for character.
  const bool exact = result == 0 && got == p.lines;
  ++f.pictures;
  f.exact += exact;
  if (exact) {
    std::printf("  %-44s exact\n", file.filename().c_str());
  } else if (result != 0) {
    std::printf("  %-44s result %d\n", file.filename().c_str(), result);
  } else {
    std::printf("  %-44s\n", file.filename().c_str());
    // Prints only the lines that differ, the expected text above the one read.
    for (std::size_t l = 0; l < p.lines.size(); ++l)
      if (l >= got.size() || got[l] != p.lines[l])
        std::printf("      %s\n    > %s\n", p.lines[l].c_str(), l < got.size() ? got[l].c_str() : "");
  }
  return exact;
}

// Tesseract's text holds every code line as a line of its own.
bool ReadByTesseract(const fs::path& file, const RealPicture& p, const fs::path& work, ExportFigures& f) {
  // Tesseract runs as a child process, whose processor time ThreadSeconds would not include.
  const double start = ChildSeconds();
  const std::vector<std::string> lines = TextLines(Tesseract(file.string(), (work / "real").string()));
  f.times.push_back(ChildSeconds() - start);
  bool exact = true;
  // Order and extra output lines don't matter here, so this test is looser than the engine's,
  // which compares the lines position by position.
  for (const std::string& want : p.lines) exact = exact && std::find(lines.begin(), lines.end(), want) != lines.end();
  ++f.pictures;
  f.exact += exact;
  return exact;
}

}  // namespace

// An empty list parses to no pictures, which is distinct from nullopt for malformed text. Parsing
// ends at the closing bracket; what follows it is not looked at.
std::optional<std::vector<RealPicture>> ParseRealPictureIndex(const std::string& json) {
  JsonCursor in(json);
  if (!in.Take('[')) return std::nullopt;
  std::vector<RealPicture> pictures;
  if (in.Take(']')) return pictures;
  do {
    auto p = Picture(in);
    if (!p) return std::nullopt;
    pictures.push_back(std::move(*p));
  } while (in.Take(','));
  if (!in.Take(']')) return std::nullopt;
  return pictures;
}

// The error code overload answers false for a path that can't be examined, where the other one
// would throw.
bool IsRealPictureFolder(const std::string& folder) {
  std::error_code ec;
  return fs::is_regular_file(fs::path(folder) / "index.json", ec);
}

int RunRealPictures(const std::string& folder, bool tesseract) {
  std::ifstream in(fs::path(folder) / "index.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const auto pictures = ParseRealPictureIndex(text.str());
  // The stream test catches a file that didn't open; an empty file fails in the parser instead.
  if (!in || !pictures) {
    std::fprintf(stderr, "cannot read %s/index.json\n", folder.c_str());
    return 1;
  }
  korvan::testing::Fingerprint inputs;
  ExportFigures strips, pages, tess_strips, tess_pages;
  // The process id keeps the work folders of runs going on at the same time apart.
  const fs::path work = fs::temp_directory_path() / ("travel_real_" + std::to_string(getpid()));
  if (tesseract) fs::create_directories(work);
  for (const char* what : {"strip", "page"}) {
    const bool strip = std::string(what) == "strip";
    std::printf("%s\n", strip ? "code-line strips (region export, kind 1)" : "pages (passport page export, kind 2)");
    for (const RealPicture& p : *pictures) {
      // Pictures without certain lines enter neither the counts nor the fingerprint. The Tesseract
      // pass applies the same condition, so both sets of figures cover the same pictures.
      if (!p.certain || p.lines.empty()) continue;
      const fs::path file = fs::path(folder) / (strip ? p.strip : p.page);
      std::ifstream bytes(file, std::ios::binary);
      std::stringstream image;
      image << bytes.rdbuf();
      // Hashes the file's bytes together with its expected lines, so a changed picture or a
      // corrected truth both show in the printed fingerprint.
      inputs.Add(image.str());
      for (const std::string& line : p.lines) inputs.Add(line);
      ReadByEngine(file, strip ? travel::kKindCodeRegion : travel::kKindPassport, p, strip ? strips : pages);
    }
  }
  // Tesseract in a pass of its own: run between the engine's pictures it
  // leaves the caches cold, and the engine's times would measure it.
  for (const RealPicture& p : *pictures) {
    if (!tesseract || !p.certain || p.lines.empty()) continue;
    ReadByTesseract(fs::path(folder) / p.strip, p, work, tess_strips);
    ReadByTesseract(fs::path(folder) / p.page, p, work, tess_pages);
  }
  if (tesseract) fs::remove_all(work);
  PrintFigures("strips, engine", strips);
  if (tesseract) PrintFigures("strips, tesseract eng", tess_strips);
  PrintFigures("pages, engine", pages);
  if (tesseract) PrintFigures("pages, tesseract eng", tess_pages);
  if (!tesseract) std::printf("tesseract not run\n");
  inputs.Print("real pictures");
  strips.answers.Print("real strips answers");
  pages.answers.Print("real pages answers");
  // Inexact readings are figures, not errors: only an unreadable index answers 1.
  return 0;
}

}  // namespace mirrit::travelbench
