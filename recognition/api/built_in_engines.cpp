/*
 * Fills the table of engine functions through which the document API reaches recognition; the
 * ID-card entries are always the real engine, while the travel entries depend on whether
 * MIRRIT_HAVE_TRAVEL_ENGINE is defined at build time.
 */
#include "recognition/api/recognition_engines.h"
#include "recognition/api/result_record.h"
#include "recognition/idcard/document/idcard_engine.h"

#ifdef MIRRIT_HAVE_TRAVEL_ENGINE
#include "recognition/travel/document/travel_doc_engine.h"
#endif

namespace mirrit {
namespace {

#ifdef MIRRIT_HAVE_TRAVEL_ENGINE
// RecogTravel casts the caller's bytes to this struct, so the two sizes must agree.
static_assert(sizeof(travel::TravelDocSlots) == kTravelSlotsSize, "the formatters read this layout");

int InitTravel(const char* data_folder) { return travel::InitTravelDocEngine(data_folder); }

int RecogTravel(const char* image_path, int kind, uint8_t* slots, const char* page_image_path,
                const char* box_image_path) {
  return travel::RecogTravelDocFile(image_path, kind, reinterpret_cast<travel::TravelDocSlots*>(slots), page_image_path,
                                    box_image_path);
}
#else
// Without the travel engine, initialisation answers 1, so LoadIdcardLibrary ends with 1 before it
// looks for a scanner.
int InitTravel(const char*) { return 1; }
int RecogTravel(const char*, int, uint8_t*, const char*, const char*) { return 1; }
#endif

constexpr RecognitionEngines kBuiltInEngines = {
    .init_idcard = idcard::InitIdCardEngine,
    .recog_idcard = idcard::RecogIdCardFile,
    .init_travel = InitTravel,
    .recog_travel = RecogTravel,
};

}  // namespace

const RecognitionEngines& BuiltInEngines() { return kBuiltInEngines; }

}  // namespace mirrit
