// One QApplication for the whole test program, made as the program makes it
// before the first test and destroyed after the last (widgets need it;
// gtest_main does not make it).
#pragma once

#include "reportdesigner/designer/launcher.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace quorlan::testing {

class QtApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "quorlan_test";
    static char* argv[] = {name, nullptr};
    app_ = MakeApplication(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

}  // namespace quorlan::testing
