// A fake scanner driver module: serves the pages its control block describes
// through the driver entry points, records every call and injects the faults
// the test asks for.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "recognition/scanner/fake_driver/fake_scanner_control.h"
#include "recognition/scanner/scanner_driver_abi.h"

namespace {

// Static storage starts as zeros, so before the first reset the module answers "no scanner" and
// "no paper".
FakeScannerControl g_control;

// Progress through the pages, kept out of the control block. The page pointer refers into
// g_control.pages, so a test's edits to a page already started show in the blocks that follow.
struct Session {
  int32_t pages_started = 0;  // IO_StartScanPage calls in this module's life
  int32_t lead_in_left = 0;   // filler lines still owed before the page
  int32_t next_line = 0;      // next page line to deliver
  const FakeScannerPage* page = nullptr;
  int32_t calls[64] = {};  // occurrences of the faulty call
} g_session;

void Log(const std::string& line) {
  // One byte is held back for the terminator, and the test below adds one for the newline. A line
  // that does not fit is dropped whole, though a shorter one may still be logged later.
  const std::size_t room = FAKE_SCANNER_LOG_SIZE - 1 - static_cast<std::size_t>(g_control.log_length);
  if (line.size() + 1 > room) {
    g_control.log_overflow = 1;
    return;
  }
  std::memcpy(g_control.log + g_control.log_length, line.data(), line.size());
  g_control.log_length += static_cast<int32_t>(line.size());
  g_control.log[g_control.log_length++] = '\n';
  g_control.log[g_control.log_length] = '\0';
}

// True when this occurrence of `name` is the one that must fail.
bool Fails(const char* name) {
  if (std::strncmp(g_control.fail_call, name, sizeof g_control.fail_call) != 0) return false;
  // One counter is enough because only one name can be faulty at a time. With fail_on_call 2 the
  // first matching call passes, the second fails and the third passes again. Changing fail_call
  // without a reset carries the count on.
  const int32_t occurrence = ++g_session.calls[0];
  return g_control.fail_on_call == 0 || g_control.fail_on_call == occurrence;
}

// Logs before asking for the fault, so a call that is made to fail still appears in the log.
int32_t Call(const char* name, int32_t answer) {
  Log(std::string(name) + "()");
  return Fails(name) ? 0 : answer;
}

// Bytes per delivered row, padded to a multiple of four. The mode is the record's first two bytes,
// low byte first. For a width of 101, mode 2 gives 16 bytes (one bit per pixel), modes 1 and 64
// give 104, and other modes give 304 (three bytes per pixel).
int32_t RowBytes(const uint8_t* record, int32_t width) {
  const int32_t mode = static_cast<int16_t>(record[0] | record[1] << 8);
  if (mode == 2) return (width + 31) / 32 * 4;
  if (mode == 1 || mode == 64) return (width + 3) / 4 * 4;
  return (3 * width + 3) / 4 * 4;
}

// Until a page start succeeds this is pages[0], afterwards pages[1]. IO_GetPageDimension therefore
// describes the page that the next IO_StartScanPage will serve.
const FakeScannerPage& NextPage() { return g_control.pages[std::min(g_session.pages_started, 1)]; }

// Reads 86 bytes whatever the mode, so callers must pass a full record.
void KeepRecord(const uint8_t* record) { std::memcpy(g_control.record, record, sizeof g_control.record); }

int32_t PageSize(const char* name, uint8_t* record, int32_t* width, int32_t* height, const FakeScannerPage& page) {
  KeepRecord(record);
  Log(std::string(name) + "(mode=" + std::to_string(static_cast<int16_t>(record[0] | record[1] << 8)) + ")");
  // On a fault the caller's width and height are left untouched.
  if (Fails(name)) return 0;
  *width = page.width;
  *height = page.height;
  return 1;
}

}  // namespace

// C linkage keeps the names unmangled, so a lookup by plain string finds them; the visibility
// attribute exports them even from a build that hides symbols by default.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

FAKE_EXPORT FakeScannerControl* FakeScannerControlBlock(void) { return &g_control; }

FAKE_EXPORT void FakeScannerReset(void) {
  // Clears in place, so a pointer obtained earlier from FakeScannerControlBlock stays good.
  std::memset(&g_control, 0, sizeof g_control);
  g_control.has_scanner = 1;
  g_control.paper_on = 1;
  g_session = Session{};
}

