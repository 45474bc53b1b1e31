// glBegin to glEnd: the current normal and colour carried to each vertex,
// and the primitive cut into triangles, each triangle's last vertex the one
// whose colour flat shading takes, as OpenGL 1.1 has it for each mode.
#include <algorithm>
#include <cstring>

#include "platform/fixed_function/core_internal.h"
#include "platform/fixed_function/fixed_function_core.h"

namespace {

bool isTriangleMode(GLenum mode) {
  return mode == GL_TRIANGLES || mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN ||
         mode == GL_QUADS || mode == GL_QUAD_STRIP || mode == GL_POLYGON;
}

// The triangles of `count` vertices of `mode`, as indices from `first`,
// wound as the primitive is, the provoking vertex last.
void triangulate(GLenum mode, std::uint32_t first, std::uint32_t count, std::vector<std::uint32_t>& into) {
  const auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    into.insert(into.end(), {first + a, first + b, first + c});
  };
  switch (mode) {
    case GL_TRIANGLES:
      for (std::uint32_t i = 0; i + 2 < count; i += 3) triangle(i, i + 1, i + 2);
      break;
    case GL_TRIANGLE_STRIP:  // every second triangle turned, to keep the winding
      for (std::uint32_t i = 0; i + 2 < count; ++i)
        i % 2 == 0 ? triangle(i, i + 1, i + 2) : triangle(i + 1, i, i + 2);
      break;
    case GL_TRIANGLE_FAN:
      for (std::uint32_t i = 1; i + 1 < count; ++i) triangle(0, i, i + 1);
      break;
    case GL_QUADS:  // quad i, j, k, l is flat-shaded with l
      for (std::uint32_t i = 0; i + 3 < count; i += 4) {
        triangle(i, i + 1, i + 3);
        triangle(i + 1, i + 2, i + 3);
      }
      break;
    case GL_QUAD_STRIP:  // quad 2i, 2i + 1, 2i + 3, 2i + 2 is flat-shaded with 2i + 3
      for (std::uint32_t i = 0; i + 3 < count; i += 2) {
        triangle(i, i + 1, i + 3);
        triangle(i + 2, i, i + 3);
      }
      break;
    case GL_POLYGON:  // flat-shaded with its first vertex
      for (std::uint32_t i = 1; i + 1 < count; ++i) triangle(i, i + 1, 0);
      break;
  }
}

std::uint64_t hashOf(const CoreVertex& vertex) {
  static_assert(sizeof(CoreVertex) % sizeof(std::uint32_t) == 0);
  std::uint32_t words[sizeof(CoreVertex) / sizeof(std::uint32_t)];
  std::memcpy(words, &vertex, sizeof vertex);
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the words
  for (std::uint32_t word : words) hash = (hash ^ word) * 1099511628211ull;
  return hash ^ (hash >> 29);
}

void rehash(FixedFunctionCore& core, std::size_t slots) {
  core.vertexSlots.assign(slots, noVertex);
  const std::vector<CoreVertex>& vertices = core.compiled.vertices;
  for (std::uint32_t i = 0; i < vertices.size(); ++i) {
    std::size_t slot = hashOf(vertices[i]) & (slots - 1);
    while (core.vertexSlots[slot] != noVertex) slot = (slot + 1) & (slots - 1);
    core.vertexSlots[slot] = i;
  }
}

// The index of `vertex` among the list's vertices, kept there if it is new.
// Two vertices are the same when every bit of them is.
std::uint32_t keptVertex(FixedFunctionCore& core, const CoreVertex& vertex) {
  std::vector<CoreVertex>& vertices = core.compiled.vertices;
  if (core.vertexSlots.size() < 2 * (vertices.size() + 1)) rehash(core, std::max<std::size_t>(64, 4 * vertices.size()));
  const std::size_t mask = core.vertexSlots.size() - 1;
  for (std::size_t slot = hashOf(vertex) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t at = core.vertexSlots[slot];
    if (at == noVertex) {
      core.vertexSlots[slot] = static_cast<std::uint32_t>(vertices.size());
      vertices.push_back(vertex);
      return core.vertexSlots[slot];
    }
    if (std::memcmp(&vertices[at], &vertex, sizeof vertex) == 0) return at;
  }
}

