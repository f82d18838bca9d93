// Code-line documents read end to end as a host reads them: libmirrit.so
// loaded by path with a data folder generated for this run and the fake
// FS533 scanner, rendered documents (strips, data pages, TD1 cards, permit
// code sides, the ICAO specimens) at variations the model never saw, the
// exports' result records compared with each document's truth.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/testing/accuracy_floor.h"
#include "common/testing/fingerprint.h"
#include "common/testing/scoped_env.h"
#include "common/testing/temp_dir.h"
#include "common/text/gbk.h"
#include "recognition/shared/result_record_layout.h"
#include "recognition/scanner/fake_driver/fake_scanner_harness.h"
#include "recognition/scanner/page_transfer.h"
#include "recognition/travel/document/tests/travel_host_fixture.h"
#include "recognition/travel/document/travel_doc_engine.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "tools/model_generator/testing/small_travel_model.h"
#include "tools/travel_renderer/travel_renderer.h"

namespace mirrit::travel {
using shared::kFieldBirthDate;
using shared::kFieldDocument;
using shared::kFieldExpiryDate;
using shared::kFieldExtra1;
using shared::kFieldExtra2;
using shared::kFieldName;
using shared::kFieldNumber;
using shared::kFieldSex;
using shared::kResultRecordSize;
using shared::ResultField;

namespace {

using travelrender::DocKind;
using travelrender::RenderedDocument;
using travelrender::TravelDocument;
using travelrender::Variant;

using Plain = int32_t (*)();
using RecogFile = int32_t (*)(const char*, char*, int32_t, uint32_t, const char*);
using RecogRegion = int32_t (*)(const char*, char*, int32_t, uint32_t);

constexpr uint32_t kAllFields = 0x3F;

// Stops at the field's width, so a field filled to its last byte without a terminator gives just
// its own text and does not run on into the next one.
std::string Field(const char* record, ResultField field) {
  return std::string(record + field.offset, strnlen(record + field.offset, field.width));
}

// What a host gets back for one document, and what it should be.
struct Reading {
  std::string what;
  bool specimen = false;
  // Empty means the document was read exactly; the test counts its share from this alone.
  std::vector<std::string> wrong;  // fields or lines that differ
};

// How a document reaches the library.
enum class Route { kRegionFile, kPassportFile, kRegionScan, kPassportScan };

// Read renders one document, hands it to the library by the chosen route and passes the record to
// Compare. Mismatches are collected in the Reading instead of failing at once, so the test can
// judge a share over the whole set. The two fingerprints gather inputs and answers along the way.
class TravelEndToEndTest : public mirrit::testing::TravelHostTest {
 protected:
  void SetUp() override {
    std::string error;
    data_ = mirrit::testing::SmallTravelModelFolder(&error);
    ASSERT_FALSE(data_.empty()) << error;
    LoadHost(data_);
  }

  // Draws the document from the seed and runs it through one export. A page that cannot be saved
  // or an answer other than 0 ends the reading early with a single entry in `wrong`, as there are
  // then no fields worth comparing.
  Reading Read(const TravelDocument& doc, Variant variant, std::uint64_t seed, Route route) {
    Reading r;
    r.specimen = doc.specimen;
    const RenderedDocument scan = travelrender::RenderDocument(*drawer_, doc, variant, seed);
    // Added before the library runs, so a change in the rendering shows in this fingerprint and a
    // change in reading alone shows only in the results.
    rendered_.Add(scan.image.pixels.data(), scan.image.pixels.size());
    for (const std::string& line : doc.lines) rendered_.Add(line);
    r.what = std::string(travelrender::DocKindName(doc.kind)) + " " + travelrender::VariantName(variant) + " " +
             doc.lines[0];
    const bool scanned = route == Route::kRegionScan || route == Route::kPassportScan;
    // The seed keeps the files of different documents apart. On a scan route nothing is saved
    // here: the page goes to the fake scanner and the path is only handed to the export.
    const std::string path =
        files_.File("doc" + std::to_string(seed) + "." + (scanned ? "bmp" : travelrender::VariantExtension(variant)));
    const std::string box = files_.File("photo" + std::to_string(seed) + ".bmp");
    if (scanned) {
      ServePage(scan.image);
    } else if (travelrender::SaveRenderedDocument(scan, path) != 0) {
      r.wrong.push_back("not saved");
      return r;
    }
    char record[kResultRecordSize];
    // Fills the record with a visible letter, so a byte the library leaves unwritten shows up as a
    // wrong field, and the fingerprint of the whole record does not depend on what was on the
    // stack.
    std::memset(record, 'x', sizeof record);
    int result = -1;
    // The region exports take no box path; the two passport exports do, which is why the photo
    // crop is checked for those routes only.
    switch (route) {
      case Route::kRegionFile:
        result = Get<RecogRegion>("RecogPassPortOnlyALL_Region")(path.c_str(), record, 0, kAllFields);
        break;
      case Route::kPassportFile:
        result = Get<RecogFile>("RecogPassPortOnlyALL")(path.c_str(), record, 0, kAllFields, box.c_str());
        break;
      case Route::kRegionScan:
        result = Get<RecogRegion>("RecogPassPortALL_Region")(path.c_str(), record, 0, kAllFields);
        break;
      case Route::kPassportScan:
        result = Get<RecogFile>("RecogPassPortALL")(path.c_str(), record, 0, kAllFields, box.c_str());
        break;
    }
    // Added before the answer is tested, so refused documents count in the fingerprint too.
    results_.Add(std::to_string(result)).Add(record, sizeof record);
    if (result != 0) {
      r.wrong.push_back("answer " + std::to_string(result));
      return r;
    }
    Compare(doc, record, path, &r);
    if (route == Route::kPassportFile || route == Route::kPassportScan) {
      // A page read from its code lines still leaves the photo crop.
      if (!std::filesystem::exists(box) || std::filesystem::file_size(box) == 0) r.wrong.push_back("no photo crop");
    }
    return r;
  }

