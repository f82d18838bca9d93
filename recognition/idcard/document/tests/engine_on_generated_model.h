// Test support: a test suite whose tests read cards through the ID-card
// engine, loaded once per suite from the model the test fixture generates.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "recognition/idcard/document/idcard_engine.h"
#include "tools/model_generator/testing/generated_model.h"

namespace mirrit::idcard::testing {

class EngineOnGeneratedModelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    const std::string folder = mirrit::testing::GeneratedModelFolder(&error);
    ASSERT_FALSE(folder.empty()) << error;
    ASSERT_EQ(InitIdCardEngine(folder.c_str()), 0);
  }
};

}  // namespace mirrit::idcard::testing
