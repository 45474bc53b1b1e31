// What the core asks of the GL beneath it: buffers of triangles uploaded
// once and drawn under a state the core has worked out, and the frame's
// clear, viewport and flush. es3_drawing.cpp does it over OpenGL ES 3.0;
// the core's tests put a recorder in its place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/fixed_function/core_state.h"

// What the enabled lights add at a vertex, light by light: their diffuse and
// specular colours multiplied with the material's.
struct LightTerms {
  float diffuse[maximumLights][4];
  float specular[maximumLights][4];
};

// Everything a draw needs, worked out on the CPU in float.
struct DrawState {
  Matrix4 modelviewProjection;  // projection × modelview
  Matrix4 modelview;
  Matrix3 normals;              // the inverse transpose of the modelview's 3 × 3
  bool lighting = false;
  bool normalize = false;
  bool twoSided = false;
  bool flat = false;
  bool depthTest = false;
  int lightCount = 0;           // the enabled lights, in order, first
  float lightPositions[maximumLights][4] = {};  // eye coordinates; w = 0 for a direction
  // For a light at infinity (w = 0): the unit vector towards it, and the
  // unit half vector between it and the viewer at infinity, (0, 0, 1).
  float lightDirections[maximumLights][3] = {};
  float halfVectors[maximumLights][3] = {};
  LightTerms front = {};
  LightTerms back = {};
  // The material's emission, and the scene's and every light's ambient
  // light on it: what a side gets at any vertex.
  float frontScene[4] = {};
  float backScene[4] = {};
  float frontShininess = 0.0f;
  float backShininess = 0.0f;
  float frontAlpha = 1.0f;      // the diffuse alpha, which a lit vertex takes
  float backAlpha = 1.0f;
  // What vertices that take the current normal or colour take.
  float currentNormal[3] = {};
  float currentColour[4] = {};
};

struct CoreDrawing {
  // Uploads a list's vertices and indices; the handle of what was made.
  void* (*upload)(const CoreVertex* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                  std::size_t indexCount);
  void (*release)(void* mesh);
  // Frees a mesh whose GL objects went with a lost context, with no GL call.
  void (*forget)(void* mesh);
  // Draws indices first to first + count of an uploaded mesh as triangles.
  void (*draw)(void* mesh, std::uint32_t firstIndex, std::uint32_t indexCount, const DrawState& state);
  // Draws triangles that are not kept, as glBegin and glEnd outside a list
  // make them.
  void (*drawOnce)(const CoreVertex* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                   std::size_t indexCount, const DrawState& state);
  void (*clear)(GLbitfield mask, const float colour[4], double depth);
  void (*viewport)(int x, int y, int width, int height);
  void (*flush)();
};