  void Compare(const TravelDocument& doc, const char* record, const std::string& path, Reading* r) {
    auto expect = [&](const char* name, const std::string& got, const std::string& want) {
      if (got != want) r->wrong.push_back(std::string(name) + " '" + got + "' not '" + want + "'");
    };
    const bool three = doc.lines.size() == 3;
    expect("line 2", Field(record, kFieldExtra1), doc.lines[three ? 1 : 0]);
    expect("line 3", Field(record, kFieldExtra2), doc.lines[three ? 2 : 1]);
    if (three) {
      // The first of three lines is not compared from the record, so the same file is read again
      // by this process's own engine, which leaves that line in slot 13. This needs the file at
      // `path` to exist.
      TravelDocSlots slots{};
      if (RecogTravelDocFile(path.c_str(), kKindCodeRegion, &slots, nullptr, nullptr) != 0)
        r->wrong.push_back("line 1 not read");
      expect("line 1", slots.slot[13].text, doc.lines[0]);
    }
    // The record joins surname and given names; a surname of several words
    // keeps them, a space between each.
    expect("name", Field(record, kFieldName), doc.surname + doc.given_names);
    // A document whose sex is not 'M' is expected to read as female. The record's text is GBK, so
    // the expected character is converted before the comparison.
    const bool male = doc.sex == 'M';
    expect("sex", Field(record, kFieldSex), korvan::text::Gbk(male ? "男" : "女"));
    expect("birth", Field(record, kFieldBirthDate), doc.birth.Iso());
    expect("expiry", Field(record, kFieldExpiryDate), doc.expiry.Iso());
    switch (doc.kind) {
      case DocKind::kTd3Page:
      case DocKind::kTd3Strip:
        expect("number", Field(record, kFieldNumber), doc.number);
        expect("nationality", Field(record, kFieldDocument), doc.nationality);
        break;
      case DocKind::kPermitCode:
        // The region letter, the number's digits and a filler.
        expect("number", Field(record, kFieldNumber), doc.lines[1].substr(15, 10));
        // Expected as a constant, whatever nationality the document carries; the test asks for
        // permits with CHN only.
        expect("nationality", Field(record, kFieldDocument), "CHN");
        break;
      case DocKind::kTd1Card: break;  // a card's number is not decoded (permit layout)
    }
  }

  // A document of the kind whose nationality is (or is not) CHN.
  static TravelDocument DocumentOf(DocKind kind, bool chinese, std::uint64_t* seed) {
    // Moves the caller's seed itself, so it ends on the seed the document came from and the
    // caller's next step goes past it; no seed serves twice. There is no upper bound: the kind
    // must be able to draw the wanted nationality, or the loop does not end.
    for (;; ++*seed) {
      TravelDocument d = travelrender::RandomDocument(kind, *seed);
      if ((d.nationality == "CHN") == chinese) return d;
    }
  }

