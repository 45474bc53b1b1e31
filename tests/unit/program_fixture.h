// A test fixture that runs the program's procedures against the recording
// GL library, with the program-wide state as it is at load
// (resetProgramState puts it back so within a test).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "tests/recording/recording_library.h"

class ProgramTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Selects a solid the way main and the keys do, and clears the record.
  static void select(int solid);

  // The calls recorded since the last forgetFrame, as text.
  static std::vector<std::string> recordedTexts();
  // The recorded calls whose name is `name`.
  static std::vector<RecordedCall> callsNamed(const char* name);

  static GlContextState& gl() { return recording(); }
};

inline std::uint32_t bitsOf(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline float floatFromBits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Checks a float's bit pattern and shows both values when they differ.
#define EXPECT_FLOAT_BITS(value, bits) \
  EXPECT_EQ(bitsOf(value), (bits)) << "value " << (value) << ", expected " << floatFromBits(bits)

// The face a renderer compiled, as the calls it recorded between glNewList
// and glEndList.
struct EmittedVertex {
  float normal[3];
  float position[3];
};

struct EmittedStrip {
  unsigned int mode;
  std::vector<EmittedVertex> vertices;
};

std::vector<EmittedStrip> emittedStrips(const std::vector<RecordedCall>& calls);

#define EXPECT_VERTEX_BITS(vertex, nx, ny, nz, px, py, pz) \
  do {                                                     \
    EXPECT_FLOAT_BITS((vertex).normal[0], nx);             \
    EXPECT_FLOAT_BITS((vertex).normal[1], ny);             \
    EXPECT_FLOAT_BITS((vertex).normal[2], nz);             \
    EXPECT_FLOAT_BITS((vertex).position[0], px);           \
    EXPECT_FLOAT_BITS((vertex).position[1], py);           \
    EXPECT_FLOAT_BITS((vertex).position[2], pz);           \
  } while (false)
