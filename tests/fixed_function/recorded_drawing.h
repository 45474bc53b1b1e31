// A drawing for the core that keeps what the core asks of it: the meshes
// uploaded, and every draw with the state it came with. The core's tests
// put it where ES 3 would be.
#pragma once

#include <vector>

#include "platform/fixed_function/core_drawing.h"

struct RecordedMesh {
  std::vector<CoreVertex> vertices;
  std::vector<std::uint32_t> indices;
  bool released = false;
  bool forgotten = false;  // with the context it was made in
};

struct RecordedDraw {
  const RecordedMesh* mesh;  // null for a primitive drawn once
  std::vector<CoreVertex> vertices;  // the triangles' vertices, three by three
  DrawState state;
};

struct DrawingRecord {
  std::vector<RecordedMesh*> meshes;
  std::vector<RecordedDraw> draws;
  int clears = 0;
  int flushes = 0;
  int viewport[4] = {};
};

// The drawing, and what it has kept since reset.
const CoreDrawing& recordedDrawing();
DrawingRecord& drawingRecord();
void resetDrawingRecord();
