/*
 * Provides a drawing table whose functions note each request in one shared record instead of
 * rendering. An upload copies its vertices and indices into a heap mesh, and the mesh's address is
 * the handle that later draws, releases and forgets take. Draws are stored with their vertices
 * already looked up through the indices. A reset deletes the meshes, so no handle from before it
 * may be used afterwards.
 */
#include "tests/fixed_function/recorded_drawing.h"

namespace {

DrawingRecord record;

// With first 3 and count 3 this gives the vertices named by indices[3], indices[4] and indices[5];
// the range must lie inside the index array.
std::vector<CoreVertex> triangles(const CoreVertex* vertices, const std::uint32_t* indices, std::size_t first,
                                  std::size_t count) {
  std::vector<CoreVertex> drawn;
  for (std::size_t i = first; i < first + count; ++i) drawn.push_back(vertices[indices[i]]);
  return drawn;
}

void* upload(const CoreVertex* vertices, std::size_t vertexCount, const std::uint32_t* indices,
             std::size_t indexCount) {
  auto* mesh = new RecordedMesh{{vertices, vertices + vertexCount}, {indices, indices + indexCount}};
  record.meshes.push_back(mesh);
  return mesh;
}

// Sets a flag and frees nothing, so a test can still inspect the mesh until the reset.
void release(void* mesh) { static_cast<RecordedMesh*>(mesh)->released = true; }
void forget(void* mesh) { static_cast<RecordedMesh*>(mesh)->forgotten = true; }

void draw(void* handle, std::uint32_t firstIndex, std::uint32_t indexCount, const DrawState& state) {
  const auto* mesh = static_cast<const RecordedMesh*>(handle);
  record.draws.push_back(
      {mesh, triangles(mesh->vertices.data(), mesh->indices.data(), firstIndex, indexCount), state});
}

void drawOnce(const CoreVertex* vertices, std::size_t, const std::uint32_t* indices, std::size_t indexCount,
              const DrawState& state) {
  record.draws.push_back({nullptr, triangles(vertices, indices, 0, indexCount), state});
}

void clear(GLbitfield, const float*, double) { ++record.clears; }
void viewport(int x, int y, int width, int height) {
  record.viewport[0] = x;
  record.viewport[1] = y;
  record.viewport[2] = width;
  record.viewport[3] = height;
}
void flush() { ++record.flushes; }

constexpr CoreDrawing drawing = {&upload, &release, &forget, &draw, &drawOnce, &clear, &viewport, &flush};

}  // namespace

const CoreDrawing& recordedDrawing() { return drawing; }
DrawingRecord& drawingRecord() { return record; }

void resetDrawingRecord() {
  // The record owns the meshes through plain pointers, so they are deleted before the assignment
  // drops the list.
  for (RecordedMesh* mesh : record.meshes) delete mesh;
  record = {};
}
