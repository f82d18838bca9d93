/*
 * Compares the engine's reading of each document in a folder with the truth file beside it and
 * tallies the outcome per truth kind. RunFolder gathers the pairs first, then sends each document
 * through the engine, and Score counts what CompareWithTruth finds right or wrong into that kind's
 * KindFigures. CompareWithTruth decides which slots to look in, since the engine fills different
 * ones for a page, a fallback reading and plain code lines. Printing waits until every document is
 * tallied, apart from the optional per-document times.
 */
#include "tools/travel_benchmark/folder_documents.h"
#include "tools/travel_benchmark/page_slots.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/testing/fingerprint.h"
#include "common/text/gbk.h"
#include "recognition/travel/document/travel_doc_engine.h"

namespace mirrit::travelbench {
namespace {

namespace fs = std::filesystem;

// Processor time of the calling thread alone, so only differences between two calls on the same
// thread mean anything. 2 s and 500,000,000 ns come out as 2.5.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

struct KindFigures {
  int documents = 0;
  int exact = 0;
  int fields = 0;
  int exact_fields = 0;
  double seconds = 0;
  std::map<std::string, int> misses;              // "field: expected > read" -> times
  std::map<std::string, std::string> first_file;  // the first document of each miss
  std::vector<std::string> inexact;               // the documents with a miss
  std::vector<double> times;                      // per document
  korvan::testing::Fingerprint answers;           // what the engine answered
};

// Takes its own copy because sorting would disturb the caller's order. An even count averages the
// middle pair: 0.002 and 0.004 s give 3 ms.
double MedianMs(std::vector<double> times) {
  if (times.empty()) return 0;
  std::sort(times.begin(), times.end());
  const std::size_t n = times.size();
  return 1000.0 * (n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2);
}

// A negative slot is FallbackSlot's answer for a page slot with no counterpart. The placeholder
// then stands as the text read, so such a field shows up among the misses.
std::string Read(const travel::TravelDocSlots& slots, int slot) {
  return slot < 0 ? std::string("(no slot)") : korvan::text::GbkToUtf8Lossy(slots.slot[slot].text);
}

// Tallies one document; answers whether every field was exact.
bool Score(const std::string& file, const Truth& truth, int result, const travel::TravelDocSlots& slots,
           KindFigures& f) {
  bool all = true;
  for (const FieldCheck& c : CompareWithTruth(truth, result, slots)) {
    ++f.fields;
    f.exact_fields += c.right;
    if (c.right) continue;
    all = false;
    const std::string miss = c.field + ": " + c.want + " > " + c.got;
    // The count is still 0 only at the first occurrence, so the file kept is the earliest in the
    // order RunFolder scores them.
    if (f.misses[miss]++ == 0) f.first_file[miss] = file;
  }
  return all;
}

}  // namespace

std::optional<Truth> ReadTruth(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Truth t;
  for (std::string line; std::getline(in, line);) {
    // Splits at the first '=' only, so "line1=A=B" gives the value "A=B". Lines without '=' are
    // skipped, and a repeated key keeps its last value.
    const auto eq = line.find('=');
    if (eq != std::string::npos) t[line.substr(0, eq)] = line.substr(eq + 1);
  }
  // Only the kinds this mode compares; ID-card truths and others are passed over.
  static const char* const kKinds[] = {"td3", "strip", "td1", "permit", "chinese_passport_page"};
  const auto kind = t.find("kind");
  // Every truth handed out therefore has a "kind", which CompareWithTruth and RunFolder rely on
  // when they call at("kind").
  if (kind == t.end() || std::find(std::begin(kKinds), std::end(kKinds), kind->second) == std::end(kKinds))
    return std::nullopt;
  return t;
}

int EngineKind(const std::string& kind) {
  if (kind == "td3" || kind == "chinese_passport_page") return travel::kKindPassport;
  if (kind == "td1" || kind == "permit") return travel::kKindThreeLineCode;
  return travel::kKindCodeRegion;
}

std::vector<FieldCheck> CompareWithTruth(const Truth& truth, int result, const travel::TravelDocSlots& slots) {
  const std::string& kind = truth.at("kind");
  std::vector<FieldCheck> checks;
  // A nonzero result makes every field wrong, whatever the slots hold. Showing the result in place
  // of the text lets equal failures of the same expected field add up to one miss.
  const auto check = [&](const std::string& field, const std::string& want, const std::string& got) {
    const bool right = result == 0 && got == want;
    checks.push_back({field, want, result == 0 ? got : "(result " + std::to_string(result) + ")", right});
  };
  if (kind == "chinese_passport_page") {
    const std::string mark = slots.slot[12].text;
    // Slot 12 holding exactly "A" or "S" marks a reading that went to the code-line fallback.
    const bool fallback = mark == "A" || mark == "S";
    for (int s = 0; s <= 16; ++s) {
      const auto it = truth.find("slot" + std::to_string(s));
      // A slot the truth doesn't name is not counted as a field, neither right nor wrong.
      if (it == truth.end()) continue;
      std::string want = it->second;
      int slot = s;
      if (fallback) {
        // Page slot 13, for example, is looked up in slot 7, while the field name keeps the page's
        // number.
        slot = FallbackSlot(s);
        // The fallback column is compared with the Chinese word for the sex, so the truth's letter
        // is translated first.
        if (s == 4) want = want == "M" ? "男" : "女";
      }
      check("slot" + std::to_string(s) + (fallback ? " (fallback)" : ""), want, Read(slots, slot));
    }
    return checks;
  }
  // Counts up to the first gap: line1 and line3 without line2 count as one line.
  int lines = 0;
  while (truth.count("line" + std::to_string(lines + 1))) ++lines;
  // Code lines end at slot 15 in the code-line column, so three start at 13 and two at 14.
  const int first = lines == 3 ? 13 : 14;
  // A data page that is read as a page (not handed to the code-line
  // fallback) holds its code lines in slots 15 and 16.
  const std::string mark = slots.slot[12].text;
  const int start = kind == "td3" && mark != "A" && mark != "S" && !mark.empty() ? 15 : first;
  for (int l = 0; l < lines; ++l)
    check("line" + std::to_string(l + 1), truth.at("line" + std::to_string(l + 1)), Read(slots, start + l));
  return checks;
}

int RunFolder(const std::string& folder, int show, bool times) {
  std::vector<std::pair<std::string, Truth>> documents;
  std::error_code ec;
  // With the error code, a folder that can't be opened yields no entries and ends in the message
  // below instead of an exception.
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    if (e.path().extension() == ".truth") continue;
    const std::string path = e.path().string();
    if (auto truth = ReadTruth(path + ".truth")) documents.emplace_back(path, std::move(*truth));
  }
  if (documents.empty()) {
    std::fprintf(stderr, "no image with a .truth file beside it in %s\n", folder.c_str());
    return 1;
  }
  // Directory order is unspecified. Sorting by path keeps the answers' fingerprint and the first
  // file of each miss the same from run to run.
  std::sort(documents.begin(), documents.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::map<std::string, KindFigures> figures;
  for (const auto& [path, truth] : documents) {
    const std::string& kind = truth.at("kind");
    // The entry is created by the first document of its kind, so the report never divides by a
    // document count of zero.
    KindFigures& f = figures[kind];
    // Zeroed for each document, because the whole struct goes into the fingerprint and leftovers
    // of an earlier answer would change it.
    travel::TravelDocSlots slots{};
    const double start = ThreadSeconds();
    const int result = travel::RecogTravelDocFile(path.c_str(), EngineKind(kind), &slots, nullptr, nullptr);
    f.seconds += ThreadSeconds() - start;
    f.times.push_back(ThreadSeconds() - start);
    if (times) std::printf("  %8.2f ms %s\n", 1000.0 * f.times.back(), fs::path(path).filename().c_str());
    f.answers.Add(std::to_string(result)).Add(&slots, sizeof slots);
    ++f.documents;
    const bool exact = Score(fs::path(path).filename().string(), truth, result, slots, f);
    f.exact += exact;
    if (!exact) f.inexact.push_back(fs::path(path).filename().string());
  }
  for (const auto& [kind, f] : figures) {
    std::printf("%-22s %4d documents: %7.2f ms per document (median %.2f ms), %5.1f %% all exact, %5.1f %% of fields "
                "exact\n",
                kind.c_str(), f.documents, 1000.0 * f.seconds / f.documents, MedianMs(f.times),
                100.0 * f.exact / f.documents, f.fields ? 100.0 * f.exact_fields / f.fields : 0.0);
    f.answers.Print(kind + " answers");
    std::vector<std::pair<int, std::string>> misses;
    for (const auto& [miss, times] : f.misses) misses.emplace_back(times, miss);
    // Stable, so misses with equal counts stay in the alphabetical order the map gave them.
    std::stable_sort(misses.begin(), misses.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (int i = 0; i < show && i < static_cast<int>(misses.size()); ++i)
      std::printf("  %3dx %s (%s)\n", misses[static_cast<std::size_t>(i)].first,
                  misses[static_cast<std::size_t>(i)].second.c_str(),
                  f.first_file.at(misses[static_cast<std::size_t>(i)].second).c_str());
    if (show > 0) {
      std::printf("  not exact:");
      for (const std::string& file : f.inexact) std::printf(" %s", file.c_str());
      std::printf("\n");
    }
  }
  return 0;
}

}  // namespace mirrit::travelbench
