// DocumentApi: the library-wide object behind Mirrit's exports. It owns what
// lives between calls (whether each engine is initialised, which scanner
// driver is bound) and decides the order of the steps of one call: presence
// test, scan, engine, formatting of the result record, optional text file.
//
// Arguments are those of the exports (include/mirrit.h): an image path of at
// most 248 characters, a caller record of kResultRecordSize bytes, a
// write-text flag of which only the low byte counts, selection bits, a box
// image path or null. Not thread-safe: the host calls one export at a time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "recognition/api/recognition_engines.h"
#include "recognition/api/result_record.h"
#include "recognition/idcard/document/idcard_slots.h"
#include "recognition/scanner/scan_parameters.h"
#include "recognition/scanner/scanner_driver.h"

namespace mirrit {

// The recognition data folder: MIRRIT_DATA_DIR when set and not empty, else
// the host folder (KORVAN_HOST_DIR, else the running program's folder).
std::string RecognitionDataFolder();

// Whether one engine is initialised; Init runs the engine's initialisation
// once it succeeded never again.
class EngineHolder {
 public:
  // 0 ready (also when ready before), 1 the data folder does not fit 255
  // bytes or the engine's initialisation failed.
  int Init(int (*init)(const char* data_folder));
  bool initialised() const { return initialised_ != 0; }

 private:
  int32_t initialised_ = 0;
};

// Travel document kinds the exports ask for.
enum class TravelFormatter { kPassport, kTaiwanPermit, kHkMacaoPermit };

class DocumentApi {
 public:
  explicit DocumentApi(const RecognitionEngines& engines) : engines_(engines) {}
  DocumentApi(const DocumentApi&) = delete;
  DocumentApi& operator=(const DocumentApi&) = delete;

  // 0 ready; 1 an engine failed to initialise; 2 no supported scanner or its
  // driver could not be bound.
  int LoadIdcardLibrary();
  // 0 with no driver; else 1 when its module was unloaded, 0 when none was.
  int FreeIdcardLibrary();
  int CalibrateScanner();
  int GetButtonDownType();
  int ScanImageEx(const char* image_path, int32_t scan_type);
  int ScanImageExNoBack(const char* image_path, int32_t scan_type);
  int ScanImageOther(const char* image_path, const ScanParameterBlock* block);
  int FeedBackScanner();
  void GetVidPid(int32_t* vendor, int32_t* product);

  int RecogIdcardExAll(const char* image_path, char* record, int32_t write_text, uint32_t selection,
                       const char* box_image_path, int32_t scan_type);
  int RecogIdcardRe(const char* image_path, char* record, int32_t write_text, uint32_t selection,
                    const char* box_image_path, int32_t scan_type, int32_t feed_mode);
  int RecogIdcardOnlyAll(const char* image_path, char* record, int32_t write_text, uint32_t selection,
                         const char* box_image_path);
  int RecogNewIdMirrit(const char* image_path, char* record, int32_t write_text, uint32_t selection,
                       const char* box_image_path);
  int RecogNewIdcardOnlyAll(const char* image_path, char* record, int32_t write_text, uint32_t selection,
                            const char* box_image_path);

  int RecogPassPortAll(const char* image_path, char* record, int32_t write_text, uint32_t selection,
                       const char* box_image_path);
  int RecogPassPortOnlyAll(const char* image_path, char* record, int32_t write_text, uint32_t selection,
                           const char* box_image_path);
  int RecogPassPortAllRegion(const char* image_path, char* record, int32_t write_text, uint32_t selection);
  int RecogPassPortOnlyAllRegion(const char* image_path, char* record, int32_t write_text, uint32_t selection);
  int RecogTbzAll(const char* image_path, char* record, int32_t write_text, uint32_t selection,
                  const char* box_image_path);
  int RecogTbzOnlyAll(const char* image_path, char* record, int32_t write_text, uint32_t selection,
                      const char* box_image_path);
  int RecogFxzAll(const char* image_path, char* record, int32_t write_text, uint32_t selection,
                  const char* box_image_path);
  int RecogFxzOnlyAll(const char* image_path, char* record, int32_t write_text, uint32_t selection,
                      const char* box_image_path);

  bool idcard_initialised() const { return idcard_.initialised(); }
  bool travel_initialised() const { return travel_.initialised(); }
  const ScannerDriver* driver() const { return driver_.get(); }

  // How an ID-card export calls the engine.
  struct IdCardCall {
    int kind;
    bool save_back_over_image;  // the straightened image replaces the scanned file
    bool copy_message;          // a failure copies the engine's message into the record
  };

 private:
  // How a travel export runs before its engine call.
  struct TravelFlow {
    bool check_before_zeroing;     // driver and presence checked before the record is zeroed
    int absent_code;               // answer when no driver is bound or the scanner is absent
    bool absent_if_uninitialised;  // the engine test is part of the first check
    int32_t scan_type;             // 0: no scan
    bool wide_window;              // the window holds a 44-character code line
    bool test_file;                // the image must open for reading (else 1)
    int kind;
    bool pass_box;
    TravelFormatter formatter;
  };

  bool ScannerReady() const;
  int IdCardFlow(const IdCardCall& call, const char* image_path, char* record, int32_t write_text, uint32_t selection,
                 const char* box_image_path);
  int TravelExport(const TravelFlow& flow, const char* image_path, char* record, int32_t write_text, uint32_t selection,
                   const char* box_image_path);
  static int FinishRecord(const char* image_path, const char* record, int32_t write_text);

  const RecognitionEngines& engines_;
  EngineHolder idcard_;
  EngineHolder travel_;
  std::unique_ptr<ScannerDriver> driver_;
  idcard::IdCardSlots idcard_slots_{};
  std::array<uint8_t, kTravelSlotsSize> travel_slots_{};
};

}  // namespace mirrit
