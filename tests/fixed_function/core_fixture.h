// A fixed-function core over the recorded drawing, fresh for each test.
#pragma once

#include <gtest/gtest.h>

#include "platform/fixed_function/core_enumerants.h"
#include "platform/fixed_function/fixed_function_core.h"
#include "tests/fixed_function/recorded_drawing.h"

class CoreTest : public testing::Test {
 protected:
  void SetUp() override {
    resetDrawingRecord();
    initialiseCore(core, recordedDrawing());
  }
  void TearDown() override {
    releaseCore(core);
    resetDrawingRecord();
  }

  FixedFunctionCore core;
};
