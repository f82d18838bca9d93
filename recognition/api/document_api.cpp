/*
 * Turns each export into a sequence of guarded steps: presence test, optional scan, engine call,
 * record formatting and, if asked, a text file. LoadIdcardLibrary must come first, since it
 * readies both engines and binds the driver that the recognition calls test for. ID-card calls go
 * through IdCardFlow and travel calls through TravelExport, which is steered by a constant
 * TravelFlow; both end in FinishRecord. The engines write into slot buffers that are members
 * reused by the next call, so these are cleared before an engine runs.
 */
#include "recognition/api/document_api.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/host/host_folder.h"
#include "common/text/gbk.h"
#include "recognition/api/result_text_file.h"
#include "recognition/scanner/usb_scanner_detection.h"

namespace mirrit {
using shared::kFieldExtra1;
using shared::kResultRecordSize;

namespace {

// Room of the folder buffer the engines are handed.
constexpr std::size_t kFolderRoom = 256;

// Export answers.
constexpr int kOk = 0;
constexpr int kScanOrTypeFailed = 1;
constexpr int kTextFileFailed = 2;
constexpr int kNotInitialised = 3;
constexpr int kNoScanner = 4;

// The upper bytes are ignored: 0x100 asks for no file, 0x101 does.
bool WantsText(int32_t write_text) { return (write_text & 0xFF) != 0; }

// Shows only that the file can be opened now; its content is left to the engine. A null path is
// turned away first because fopen must not be given one.
bool OpensForReading(const char* path) {
  if (path == nullptr) return false;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

// How the ID-card exports call the engine.
constexpr DocumentApi::IdCardCall kScannedKind1Card = {.kind = 1, .save_back_over_image = true, .copy_message = true};
// Nothing was scanned here, so the file is the caller's own and the engine gets no save-back path
// to write over it.
constexpr DocumentApi::IdCardCall kKind1CardFile = {.kind = 1, .save_back_over_image = false, .copy_message = true};
// Used after a scan and for an existing file alike. A failure leaves the record zeroed, with no
// message in it.
constexpr DocumentApi::IdCardCall kKind2Card = {.kind = 2, .save_back_over_image = false, .copy_message = false};

}  // namespace

std::string RecognitionDataFolder() {
  const char* folder = std::getenv("MIRRIT_DATA_DIR");
  if (folder != nullptr && folder[0] != '\0') return folder;
  return korvan::host::HostFolder().string();
}

// Only a success is remembered: after a failure the next call tries the engine again, with the
// folder looked up anew.
int EngineHolder::Init(int (*init)(const char* data_folder)) {
  if (initialised_ == 1) return 0;
  const std::string folder = RecognitionDataFolder();
  // The limit counts the terminating zero: a folder of 255 bytes passes, one of 256 is refused.
  if (folder.empty() || folder.size() >= kFolderRoom) return 1;
  if (init(folder.c_str()) != 0) return 1;
  initialised_ = 1;
  return 0;
}

// Stops at the first failure. If the travel engine fails, the ID-card engine stays ready, so a
// repeated call skips it and resumes with the travel engine.
int DocumentApi::LoadIdcardLibrary() {
  if (idcard_.Init(engines_.init_idcard) != 0) return 1;
  if (travel_.Init(engines_.init_travel) != 0) return 1;
  // Runs on each call that gets this far, even when both engines were ready before.
  DetectScanner(&driver_);
  if (!driver_) return 2;
  return driver_->Load() != 0 ? 2 : 0;
}

// The module is freed through the driver object, so the object is dropped only after that call.
// With driver_ empty, later exports give their no-driver answers until LoadIdcardLibrary binds one
// again.
int DocumentApi::FreeIdcardLibrary() {
  if (!driver_) return 0;
  const int outcome = driver_->Free();
  driver_.reset();
  return outcome;
}

// Presence is tested before driver_, so with no scanner attached the presence code wins over the 0
// for no driver.
int DocumentApi::CalibrateScanner() {
  const int presence = CheckScannerPresent();
  if (presence != 0) return presence;
  return driver_ ? driver_->Calibrate() : 0;
}

int DocumentApi::GetButtonDownType() { return driver_ ? driver_->ButtonDown() : 4; }

int DocumentApi::ScanImageEx(const char* image_path, int32_t scan_type) {
  return driver_ ? driver_->ScanImageEx(image_path, scan_type, kFeedBackOut) : 3;
}

int DocumentApi::ScanImageExNoBack(const char* image_path, int32_t scan_type) {
  return driver_ ? driver_->ScanImageExNoBack(image_path, scan_type) : 3;
}

// The driver is tested first: without one the answer is -2 even for a null block.
int DocumentApi::ScanImageOther(const char* image_path, const ScanParameterBlock* block) {
  if (!driver_) return -2;
  if (block == nullptr) return kScanFailed;
  return driver_->ScanImageOther(image_path, *block);
}

int DocumentApi::FeedBackScanner() { return driver_ ? driver_->FeedBack() : 0; }

void DocumentApi::GetVidPid(int32_t* vendor, int32_t* product) {
  if (driver_) driver_->GetVidPid(vendor, product);
}

// Callers dereference driver_ once this is true. The pointer comes first, so no presence test runs
// without a driver.
bool DocumentApi::ScannerReady() const { return driver_ && CheckScannerPresent() == 0; }

// A text file that fails does not undo the recognition: the record is already filled when
// kTextFileFailed is returned. With the flag off, no text path is derived at all.
int DocumentApi::FinishRecord(const char* image_path, const char* record, int32_t write_text) {
  if (WantsText(write_text) && WriteResultTextFile(ResultTextPath(image_path), record) != 0) {
    return kTextFileFailed;
  }
  return kOk;
}

// The engine call and what follows it, common to the ID-card exports.
int DocumentApi::IdCardFlow(const IdCardCall& call, const char* image_path, char* record, int32_t write_text,
                            uint32_t selection, const char* box_image_path) {
  const char* save_back_path = call.save_back_over_image ? image_path : nullptr;
  const int result = engines_.recog_idcard(image_path, call.kind, save_back_path, box_image_path, &idcard_slots_);
  if (result != 0) {
    if (call.copy_message) {
      // This is the one field written on a failure; the rest of the record keeps the zeros set by
      // the calling export.
      SetResultField(record, kFieldExtra1,
                     korvan::text::FieldText(idcard_slots_.Slot(idcard::kSlotMessage),
                                             idcard::IdCardSlots::SlotSize(idcard::kSlotMessage)));
    }
    // The engine's code is passed on unchanged, and no text file is written.
    return result;
  }
  FormatIdCardRecord(selection, record, idcard_slots_);
  return FinishRecord(image_path, record, write_text);
}

// Slots and record are cleared before the first test, so whichever step fails, the caller finds no
// data of an earlier card. The scan comes before the engine test, so kNotInitialised can be
// returned with a new image already in the file.
int DocumentApi::RecogIdcardExAll(const char* image_path, char* record, int32_t write_text, uint32_t selection,
                                  const char* box_image_path, int32_t scan_type) {
  idcard_slots_.Clear();
  std::memset(record, 0, kResultRecordSize);
  if (!ScannerReady()) return kNoScanner;
  // Only the low 16 bits count: 0x10001 becomes 1 and passes, -1 becomes 65535 and is refused.
  const int32_t type = static_cast<uint16_t>(scan_type);
  if (type == 2) {  // the second side of a card: scanned, not recognised
    // The driver is asked for type 10, not 2. Success here leaves the record all zero, writes no
    // text file and needs no initialised engine.
    return driver_->ScanImageEx(image_path, 10, kFeedBackOut) == 0 ? kOk : kScanOrTypeFailed;
  }
  if (type != 1 && type != 3) return kScanOrTypeFailed;
  if (driver_->ScanImageEx(image_path, type, kFeedBackOut) != 0) return kScanOrTypeFailed;
  if (!idcard_.initialised()) return kNotInitialised;
  return IdCardFlow(kScannedKind1Card, image_path, record, write_text, selection, box_image_path);
}

// Differs from RecogIdcardExAll in two ways: type 2 is refused, and the caller chooses the feed
// mode.
int DocumentApi::RecogIdcardRe(const char* image_path, char* record, int32_t write_text, uint32_t selection,
                               const char* box_image_path, int32_t scan_type, int32_t feed_mode) {
  idcard_slots_.Clear();
  std::memset(record, 0, kResultRecordSize);
  if (!ScannerReady()) return kNoScanner;
  const int32_t type = static_cast<uint16_t>(scan_type);
  if (type != 1 && type != 3) return kScanOrTypeFailed;
  // Only the low byte is used: a feed_mode of 0x102 reaches the driver as 2.
  if (driver_->ScanImageEx(image_path, type, feed_mode & 0xFF) != 0) return kScanOrTypeFailed;
  if (!idcard_.initialised()) return kNotInitialised;
  return IdCardFlow(kScannedKind1Card, image_path, record, write_text, selection, box_image_path);
}

// Reads an existing file, yet still requires an attached scanner. A missing scanner and an
// uninitialised engine give the same code, so the caller cannot tell them apart by it.
int DocumentApi::RecogIdcardOnlyAll(const char* image_path, char* record, int32_t write_text, uint32_t selection,
                                    const char* box_image_path) {
  idcard_slots_.Clear();
  std::memset(record, 0, kResultRecordSize);
  if (!ScannerReady() || !idcard_.initialised()) return kNotInitialised;
  return IdCardFlow(kKind1CardFile, image_path, record, write_text, selection, box_image_path);
}

// The scan type is fixed at 6, so there is no type to check. No scanner (4) and no engine (3) stay
// distinct here.
int DocumentApi::RecogNewIdMirrit(const char* image_path, char* record, int32_t write_text, uint32_t selection,
                                  const char* box_image_path) {
  idcard_slots_.Clear();
  std::memset(record, 0, kResultRecordSize);
  if (!ScannerReady()) return kNoScanner;
  if (driver_->ScanImageEx(image_path, 6, kFeedBackOut) != 0) return kScanOrTypeFailed;
  if (!idcard_.initialised()) return kNotInitialised;
  return IdCardFlow(kKind2Card, image_path, record, write_text, selection, box_image_path);
}

// Does the work of RecogNewIdMirrit on an existing file; here both a missing scanner and an
// uninitialised engine give 3.
int DocumentApi::RecogNewIdcardOnlyAll(const char* image_path, char* record, int32_t write_text, uint32_t selection,
                                       const char* box_image_path) {
  idcard_slots_.Clear();
  std::memset(record, 0, kResultRecordSize);
  if (!ScannerReady() || !idcard_.initialised()) return kNotInitialised;
  return IdCardFlow(kKind2Card, image_path, record, write_text, selection, box_image_path);
}

// Runs the steps in a fixed order: presence, scanner model, scan, file test, engine test, engine,
// formatting. Steps switched off in the flow are skipped, so the travel exports differ only in
// their TravelFlow tables.
int DocumentApi::TravelExport(const TravelFlow& flow, const char* image_path, char* record, int32_t write_text,
                              uint32_t selection, const char* box_image_path) {
  // Past this test driver_ is known to be bound, which the model test and the scan below rely on.
  auto absent = [&] { return !ScannerReady() || (flow.absent_if_uninitialised && !travel_.initialised()); };
  // With the test first, an absent scanner leaves the caller's record untouched; in the other
  // order it comes back zeroed.
  if (flow.check_before_zeroing) {
    if (absent()) return flow.absent_code;
    std::memset(record, 0, kResultRecordSize);
  } else {
    std::memset(record, 0, kResultRecordSize);
    if (absent()) return flow.absent_code;
  }
  // The IDA3 window (380 x 260 units) is narrower than a 44-character code
  // line: such a scan could never be read, so it is not made.
  if (flow.wide_window && driver_->model() == ScannerModel::kIda3) return kScanOrTypeFailed;
  // A scan_type of 0 skips the driver and takes image_path as it is.
  if (flow.scan_type != 0 && driver_->ScanImageEx(image_path, flow.scan_type, kFeedBackOut) != 0) {
    return kScanOrTypeFailed;
  }
  if (flow.test_file && !OpensForReading(image_path)) return kScanOrTypeFailed;
  // Still needed after the first test, which looks at the engine only when absent_if_uninitialised
  // is set.
  if (!travel_.initialised()) return kNotInitialised;

  // The buffer is shared by all travel exports, so texts of the previous document must go before
  // the engine fills it.
  travel_slots_.fill(0);
  const int result = engines_.recog_travel(image_path, flow.kind, travel_slots_.data(), nullptr,
                                           flow.pass_box ? box_image_path : nullptr);
  // Unlike the ID-card flow, a failure copies no message: the record stays zeroed.
  if (result != 0) return result;
  const TravelSlotTexts slots(travel_slots_.data());
  switch (flow.formatter) {
    case TravelFormatter::kPassport: FormatPassportRecord(selection, record, slots); break;
    case TravelFormatter::kTaiwanPermit: FormatTaiwanPermitRecord(selection, record, slots); break;
    case TravelFormatter::kHkMacaoPermit: FormatHkMacaoPermitRecord(selection, record, slots); break;
  }
  return FinishRecord(image_path, record, write_text);
}

namespace {

// Travel document kinds of the engine.
constexpr int kKindCodeRegion = 1, kKindPassport = 2, kKindHkMacao = 3, kKindTaiwan = 5;

}  // namespace

// On the IDA3 this answers 1 without scanning, with the record already zeroed.
int DocumentApi::RecogPassPortAll(const char* image_path, char* record, int32_t write_text, uint32_t selection,
                                  const char* box_image_path) {
  static constexpr TravelFlow kFlow = {
      .check_before_zeroing = false,
      .absent_code = 4,
      .absent_if_uninitialised = false,
      .scan_type = 2,
      .wide_window = true,
      .test_file = false,
      .kind = kKindPassport,
      .pass_box = true,
      .formatter = TravelFormatter::kPassport,
  };
  return TravelExport(kFlow, image_path, record, write_text, selection, box_image_path);
}

// Scans nothing but needs the scanner attached: without it the answer is 3 and the record keeps
// its old content. A file that does not open gives 1, after the record was zeroed.
int DocumentApi::RecogPassPortOnlyAll(const char* image_path, char* record, int32_t write_text, uint32_t selection,
                                      const char* box_image_path) {
  static constexpr TravelFlow kFlow = {
      .check_before_zeroing = true,
      .absent_code = 3,
      .absent_if_uninitialised = false,
      .scan_type = 0,
      .wide_window = false,
      .test_file = true,
      .kind = kKindPassport,
      .pass_box = true,
      .formatter = TravelFormatter::kPassport,
  };
  return TravelExport(kFlow, image_path, record, write_text, selection, box_image_path);
}

// There is no box image parameter, so pass_box is off and null is handed on.
int DocumentApi::RecogPassPortAllRegion(const char* image_path, char* record, int32_t write_text, uint32_t selection) {
  static constexpr TravelFlow kFlow = {
      .check_before_zeroing = false,
      .absent_code = 4,
      .absent_if_uninitialised = false,
      .scan_type = 9,
      .wide_window = true,
      .test_file = false,
      .kind = kKindCodeRegion,
      .pass_box = false,
      .formatter = TravelFormatter::kPassport,
  };
  return TravelExport(kFlow, image_path, record, write_text, selection, nullptr);
}

// Takes the steps of RecogPassPortOnlyAll, but with the code-region kind and no box image.
int DocumentApi::RecogPassPortOnlyAllRegion(const char* image_path, char* record, int32_t write_text,
                                            uint32_t selection) {
  static constexpr TravelFlow kFlow = {
      .check_before_zeroing = true,
      .absent_code = 3,
      .absent_if_uninitialised = false,
      .scan_type = 0,
      .wide_window = false,
      .test_file = true,
      .kind = kKindCodeRegion,
      .pass_box = false,
      .formatter = TravelFormatter::kPassport,
  };
  return TravelExport(kFlow, image_path, record, write_text, selection, nullptr);
}

// Takes the steps of RecogPassPortAll with scan type 8, so the IDA3 is refused here too.
int DocumentApi::RecogTbzAll(const char* image_path, char* record, int32_t write_text, uint32_t selection,
                             const char* box_image_path) {
  static constexpr TravelFlow kFlow = {
      .check_before_zeroing = false,
      .absent_code = 4,
      .absent_if_uninitialised = false,
      .scan_type = 8,
      .wide_window = true,
      .test_file = false,
      .kind = kKindTaiwan,
      .pass_box = true,
      .formatter = TravelFormatter::kTaiwanPermit,
  };
  return TravelExport(kFlow, image_path, record, write_text, selection, box_image_path);
}

// The first test covers the engine as well, so an uninitialised engine and an absent scanner both
// give 3. With test_file off, an image that cannot be opened is left for the engine to answer.
int DocumentApi::RecogTbzOnlyAll(const char* image_path, char* record, int32_t write_text, uint32_t selection,
                                 const char* box_image_path) {
  static constexpr TravelFlow kFlow = {
      .check_before_zeroing = false,
      .absent_code = 3,
      .absent_if_uninitialised = true,
      .scan_type = 0,
      .wide_window = false,
      .test_file = false,
      .kind = kKindTaiwan,
      .pass_box = true,
      .formatter = TravelFormatter::kTaiwanPermit,
  };
  return TravelExport(kFlow, image_path, record, write_text, selection, box_image_path);
}

// With wide_window off, this is the one scanning travel export that also scans on the IDA3.
int DocumentApi::RecogFxzAll(const char* image_path, char* record, int32_t write_text, uint32_t selection,
                             const char* box_image_path) {
  static constexpr TravelFlow kFlow = {
      .check_before_zeroing = false,
      .absent_code = 4,
      .absent_if_uninitialised = false,
      .scan_type = 6,
      .wide_window = false,
      .test_file = false,
      .kind = kKindHkMacao,
      .pass_box = true,
      .formatter = TravelFormatter::kHkMacaoPermit,
  };
  return TravelExport(kFlow, image_path, record, write_text, selection, box_image_path);
}

// An absent scanner gives 4 here, not the 3 of the other file-only travel exports; 3 means the
// engine is not initialised.
int DocumentApi::RecogFxzOnlyAll(const char* image_path, char* record, int32_t write_text, uint32_t selection,
                                 const char* box_image_path) {
  static constexpr TravelFlow kFlow = {
      .check_before_zeroing = false,
      .absent_code = 4,
      .absent_if_uninitialised = false,
      .scan_type = 0,
      .wide_window = false,
      .test_file = false,
      .kind = kKindHkMacao,
      .pass_box = true,
      .formatter = TravelFormatter::kHkMacaoPermit,
  };
  return TravelExport(kFlow, image_path, record, write_text, selection, box_image_path);
}

}  // namespace mirrit
