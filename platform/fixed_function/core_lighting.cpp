// The capabilities, the shade model, the material and the lights, as
// OpenGL 1.1 keeps them; drawState() works out what the lighting equation
// needs from them at each draw.
#include <algorithm>
#include <cstring>

#include "platform/fixed_function/core_internal.h"
#include "platform/fixed_function/fixed_function_core.h"

namespace {

constexpr GLenum firstLight = GL_LIGHT0;

// With maximumLights at 8 this accepts GL_LIGHT0 to GL_LIGHT0 + 7, so subtracting firstLight gives
// an index from 0 to 7 into core.lights. Callers must test this before they index.
bool isLight(GLenum light) { return light >= firstLight && light < firstLight + maximumLights; }

// How many floats GL reads through the pointer for `pname`.
int valuesFor(GLenum pname) {
  // The scalar parameters may point at a single float, so reading four there would run past the
  // caller's data.
  return pname == GL_SHININESS || pname == GL_LIGHT_MODEL_TWO_SIDE || pname == GL_LIGHT_MODEL_LOCAL_VIEWER ? 1
                                                                                                            : 4;
}

// Copies the floats at once, since the caller may change or free its array before the list is
// called. The parameter name that decides the count is `first` for a light model and `second` for
// materials and lights.
ListCommand withValues(ListCommand::Kind kind, GLenum first, GLenum second, const GLfloat* params) {
  ListCommand command = {kind, first, second};
  // This runs before the callers make their own null check, so it needs one here.
  if (params != nullptr) std::copy_n(params, valuesFor(kind == ListCommand::lightModel ? first : second), command.values);
  return command;
}

// Expects a name that isMaterialParameter accepts and a pointer that is not null; any other name
// changes nothing.
void setMaterial(Material& material, GLenum pname, const GLfloat* params) {
  switch (pname) {
    case GL_AMBIENT: std::copy_n(params, 4, material.ambient); break;
    case GL_DIFFUSE: std::copy_n(params, 4, material.diffuse); break;
    case GL_AMBIENT_AND_DIFFUSE:
      std::copy_n(params, 4, material.ambient);
      std::copy_n(params, 4, material.diffuse);
      break;
    case GL_SPECULAR: std::copy_n(params, 4, material.specular); break;
    case GL_EMISSION: std::copy_n(params, 4, material.emission); break;
    case GL_SHININESS: material.shininess = params[0]; break;
  }
}

// Must match the cases of setMaterial: a name added only here would be accepted and then have no
// effect.
bool isMaterialParameter(GLenum pname) {
  return pname == GL_AMBIENT || pname == GL_DIFFUSE || pname == GL_AMBIENT_AND_DIFFUSE ||
         pname == GL_SPECULAR || pname == GL_EMISSION || pname == GL_SHININESS;
}

// A position is kept in eye coordinates: the modelview at the call carries it.
void toEyeCoordinates(const Matrix4& modelview, const GLfloat* p, float into[4]) {
  // The matrix times p as a column. Under a modelview that only moves by -5 along z, (1, 2, 3, 1)
  // becomes (1, 2, -2, 1), while a direction, with w = 0, is not moved. p is read again for each
  // row, so `into` must not be the same array.
  for (int row = 0; row < 4; ++row)
    into[row] = ((modelview.at(row, 0) * p[0] + modelview.at(row, 1) * p[1]) + modelview.at(row, 2) * p[2]) +
                modelview.at(row, 3) * p[3];
}

}  // namespace

namespace core {

void glEnable(FixedFunctionCore& core, GLenum cap) {
  if (refusedInsidePrimitive(core) || keptInList(core, {ListCommand::enable, cap})) return;
  // Turning a light on does not turn on GL_LIGHTING; the two flags are kept apart.
  if (isLight(cap)) core.lights[cap - firstLight].enabled = true;
  else if (cap == GL_LIGHTING) core.lighting = true;
  else if (cap == GL_DEPTH_TEST) core.depthTest = true;
  else if (cap == GL_NORMALIZE) core.normalize = true;
  else refuse(core, GL_INVALID_ENUM);
}

void glShadeModel(FixedFunctionCore& core, GLenum mode) {
  if (refusedInsidePrimitive(core) || keptInList(core, {ListCommand::shadeModel, mode})) return;
  if (mode != GL_FLAT && mode != GL_SMOOTH) return refuse(core, GL_INVALID_ENUM);
  core.shadeModel = mode;
}

void glMaterialfv(FixedFunctionCore& core, GLenum face, GLenum pname, const GLfloat* params) {
  if (refusedInsidePrimitive(core) || keptInList(core, withValues(ListCommand::material, face, pname, params)))
    return;
  if ((face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK) || !isMaterialParameter(pname))
    return refuse(core, GL_INVALID_ENUM);
  // The null test comes first because the range test reads params[0]. The range is written as a
  // negation so that NaN is refused as well; 0 and 128 themselves pass.
  if (params == nullptr || (pname == GL_SHININESS && !(params[0] >= 0.0f && params[0] <= 128.0f)))
    return refuse(core, GL_INVALID_VALUE);
  // Each face is skipped only when the other one alone is named, so GL_FRONT_AND_BACK passes both
  // tests and sets both materials.
  if (face != GL_BACK) setMaterial(core.front, pname, params);
  if (face != GL_FRONT) setMaterial(core.back, pname, params);
}

void glLightfv(FixedFunctionCore& core, GLenum light, GLenum pname, const GLfloat* params) {
  if (refusedInsidePrimitive(core) || keptInList(core, withValues(ListCommand::light, light, pname, params)))
    return;
  if (!isLight(light) || (pname != GL_AMBIENT && pname != GL_DIFFUSE && pname != GL_SPECULAR &&
                          pname != GL_POSITION))
    return refuse(core, GL_INVALID_ENUM);
  if (params == nullptr) return refuse(core, GL_INVALID_VALUE);
  Light& target = core.lights[light - firstLight];
  switch (pname) {
    case GL_AMBIENT: std::copy_n(params, 4, target.ambient); break;
    case GL_DIFFUSE: std::copy_n(params, 4, target.diffuse); break;
    case GL_SPECULAR: std::copy_n(params, 4, target.specular); break;
    // Only GL_POSITION can get here, as the check above refused the rest. The top of the modelview
    // stack is used whatever the matrix mode, and later matrix changes do not move the light. A
    // position in a list is transformed when the list runs, by the modelview of that moment.
    default: toEyeCoordinates(core.modelview.back(), params, target.position); break;
  }
}

// The core has a non-local viewer only: a local one is refused.
void glLightModelfv(FixedFunctionCore& core, GLenum pname, const GLfloat* params) {
  // The parameter name goes in `first`, where withValues looks for it and where the replay reads
  // it back.
  if (refusedInsidePrimitive(core) || keptInList(core, withValues(ListCommand::lightModel, pname, 0, params)))
    return;
  if (pname != GL_LIGHT_MODEL_AMBIENT && pname != GL_LIGHT_MODEL_TWO_SIDE && pname != GL_LIGHT_MODEL_LOCAL_VIEWER)
    return refuse(core, GL_INVALID_ENUM);
  if (params == nullptr) return refuse(core, GL_INVALID_VALUE);
  // The ambient colour takes four floats; the two switches below read only params[0].
  if (pname == GL_LIGHT_MODEL_AMBIENT) std::copy_n(params, 4, core.sceneAmbient);
  else if (pname == GL_LIGHT_MODEL_TWO_SIDE) core.twoSided = params[0] != 0.0f;
  else if (params[0] != 0.0f) refuse(core, GL_INVALID_ENUM);
}

}  // namespace core
