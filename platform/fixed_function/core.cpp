/*
 * Keeps the state of a fixed-function OpenGL on the CPU and condenses it into the DrawState that a
 * CoreDrawing draws from. initialiseCore has to run first: it sets the drawing and puts an
 * identity matrix on both stacks, whose tops are read without a check. releaseCore frees the
 * display lists' meshes through that drawing, and rebuildCore moves the lists to a new one. Errors
 * work as in glGetError: refuse keeps the first one until coreError hands it out and clears it.
 */
#include <cmath>
#include <cstring>

#include "platform/fixed_function/core_internal.h"
#include "platform/fixed_function/fixed_function_core.h"

namespace {

void unit(float v[3]) {
  const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // A zero vector stays zero, as dividing by its length would give NaN.
  if (length == 0.0f) return;
  for (int i = 0; i < 3; ++i) v[i] /= length;
}

// For a light at infinity, what does not change from vertex to vertex.
void directionAndHalfVector(const Light& light, float direction[3], float half[3]) {
  // For a positional light the outputs are left alone and keep the zeros DrawState starts with.
  if (light.position[3] != 0.0f) return;
  for (int i = 0; i < 3; ++i) direction[i] = light.position[i];
  unit(direction);
  // Adds the viewer's direction (0, 0, 1): position (3, 0, 0, 0) gives direction (1, 0, 0), sum
  // (1, 0, 1) and half vector (0.707, 0, 0.707).
  for (int i = 0; i < 3; ++i) half[i] = direction[i] + (i == 2 ? 1.0f : 0.0f);
  unit(half);
}

void multiply(const float a[4], const float b[4], float into[4]) {
  for (int i = 0; i < 4; ++i) into[i] = a[i] * b[i];
}

// The terms of OpenGL 1.1's lighting equation that do not depend on the
// vertex, for one side: the emission, the scene's ambient light on the
// material and each light's ambient light on it (no light is attenuated
// or a spot), then each light's diffuse and specular colours on it.
void lightSide(const FixedFunctionCore& core, const Material& material, float scene[4], LightTerms& terms) {
  for (int i = 0; i < 4; ++i) scene[i] = material.emission[i] + core.sceneAmbient[i] * material.ambient[i];
  int enabled = 0;
  for (const Light& light : core.lights) {
    if (!light.enabled) continue;
    for (int i = 0; i < 3; ++i) scene[i] += light.ambient[i] * material.ambient[i];
    multiply(light.diffuse, material.diffuse, terms.diffuse[enabled]);
    multiply(light.specular, material.specular, terms.specular[enabled]);
    // Slots are filled without gaps, in the same order as in drawState, so that terms and
    // positions match: with lights 0 and 2 enabled, light 2 is in slot 1 of both.
    ++enabled;
  }
}

}  // namespace

void initialiseCore(FixedFunctionCore& core, const CoreDrawing& drawing) {
  core = FixedFunctionCore{};
  core.drawing = &drawing;
  core.matrixMode = GL_MODELVIEW;
  core.shadeModel = GL_SMOOTH;
  core.modelview = {identityMatrix()};
  core.projection = {identityMatrix()};
  // Light 0 alone is white by default.
  constexpr float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  std::memcpy(core.lights[0].diffuse, white, sizeof white);
  std::memcpy(core.lights[0].specular, white, sizeof white);
}

void releaseCore(FixedFunctionCore& core) {
  for (auto& [name, list] : core.lists)
    if (list.mesh != nullptr) core.drawing->release(list.mesh);
  core.lists.clear();
}

// For a lost GL context: the old meshes are forgotten through the old drawing, so that loop must
// come before core.drawing changes. Each list is then uploaded again from the vertices and indices
// it kept.
void rebuildCore(FixedFunctionCore& core, const CoreDrawing& drawing) {
  for (auto& [name, list] : core.lists) {
    if (list.mesh != nullptr) core.drawing->forget(list.mesh);
    list.mesh = nullptr;
  }
  core.drawing = &drawing;
  for (auto& [name, list] : core.lists)
    if (!list.indices.empty())
      list.mesh = drawing.upload(list.vertices.data(), list.vertices.size(), list.indices.data(), list.indices.size());
  if (core.viewportSet) drawing.viewport(core.viewport[0], core.viewport[1], core.viewport[2], core.viewport[3]);
}

GLenum coreError(FixedFunctionCore& core) {
  const GLenum error = core.error;
  core.error = GL_NO_ERROR;
  return error;
}

void refuse(FixedFunctionCore& core, GLenum error) {
  if (core.error == GL_NO_ERROR) core.error = error;
}

// True tells the caller to give up, with the error for a call between glBegin and glEnd already
// recorded.
bool refusedInsidePrimitive(FixedFunctionCore& core) {
  if (!core.primitive.open) return false;
  refuse(core, GL_INVALID_OPERATION);
  return true;
}

// Any mode but GL_PROJECTION means modelview. The reference is to the top of the stack, so it must
// not be kept across a push or pop.
Matrix4& currentMatrix(FixedFunctionCore& core) {
  return core.matrixMode == GL_PROJECTION ? core.projection.back() : core.modelview.back();
}

DrawState drawState(const FixedFunctionCore& core) {
  DrawState state;
  state.modelview = core.modelview.back();
  state.modelviewProjection = core.projection.back() * state.modelview;
  state.normals = normalMatrix(state.modelview);
  state.lighting = core.lighting;
  state.normalize = core.normalize;
  state.twoSided = core.twoSided;
  state.flat = core.shadeModel == GL_FLAT;
  state.depthTest = core.depthTest;
  for (const Light& light : core.lights) {
    if (!light.enabled) continue;
    std::memcpy(state.lightPositions[state.lightCount], light.position, sizeof light.position);
    directionAndHalfVector(light, state.lightDirections[state.lightCount], state.halfVectors[state.lightCount]);
    ++state.lightCount;
  }
  lightSide(core, core.front, state.frontScene, state.front);
  lightSide(core, core.back, state.backScene, state.back);
  state.frontShininess = core.front.shininess;
  state.backShininess = core.back.shininess;
  state.frontAlpha = core.front.diffuse[3];
  state.backAlpha = core.back.diffuse[3];
  std::memcpy(state.currentNormal, core.currentNormal, sizeof state.currentNormal);
  std::memcpy(state.currentColour, core.currentColour, sizeof state.currentColour);
  return state;
}
