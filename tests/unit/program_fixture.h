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
#include "gl/gl.h"
#include "solids/face_state.h"
#include "tests/recording/recording_library.h"
#include "tests/unit/expected_bits.h"
#include "tests/unit/runtime_bits.h"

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

class ProgramTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Selects a solid the way main and the keys do, and clears the record.
  static void select(int solid);

  // The strips one face emits, built into a display list on its own with
  // `n` mesh divisions and bulge factor `bulge`.
  template <typename EmitFace>
  static std::vector<EmittedStrip> compileFace(EmitFace emitFace, int n, float bulge);

  // The strips of the one face a renderer compiles into its list, with `n`
  // mesh divisions and bulge factor `bulge`.
  static std::vector<EmittedStrip> rendererFace(void (*render)(), int n, float bulge);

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

// Checks a float's bit pattern, glibc's or, where the platform's runtime
// makes another, the runtime's (runtime_bits.h), and shows both values when
// they differ.
#define EXPECT_FLOAT_BITS(value, bits)                                \
  EXPECT_EQ(bitsOf(value), onThisRuntime(bits)) << "value " << (value) \
                                                << ", expected " << floatFromBits(onThisRuntime(bits))

std::vector<EmittedStrip> emittedStrips(const std::vector<RecordedCall>& calls);

template <typename EmitFace>
std::vector<EmittedStrip> ProgramTest::compileFace(EmitFace emitFace, int n, float bulge) {
  meshDivisions = n;
  bulgeFactor = bulge;
  recording().forgetFrame();
  glNewList(1, GL_COMPILE);
  emitFace();
  glEndList();
  return emittedStrips(recording().calls);
}

// Checks the vertices of a table against the strips of a face.
void expectVertexBits(const std::vector<EmittedStrip>& strips, const struct ExpectedVertex* first,
                      std::size_t count);
template <std::size_t Count>
void expectVertexBits(const std::vector<EmittedStrip>& strips, const ExpectedVertex (&table)[Count]) {
  expectVertexBits(strips, table, Count);
}

#define EXPECT_VERTEX_BITS(vertex, nx, ny, nz, px, py, pz) \
  do {                                                     \
    EXPECT_FLOAT_BITS((vertex).normal[0], nx);             \
    EXPECT_FLOAT_BITS((vertex).normal[1], ny);             \
    EXPECT_FLOAT_BITS((vertex).normal[2], nz);             \
    EXPECT_FLOAT_BITS((vertex).position[0], px);           \
    EXPECT_FLOAT_BITS((vertex).position[1], py);           \
    EXPECT_FLOAT_BITS((vertex).position[2], pz);           \
  } while (false)
