// The exports of libmirrit.so: each forwards to the one library-wide
// DocumentApi, built when the library is loaded.
#include "recognition/api/include/mirrit.h"

#include <cstddef>

#include "recognition/api/document_api.h"

namespace {

// The constructor only stores a reference to the engine table, which is a compile-time constant
// and so ready whatever the order of static initialisation. No engine or scanner is touched until
// LoadIdcardLibrary.
mirrit::DocumentApi g_api(mirrit::BuiltInEngines());

// ScanImageOther casts the public struct to the internal one, so both must have the same size; a
// field added to just one of them stops the build.
static_assert(sizeof(MirritScanParameters) == sizeof(mirrit::ScanParameterBlock));
// Pins the last field as well: after ten 32-bit fields it lies at 10 x 4 = 40 in both structs. Two
// earlier fields swapped in one struct would still pass, so their order must be kept equal by
// hand.
static_assert(offsetof(MirritScanParameters, driver_field_40) == offsetof(mirrit::ScanParameterBlock, driver_field_40));

// The conversion is modulo 2^32 and keeps the bit pattern: -1 becomes 0xFFFFFFFF and sets every
// selection bit, while 0x21 stays 0x21.
uint32_t Bits(int32_t selection) { return static_cast<uint32_t>(selection); }

}  // namespace