// A list's primitive: its vertices join the list's buffer once each, its
// triangles the list's indices, and the list's last draw if nothing came
// between.
void keepPrimitive(FixedFunctionCore& core) {
  DisplayList& list = core.compiled;
  const auto count = static_cast<std::uint32_t>(core.primitive.vertices.size());
  const auto firstIndex = static_cast<std::uint32_t>(list.indices.size());
  std::vector<std::uint32_t>& triangles = core.primitiveTriangles;
  triangles.clear();
  triangulate(core.primitive.mode, 0, count, triangles);
  std::vector<std::uint32_t>& kept = core.primitiveVertices;
  kept.resize(count);
  for (std::uint32_t i = 0; i < count; ++i) kept[i] = keptVertex(core, core.primitive.vertices[i]);
  for (std::uint32_t index : triangles) list.indices.push_back(kept[index]);
  const auto indexCount = static_cast<std::uint32_t>(list.indices.size()) - firstIndex;
  if (indexCount == 0) return;
  if (!list.commands.empty() && list.commands.back().kind == ListCommand::draw) {
    list.commands.back().indexCount += indexCount;
    return;
  }
  ListCommand draw = {ListCommand::draw};
  draw.firstIndex = firstIndex;
  draw.indexCount = indexCount;
  list.commands.push_back(draw);
}

void drawPrimitive(FixedFunctionCore& core) {
  std::vector<std::uint32_t> indices;
  const std::vector<CoreVertex>& vertices = core.primitive.vertices;
  triangulate(core.primitive.mode, 0, static_cast<std::uint32_t>(vertices.size()), indices);
  if (indices.empty()) return;
  core.drawing->drawOnce(vertices.data(), vertices.size(), indices.data(), indices.size(), drawState(core));
}

}  // namespace

namespace core {

void glBegin(FixedFunctionCore& core, GLenum mode) {
  if (refusedInsidePrimitive(core)) return;
  if (!isTriangleMode(mode)) return refuse(core, GL_INVALID_ENUM);
  core.primitive = {true, mode, {}};
}

void glEnd(FixedFunctionCore& core) {
  if (!core.primitive.open) return refuse(core, GL_INVALID_OPERATION);
  core.primitive.open = false;
  if (core.compiling != 0) keepPrimitive(core);
  else drawPrimitive(core);
  core.primitive.vertices.clear();
}

// Outside a list, the current normal and colour change at once. In a list
// they are kept for the vertices after them, and the last of them becomes
// current again when the list is called.
void glNormal3f(FixedFunctionCore& core, GLfloat x, GLfloat y, GLfloat z) {
  const float normal[3] = {x, y, z};
  if (core.compiling == 0) {
    std::memcpy(core.currentNormal, normal, sizeof normal);
    return;
  }
  std::memcpy(core.listNormal, normal, sizeof normal);
  core.listSetNormal = core.normalToKeep = true;
}

void glColor3f(FixedFunctionCore& core, GLfloat red, GLfloat green, GLfloat blue) {
  const float colour[4] = {red, green, blue, 1.0f};
  if (core.compiling == 0) {
    std::memcpy(core.currentColour, colour, sizeof colour);
    return;
  }
  std::memcpy(core.listColour, colour, sizeof colour);
  core.listSetColour = core.colourToKeep = true;
}

// A vertex outside glBegin and glEnd draws nothing, as in GL.
void glVertex3f(FixedFunctionCore& core, GLfloat x, GLfloat y, GLfloat z) {
  if (!core.primitive.open) return;
  CoreVertex vertex = {{x, y, z}, {}, {}, 0.0f, 0.0f};
  if (core.compiling == 0) {
    std::memcpy(vertex.normal, core.currentNormal, sizeof vertex.normal);
    std::memcpy(vertex.colour, core.currentColour, sizeof vertex.colour);
  } else {
    std::memcpy(vertex.normal, core.listNormal, sizeof vertex.normal);
    std::memcpy(vertex.colour, core.listColour, sizeof vertex.colour);
    vertex.normalFromCurrent = core.listSetNormal ? 0.0f : 1.0f;
    vertex.colourFromCurrent = core.listSetColour ? 0.0f : 1.0f;
  }
  core.primitive.vertices.push_back(vertex);
}

}  // namespace core
