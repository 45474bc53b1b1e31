/*
 * Gives each test a program state put back to its load values and the recording library as its GL,
 * then turns the calls that library records into data a test can compare. The helpers that select
 * a solid or render a face clear the record at a fixed moment, so a later read covers just the
 * work in question. emittedStrips rebuilds strips from the flat list of calls, and
 * expectVertexBits compares them with a table bit by bit.
 */
#include "tests/unit/program_fixture.h"

#include "app/program_state.h"
#include "app/selection.h"
#include "gl/binding.h"

void ProgramTest::SetUp() {
  resetProgramState();
  // Both globals go back to defaults before the library is put in use, so nothing an earlier test
  // left in them carries over.
  nextRecordingOptions = RecordingOptions{};
  nextScript = ScriptedRun{};
  useGlLibrary(recordingLibrary());
}

void ProgramTest::TearDown() {
  static_cast<const TinyglFunctions*>(recordingLibraryHeader.interface)
      ->destroyGlContext(glContext);
  glContext = nullptr;
}

void ProgramTest::select(int solid) {
  activeSolid = solid;
  applySolidSelection();
  // Cleared after the selection, so the glShadeModel call it makes doesn't appear in the test's
  // record.
  recording().forgetFrame();
}

std::vector<EmittedStrip> ProgramTest::rendererFace(void (*render)(), int n, float bulge) {
  static const RgbaColour anyColour = {0.5f, 0.5f, 0.5f, 1.0f};
  // This path skips select, so the slots, null after a reset, get a colour here before the
  // renderer reads them.
  for (const RgbaColour*& colour : faceColours) colour = &anyColour;
  meshDivisions = n;
  bulgeFactor = bulge;
  recording().forgetFrame();
  render();
  return emittedStrips(recording().calls);
}

std::vector<std::string> ProgramTest::recordedTexts() { return callTexts(recording().calls); }

std::vector<RecordedCall> ProgramTest::callsNamed(const char* name) {
  std::vector<RecordedCall> found;
  for (const RecordedCall& call : recording().calls)
    if (std::string_view(call.name) == name) found.push_back(call);
  return found;
}

std::vector<EmittedStrip> emittedStrips(const std::vector<RecordedCall>& calls) {
  std::vector<EmittedStrip> strips;
  float normal[3] = {};
  for (const RecordedCall& call : calls) {
    // Calls made outside a list, such as the replays and matrix calls, are no part of the face.
    if (!call.compiled) continue;
    const std::string_view name = call.name;
    if (name == "glBegin") {
      strips.push_back({static_cast<unsigned int>(call.arguments[0]), {}});
    } else if (name == "glNormal3f") {
      // The normal is kept across vertices and strips, as GL keeps its current normal, so one
      // glNormal3f serves the vertices up to the next.
      for (int i = 0; i < 3; ++i) normal[i] = call.floatArgument(i);
    } else if (name == "glVertex3f" && !strips.empty()) {
      strips.back().vertices.push_back(
          {{normal[0], normal[1], normal[2]},
           {call.floatArgument(0), call.floatArgument(1), call.floatArgument(2)}});
    }
  }
  return strips;
}

void expectVertexBits(const std::vector<EmittedStrip>& strips, const ExpectedVertex* first,
                      std::size_t count) {
  for (const ExpectedVertex* expected = first; expected != first + count; ++expected) {
    SCOPED_TRACE(expected->point);
    // The fatal checks come before the indexing, so a face that is too short fails the test and is
    // not read past its end.
    ASSERT_LT(static_cast<std::size_t>(expected->strip), strips.size());
    const EmittedStrip& strip = strips[static_cast<std::size_t>(expected->strip)];
    ASSERT_LT(static_cast<std::size_t>(expected->place), strip.vertices.size());
    const EmittedVertex& vertex = strip.vertices[static_cast<std::size_t>(expected->place)];
    EXPECT_VERTEX_BITS(vertex, expected->normal[0], expected->normal[1], expected->normal[2],
                       expected->position[0], expected->position[1], expected->position[2]);
  }
}
