// The trace a crash leaves in a test's output, should one come back: a
// program that dies of a fault under withCrashReport says so, with its
// stack, and still dies of that fault.
#include <gtest/gtest.h>

#include "harness/child_process.h"
#include "harness/crash_report.h"

namespace {

TEST(CrashReport, AProgramThatDiesOfAFaultLeavesItsStack) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer's build reports faults with its own runtime";
#endif
  ProcessOptions options;
  options.environment = withCrashReport({});
  const ProcessResult result = runProcess({"/bin/sh", "-c", "kill -SEGV $$"}, options);
  EXPECT_EQ(result.signal, 11);
  EXPECT_EQ(result.err.rfind("plenara test: the program met Segmentation fault; its stack:\n", 0), 0u) << result.err;
  EXPECT_NE(result.err.find("libc.so"), std::string::npos) << "no frames: " << result.err;
}

}  // namespace