FAKE_EXPORT int32_t IO_HasScanner(const char* device_name) {
  Log(std::string("IO_HasScanner(") + (device_name ? device_name : "") + ")");
  return Fails("IO_HasScanner") ? 0 : g_control.has_scanner;
}
FAKE_EXPORT int32_t IO_Clean(void) { return Call("IO_Clean", 1); }
// Answers 0 with or without a fault; only the log and the occurrence count change.
FAKE_EXPORT int32_t IO_IsCalibrationNeeded(void) { return Call("IO_IsCalibrationNeeded", 0); }
FAKE_EXPORT int32_t IO_CalibrateScanner(int32_t mode) {
  Log("IO_CalibrateScanner(" + std::to_string(mode) + ")");
  return Fails("IO_CalibrateScanner") ? 0 : g_control.calibrate;
}
FAKE_EXPORT int32_t IO_StartScan(void) { return Call("IO_StartScan", 1); }
FAKE_EXPORT int32_t IO_IsPaperOn(void) { return Call("IO_IsPaperOn", g_control.paper_on); }
FAKE_EXPORT int32_t IO_IsPaperOn2(void) { return Call("IO_IsPaperOn2", g_control.paper_on2); }
FAKE_EXPORT int32_t IO_FeedOn(void) { return Call("IO_FeedOn", 1); }
FAKE_EXPORT int32_t IO_FeedOn_S(void) { return Call("IO_FeedOn_S", 1); }
FAKE_EXPORT int32_t IO_GetPageDimension(uint8_t* record, int32_t* width, int32_t* height) {
  return PageSize("IO_GetPageDimension", record, width, height, NextPage());
}
FAKE_EXPORT int32_t IO_StartScanPage(uint8_t* record, int32_t* width, int32_t* height) {
  const FakeScannerPage& page = NextPage();
  const int32_t answer = PageSize("IO_StartScanPage", record, width, height, page);
  // A failed start does not advance the session, so the next attempt is offered the same page.
  if (answer != 0) {
    g_session.page = &page;
    g_session.pages_started++;
    g_session.lead_in_left = page.lead_in;
    g_session.next_line = 0;
  }
  return answer;
}
FAKE_EXPORT int16_t IO_GetImageBlock(uint8_t* destination, int32_t lines, uint8_t* record, int32_t width,
                                     int32_t height) {
  KeepRecord(record);
  Log("IO_GetImageBlock(" + std::to_string(lines) + ")");
  // The fault check comes first, so a call made before any page was started still counts as an
  // occurrence.
  if (Fails("IO_GetImageBlock") || g_session.page == nullptr || lines <= 0) return 0;
  const FakeScannerPage& page = *g_session.page;
  const int32_t row_bytes = RowBytes(record, width);
  int32_t count = lines;
  if (g_control.short_block > 0) count = std::min(count, g_control.short_block);
  // Filler and page lines never share a block: with 10 filler lines and requests for 8, the
  // answers are 8, then 2, and only then page lines.
  if (g_session.lead_in_left > 0) {
    count = std::min(count, g_session.lead_in_left);
    std::memset(destination, g_control.lead_in_value, static_cast<std::size_t>(count) * row_bytes);
    g_session.lead_in_left -= count;
    return static_cast<int16_t>(count);
  }
  // The caller's height, not the page's own, decides where delivery ends; once it is reached each
  // further call answers 0 lines.
  count = std::min(count, height - g_session.next_line);
  if (count <= 0) return 0;
  // Lowest line of the block first: destination row i is block line count-1-i.
  for (int32_t i = 0; i < count; ++i) {
    uint8_t* row = destination + static_cast<std::size_t>(i) * row_bytes;
    const int32_t line = g_session.next_line + count - 1 - i;
    // Zeroed first, so lines beyond the page's height, and row bytes beyond its stride, arrive as
    // zeros rather than leftovers from the caller's buffer.
    std::memset(row, 0, static_cast<std::size_t>(row_bytes));
    if (page.rows != nullptr && line < page.height) {
      std::memcpy(row, page.rows + static_cast<std::size_t>(line) * page.stride,
                  static_cast<std::size_t>(std::min(row_bytes, page.stride)));
    }
  }
  g_session.next_line += count;
  return static_cast<int16_t>(count);
}
FAKE_EXPORT int32_t IO_FeedPage(void) { return Call("IO_FeedPage", 1); }
FAKE_EXPORT int32_t IO_EndScanPage(void) { return Call("IO_EndScanPage", 1); }
FAKE_EXPORT int32_t IO_EndScan(void) { return Call("IO_EndScan", 1); }
// The answer is 0 after a reset until the test sets feed_back.
FAKE_EXPORT int32_t IO_FeedBack(void) { return Call("IO_FeedBack", g_control.feed_back); }
FAKE_EXPORT int32_t IO_FeedBack2(void) { return Call("IO_FeedBack2", 1); }
FAKE_EXPORT int32_t IO_Beeps(void) { return Call("IO_Beeps", 1); }
// Does not use Call, whose answer is 32 bits wide and subject to the fault; here the button field
// alone decides.
FAKE_EXPORT int16_t IO_IsButtonDown(void) {
  Log("IO_IsButtonDown()");
  return g_control.button;
}
FAKE_EXPORT int32_t IO_StopFeed(void) { return Call("IO_StopFeed", 1); }
FAKE_EXPORT int32_t IO_ReverseMotor(int32_t direction) {
  Log("IO_ReverseMotor(" + std::to_string(direction) + ")");
  return 1;
}
FAKE_EXPORT int32_t IO_SetMirror(int32_t mirror, int32_t reserved) {
  Log("IO_SetMirror(" + std::to_string(mirror) + "," + std::to_string(reserved) + ")");
  return 1;
}
FAKE_EXPORT int32_t IO_SetColor(void) { return Call("IO_SetColor", 1); }
FAKE_EXPORT int32_t IO_SetGamma(void) { return Call("IO_SetGamma", 1); }
#ifndef FAKE_SCANNER_WITHOUT_GET_VID_PID
// Both lookup lists contain this name, so a module built without it makes BindEntryPoints return
// false. The ids are written even when the answer is 0.
FAKE_EXPORT int32_t IO_GetVidPid(int32_t* vendor, int32_t* product) {
  Log("IO_GetVidPid()");
  if (vendor != nullptr) *vendor = g_control.vendor;
  if (product != nullptr) *product = g_control.product;
  return g_control.vid_pid_answer;
}
#endif
