// The state of the fixed-function core: what OpenGL 1.1 keeps for the part
// of it that tinygl carries, with its initial values.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/fixed_function/matrix.h"
#include "platform/tinygl/tinygl.h"

inline constexpr int maximumLights = 8;
inline constexpr std::size_t maximumStackDepth = 32;
inline constexpr int maximumListNesting = 64;
inline constexpr std::uint32_t noVertex = 0xFFFFFFFFu;

struct CoreVertex {
  float position[3];
  float normal[3];
  float colour[4];
  // 1 where a list's vertex came before the list set a normal (or a
  // colour): it takes the current one when the list is called.
  float normalFromCurrent;
  float colourFromCurrent;
};

struct Material {
  float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  float specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float shininess = 0.0f;
};

struct Light {
  bool enabled = false;
  float ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float diffuse[4] = {0.0f, 0.0f, 0.0f, 1.0f};   // light 0's is white
  float specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};  // light 0's is white
  float position[4] = {0.0f, 0.0f, 1.0f, 0.0f};  // in eye coordinates, as given then
};

// One command kept in a display list other than the vertices.
struct ListCommand {
  enum Kind {
    enable, shadeModel, matrixMode, clear, hint, clearColor, clearDepth, rotate, translate, scale,
    loadIdentity, pushMatrix, popMatrix, frustum, callList, material, light, lightModel, viewport,
    color, normal, draw,
  };
  Kind kind;
  GLenum first = 0;   // the enumerants, in the call's order
  GLenum second = 0;
  double numbers[6] = {};  // the numbers, floats widened exactly
  float values[4] = {};    // the floats read through a pointer, as GL copies them
  // A draw: a run of triangles, indices first to first + count of the
  // list's index buffer.
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

struct DisplayList {
  std::vector<ListCommand> commands;
  std::vector<CoreVertex> vertices;
  std::vector<std::uint32_t> indices;
  void* mesh = nullptr;  // the vertices and indices as the GL beneath holds them
};

// Begin to End: the vertices of one primitive as they come.
struct Primitive {
  bool open = false;
  GLenum mode = 0;
  std::vector<CoreVertex> vertices;
};

struct CoreDrawing;

struct FixedFunctionCore {
  const CoreDrawing* drawing = nullptr;
  GLenum error = 0;  // the first error since it was last read, as glGetError keeps it

  GLenum matrixMode;
  std::vector<Matrix4> modelview;
  std::vector<Matrix4> projection;

  Material front;
  Material back;
  Light lights[maximumLights];
  float sceneAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  bool twoSided = false;
  bool lighting = false;
  bool depthTest = false;
  bool normalize = false;
  GLenum shadeModel;
  float clearColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  int viewport[4] = {};  // as last set, for a GL that has to start again
  bool viewportSet = false;
  double clearDepth = 1.0;

  float currentNormal[3] = {0.0f, 0.0f, 1.0f};
  float currentColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  Primitive primitive;

  std::map<GLuint, DisplayList> lists;
  GLuint compiling = 0;     // the list being compiled, or 0
  DisplayList compiled;     // what it holds so far
  // Where each vertex of the list being compiled is, by a hash of it, so
  // that a vertex that comes again is kept once: a strip's vertices come
  // again in the next strip. Empty slots hold noVertex.
  std::vector<std::uint32_t> vertexSlots;
  // The normal and colour a list sets as it is compiled, which do not
  // change the current ones until it is called.
  float listNormal[3] = {};
  float listColour[4] = {};
  bool listSetNormal = false;  // the list set a normal, or a colour, before the vertex now coming
  bool listSetColour = false;
  bool normalToKeep = false;   // set in the list since the last command it kept
  bool colourToKeep = false;
  int nesting = 0;          // glCallList within glCallList
  // Kept from list to list, so that a list made anew each frame allocates
  // little: a primitive's triangles and where its vertices went in the
  // list, and how many vertices the last list had.
  std::vector<std::uint32_t> primitiveTriangles;
  std::vector<std::uint32_t> primitiveVertices;
  std::size_t lastListVertices = 0;
};
