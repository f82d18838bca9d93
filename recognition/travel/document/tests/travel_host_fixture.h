// Test support: libmirrit.so loaded by path as a host loads it, with the fake
// FS533 scanner attached and a recognition data folder, plus this process's
// own travel engine on the same folder and a text drawer for rendering.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/scoped_env.h"
#include "recognition/scanner/fake_driver/fake_scanner_harness.h"
#include "recognition/scanner/page_transfer.h"
#include "recognition/travel/document/travel_doc_engine.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "tools/card_renderer/canvas.h"
#include "tools/card_renderer/text_drawing.h"

namespace mirrit::testing {

class TravelHostTest : public ::testing::Test {
 protected:
  // Loads the library and this process's engine on `folder`.
  void LoadHost(const std::string& folder) {
    harness_.AttachFs533();
    env_.Set("MIRRIT_DATA_DIR", folder);
    // Kept loaded to the end of the process, as a host keeps it.
    library_ = dlopen(MIRRIT_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ASSERT_NE(library_, nullptr) << dlerror();
    ASSERT_EQ(Get<int32_t (*)()>("LoadIdcardLibrary")(), 0);
    // The engine of this process, for what the result record does not hold.
    travel::ResetTravelEngineState();
    ASSERT_EQ(travel::InitTravelDocEngine(folder.c_str()), 0);
    drawer_ = cardrender::TextDrawer::Open();
    ASSERT_TRUE(drawer_);
  }
  void TearDown() override {
    if (library_ != nullptr) {
      Get<int32_t (*)()>("FreeIdcardLibrary")();
      dlclose(library_);
    }
    travel::ResetTravelEngineState();
  }

  template <typename F>
  F Get(const char* name) {
    return reinterpret_cast<F>(dlsym(library_, name));
  }

  // Serves the grey page to the fake scanner, top row first.
  void ServePage(const cardrender::EngineImage& image) {
    const int stride = (image.width + 3) / 4 * 4;
    scan_rows_.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    for (int y = 0; y < image.height; ++y)
      std::memcpy(&scan_rows_[static_cast<std::size_t>(y) * image.width],
                  &image.pixels[static_cast<std::size_t>(image.height - 1 - y) * stride], image.width);
    harness_.control().pages[0] = {scan_rows_.data(), image.width, image.height, image.width, kFs533LeadIn};
    harness_.control().pages[1] = harness_.control().pages[0];
  }

  FakeScannerHarness harness_{MIRRIT_FAKE_SCANNER_DRIVER};
  korvan::testing::ScopedEnv env_;
  void* library_ = nullptr;
  std::unique_ptr<cardrender::TextDrawer> drawer_;
  std::vector<uint8_t> scan_rows_;
};

}  // namespace mirrit::testing