  std::string data_;
  korvan::testing::TempDir files_{"travel-e2e-docs"};
  korvan::testing::Fingerprint rendered_, results_;
};

TEST_F(TravelEndToEndTest, CodeLinesAndFieldsOfRenderedDocumentsThroughTheExports) {
  const std::vector<Variant>& variants = travelrender::AllVariants();
  std::vector<Reading> readings;
  std::uint64_t seed = 70000;
  auto add = [&](DocKind kind, bool chinese, Route route, int count, bool grey_only) {
    for (int i = 0; i < count; ++i, ++seed) {
      // Picked before DocumentOf may move the seed on, so the variant follows from the seed at the
      // start of the step, while the rendering uses the one it ends on. Changing this order
      // changes the measured set.
      Variant variant = variants[(seed + i) % variants.size()];
      // ServePage copies one byte per pixel, so a 24-bit variant cannot be served to the scanner
      // and gives way to the straight one.
      if (grey_only && travelrender::VariantDepth(variant) == 24) variant = Variant::kStraight;
      const TravelDocument doc = DocumentOf(kind, chinese, &seed);
      readings.push_back(Read(doc, variant, seed, route));
    }
  };
  // The counts of the nine calls add up to 98 documents, and the three specimens after them make
  // 101, the total the accuracy floor is stated for. A changed count, order or starting seed gives
  // other documents, and the floor has to be measured again.
  add(DocKind::kTd3Strip, true, Route::kRegionFile, 12, false);
  add(DocKind::kTd3Strip, false, Route::kRegionFile, 12, false);
  add(DocKind::kTd3Page, true, Route::kRegionFile, 12, false);
  add(DocKind::kTd3Page, false, Route::kPassportFile, 14, false);
  add(DocKind::kTd1Card, true, Route::kRegionFile, 10, false);
  add(DocKind::kTd1Card, false, Route::kRegionFile, 10, false);
  add(DocKind::kPermitCode, true, Route::kRegionFile, 16, false);
  // The scanning exports scan grey windows of 1500 x 270 and 1500 x 900.
  add(DocKind::kTd3Strip, false, Route::kRegionScan, 6, true);
  add(DocKind::kTd3Page, false, Route::kPassportScan, 6, true);
  const std::vector<TravelDocument> specimens = travelrender::IcaoSpecimens();
  // The first specimen takes the passport export and so must leave a photo crop as well. The seeds
  // run on from the random documents, which keeps the file names distinct.
  readings.push_back(Read(specimens[0], Variant::kStraight, seed++, Route::kPassportFile));
  readings.push_back(Read(specimens[1], Variant::kNoise, seed++, Route::kRegionFile));
  readings.push_back(Read(specimens[2], Variant::kStraight, seed++, Route::kRegionFile));

  int exact = 0;
  for (const Reading& r : readings) {
    exact += r.wrong.empty();
    // A specimen fails the test with each of its differences, whatever the share. Other documents
    // only print their first difference and lower the count.
    if (r.specimen)
      for (const std::string& w : r.wrong) ADD_FAILURE() << r.what << ": " << w;
    if (!r.wrong.empty() && !r.specimen) std::printf("  %s: %s\n", r.what.c_str(), r.wrong.front().c_str());
  }
  const double share = 100.0 * exact / static_cast<double>(readings.size());
  std::printf("%d of %zu documents exact (%.1f %%)\n", exact, readings.size(), share);
  korvan::testing::PrintFolderFingerprints("model", data_);
  rendered_.Print("travel documents rendered");
  results_.Print("travel documents results");
  // Keeps a shortened set from passing on its share alone.
  EXPECT_GE(readings.size(), 100u);
  // Measured on these seeds: 101 of 101 documents exact.
  EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor("travel documents exact", exact,
                                                  static_cast<long>(readings.size()), {101, 101}));
}

// Images no scan should deliver, through every kind and both depths of the
// engine, and through the exports as files (a 32-bit file included).
TEST_F(TravelEndToEndTest, HostileImagesAnswerDefinedCodesThroughEveryKind) {
  struct Hostile {
    const char* name;
    int width, height;
    int fill;  // 0 white, 1 black, 2 noise, 3 black lines on white
  };
  constexpr Hostile kHostile[] = {
      {"1x1", 1, 1, 1},        {"99x500", 99, 500, 2},  {"5000x8", 5000, 8, 2},  {"black", 1500, 270, 1},
      {"white", 1500, 900, 0}, {"noise", 1500, 270, 2}, {"lines", 1035, 780, 3}, {"tall", 8, 3000, 2},
  };
  // The test asks only that the answer is one of these codes, not which one suits an image. An
  // image type other than the two known ones answers -1, an unknown kind 1, and kind 10 or an
  // unreadable file -10.
  const int kDefined[] = {0, 1, -1, -10, -12, -15, -80, 10, 12};
  // A fixed seed makes the noise the same on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (const Hostile& h : kHostile) {
    for (int depth : {8, 24}) {
      // Rows are padded to a multiple of 4 bytes. At a width of 99, grey rows take 100 bytes and
      // colour rows, 297 bytes of pixels, take 300.
      const int stride = depth == 8 ? (h.width + 3) / 4 * 4 : (3 * h.width + 3) / 4 * 4;
      std::vector<uint8_t> original(static_cast<std::size_t>(stride) * h.height);
      for (int y = 0; y < h.height; ++y)
        for (int x = 0; x < stride; ++x) {
          // Padding bytes are filled like pixels. For the line pattern (y / 9) % 3 is 0 in rows 0
          // to 8, which are black, and not 0 in rows 9 to 26, which are white; the pattern repeats
          // after 27 rows.
          uint8_t& p = original[static_cast<std::size_t>(y) * stride + x];
          p = h.fill == 0 ? 255 : h.fill == 1 ? 0 : h.fill == 2 ? static_cast<uint8_t>(rng()) : (y / 9) % 3 ? 255 : 0;
        }
      // Runs one past the known kinds at both ends: 0 and 11 have no front end.
      for (int kind = 0; kind <= 11; ++kind) {
        // The front ends may change the pixels in place, so each kind gets a fresh copy; otherwise
        // a later kind would be tested on what an earlier one left.
        std::vector<uint8_t> pixels = original;
        TravelDocSlots slots{};
        const int result =
            RecogTravelDocImage(pixels.data(), h.width, h.height, depth == 8 ? kImageTypeGrey : kImageTypeColour, kind,
                                &slots, files_.File("page.bmp").c_str(), files_.File("box.bmp").c_str());
        EXPECT_NE(std::find(std::begin(kDefined), std::end(kDefined), result), std::end(kDefined))
            << h.name << " depth " << depth << " kind " << kind << ": " << result;
        // strnlen answers the full size when it meets no zero byte, so this demands a terminator
        // inside each slot, whatever the answer was.
        for (const TravelDocSlot& slot : slots.slot) EXPECT_LT(strnlen(slot.text, sizeof slot.text), sizeof slot.text);
      }
    }
  }
  // Through the exports: a 32-bit file and a truncated one are not read.
  const std::string wide = files_.File("deep.bmp");
  {
    // A 2 x 2 BMP of 32 bits per pixel.
    const uint8_t header[54] = {'B', 'M', 70, 0, 0,  0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0,
                                0,   0,   1,  0, 32, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::FILE* f = std::fopen(wide.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(header, 1, sizeof header, f);
    // 2 x 2 pixels of 4 bytes make 16, and with the 54 header bytes the 70 that the header states.
    // The file is thus complete, and its depth is the reason to refuse it.
    const uint8_t pixels[16] = {};
    std::fwrite(pixels, 1, sizeof pixels, f);
    std::fclose(f);
  }
  const std::string cut = files_.File("cut.bmp");
  {
    const TravelDocument doc = travelrender::RandomDocument(DocKind::kTd3Strip, 1);
    ASSERT_EQ(
        travelrender::SaveRenderedDocument(travelrender::RenderDocument(*drawer_, doc, Variant::kStraight, 1), cut), 0);
    // Half the bytes are gone while the header still announces the whole image.
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
  }
  char record[kResultRecordSize];
  for (const std::string& path : {wide, cut}) {
    const int region = Get<RecogRegion>("RecogPassPortOnlyALL_Region")(path.c_str(), record, 0, kAllFields);
    // Passes no box path, so the export also has to cope with a null one.
    const int page = Get<RecogFile>("RecogPassPortOnlyALL")(path.c_str(), record, 0, kAllFields, nullptr);
    EXPECT_NE(region, 0) << path;
    EXPECT_NE(page, 0) << path;
    EXPECT_NE(std::find(std::begin(kDefined), std::end(kDefined), region), std::end(kDefined)) << region;
    EXPECT_NE(std::find(std::begin(kDefined), std::end(kDefined), page), std::end(kDefined)) << page;
  }
}

}  // namespace
}  // namespace mirrit::travel