extern "C" {

// Points to a string literal, which the host must not free and which is valid while the library is
// loaded. Works before LoadIdcardLibrary.
KORVAN_EXPORT const char* KORVAN_STDCALL GetVersionInfo(void) { return "Version 2.1.3"; }
// Call this before the scan and recognition exports, which find no driver until then. It may be
// called again: engines that are ready are skipped and only the scanner part repeats.
KORVAN_EXPORT int32_t KORVAN_STDCALL LoadIdcardLibrary(void) { return g_api.LoadIdcardLibrary(); }
// Afterwards even the exports that read an existing file answer as with no scanner, until
// LoadIdcardLibrary binds a driver again.
KORVAN_EXPORT int32_t KORVAN_STDCALL FreeIdcardLibrary(void) { return g_api.FreeIdcardLibrary(); }
KORVAN_EXPORT int32_t KORVAN_STDCALL CalibrateScanner(void) { return g_api.CalibrateScanner(); }
KORVAN_EXPORT int32_t KORVAN_STDCALL GetButtonDownType(void) { return g_api.GetButtonDownType(); }
// scan_type goes to the driver at full width here, whereas RecogIdcardExALL and RecogIdcardRe cut
// it to 16 bits.
KORVAN_EXPORT int32_t KORVAN_STDCALL ScanImageEx(const char* image_path, int32_t scan_type) {
  return g_api.ScanImageEx(image_path, scan_type);
}
KORVAN_EXPORT int32_t KORVAN_STDCALL ScanImageEx_NoBack(const char* image_path, int32_t scan_type) {
  return g_api.ScanImageExNoBack(image_path, scan_type);
}
// A null parameters pointer stays null through the cast, and DocumentApi answers it with a scan
// failure instead of dereferencing it.
KORVAN_EXPORT int32_t KORVAN_STDCALL ScanImageOther(const char* image_path, const MirritScanParameters* parameters) {
  return g_api.ScanImageOther(image_path, reinterpret_cast<const mirrit::ScanParameterBlock*>(parameters));
}
KORVAN_EXPORT int32_t KORVAN_STDCALL FeedBackScanner(void) { return g_api.FeedBackScanner(); }
// Without a driver neither output is written, so a host that reads them afterwards should set both
// before the call.
KORVAN_EXPORT void KORVAN_STDCALL GetVidPid(int32_t* vendor, int32_t* product) { g_api.GetVidPid(vendor, product); }

// The fourth argument is unnamed and ignored, but it must stay: it keeps selection in fifth place,
// where callers of the header's declaration put it.
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogIdcardExALL(const char* image_path, char* record, int32_t write_text, int32_t,
                                                      int32_t selection, const char* box_path, int32_t scan_type) {
  return g_api.RecogIdcardExAll(image_path, record, write_text, Bits(selection), box_path, scan_type);
}
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogIdcardOnlyALL(const char* image_path, char* record, int32_t write_text,
                                                        int32_t, int32_t selection, const char* box_path) {
  return g_api.RecogIdcardOnlyAll(image_path, record, write_text, Bits(selection), box_path);
}
// The fourth argument is ignored here too; feed_mode is passed whole and cut to its low byte in
// DocumentApi.
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogIdcardRe(const char* image_path, char* record, int32_t write_text, int32_t,
                                                   int32_t selection, const char* box_path, int32_t scan_type,
                                                   int32_t feed_mode) {
  return g_api.RecogIdcardRe(image_path, record, write_text, Bits(selection), box_path, scan_type, feed_mode);
}
// This export has no ignored argument, so selection is fourth here, not fifth as in
// RecogIdcardExALL.
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogNewIdMirrit(const char* image_path, char* record, int32_t write_text,
                                                      int32_t selection, const char* box_path) {
  return g_api.RecogNewIdMirrit(image_path, record, write_text, Bits(selection), box_path);
}
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogNewIdcardOnlyALL(const char* image_path, char* record, int32_t write_text,
                                                           int32_t selection, const char* box_path) {
  return g_api.RecogNewIdcardOnlyAll(image_path, record, write_text, Bits(selection), box_path);
}

KORVAN_EXPORT int32_t KORVAN_STDCALL RecogPassPortALL(const char* image_path, char* record, int32_t write_text,
                                                      int32_t selection, const char* box_path) {
  return g_api.RecogPassPortAll(image_path, record, write_text, Bits(selection), box_path);
}
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogPassPortOnlyALL(const char* image_path, char* record, int32_t write_text,
                                                          int32_t selection, const char* box_path) {
  return g_api.RecogPassPortOnlyAll(image_path, record, write_text, Bits(selection), box_path);
}
// Takes no box_path, since the region flow hands the engine a null box image.
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogPassPortALL_Region(const char* image_path, char* record, int32_t write_text,
                                                             int32_t selection) {
  return g_api.RecogPassPortAllRegion(image_path, record, write_text, Bits(selection));
}
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogPassPortOnlyALL_Region(const char* image_path, char* record,
                                                                 int32_t write_text, int32_t selection) {
  return g_api.RecogPassPortOnlyAllRegion(image_path, record, write_text, Bits(selection));
}
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogTBZALL(const char* image_path, char* record, int32_t write_text,
                                                 int32_t selection, const char* box_path) {
  return g_api.RecogTbzAll(image_path, record, write_text, Bits(selection), box_path);
}
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogTBZOnlyALL(const char* image_path, char* record, int32_t write_text,
                                                     int32_t selection, const char* box_path) {
  return g_api.RecogTbzOnlyAll(image_path, record, write_text, Bits(selection), box_path);
}
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogFXZALL(const char* image_path, char* record, int32_t write_text,
                                                 int32_t selection, const char* box_path) {
  return g_api.RecogFxzAll(image_path, record, write_text, Bits(selection), box_path);
}
// Makes the same call as RecogFXZALL, so a change to RecogFxzAll reaches all three names.
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogHXZALL(const char* image_path, char* record, int32_t write_text,
                                                 int32_t selection, const char* box_path) {
  return g_api.RecogFxzAll(image_path, record, write_text, Bits(selection), box_path);
}
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogMacaoHKFaceALL(const char* image_path, char* record, int32_t write_text,
                                                         int32_t selection, const char* box_path) {
  return g_api.RecogFxzAll(image_path, record, write_text, Bits(selection), box_path);
}
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogFXZOnlyALL(const char* image_path, char* record, int32_t write_text,
                                                     int32_t selection, const char* box_path) {
  return g_api.RecogFxzOnlyAll(image_path, record, write_text, Bits(selection), box_path);
}
// Shares RecogFxzOnlyAll with RecogFXZOnlyALL and RecogMacaoHKFaceOnlyALL, so the three cannot
// differ in their answers.
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogHXZOnlyALL(const char* image_path, char* record, int32_t write_text,
                                                     int32_t selection, const char* box_path) {
  return g_api.RecogFxzOnlyAll(image_path, record, write_text, Bits(selection), box_path);
}
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogMacaoHKFaceOnlyALL(const char* image_path, char* record, int32_t write_text,
                                                             int32_t selection, const char* box_path) {
  return g_api.RecogFxzOnlyAll(image_path, record, write_text, Bits(selection), box_path);
}
// The record is not even zeroed and keeps what the host had in it. The 3 equals the code for an
// engine not initialised, but loading the engines does not change it.
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogDPALL(const char*, char*, int32_t, int32_t, const char*) { return 3; }
KORVAN_EXPORT int32_t KORVAN_STDCALL RecogDPOnlyALL(const char*, char*, int32_t, int32_t, const char*) { return 3; }

}  // extern "C"
