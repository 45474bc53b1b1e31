// The core's drawing over OpenGL ES 3.0 (and WebGL 2, which is the same):
// programs in GLSL ES 3.00 that transform each vertex and light it with
// OpenGL 1.1's lighting equation, front and back, and a vertex array of its
// own for every list. As a fixed-function GL does, it writes one program for
// each combination of the state that shapes the lighting (the shading, the
// lights and whether each is at infinity, two sides, normalising), with the
// lights' loop unrolled and nothing left to branch on, and keeps each.
#include "platform/fixed_function/es3_drawing.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// What a program is written for.
struct ProgramKey {
  bool flat;
  bool lighting;
  bool twoSided;
  bool normalize;
  bool frontShiny;  // the shininess is not 0: 0 gives (n·h)^0 = 1
  bool backShiny;
  int lightCount;
  unsigned positional;      // bit i: light i is at a point, not at infinity
  unsigned frontSpecular;   // bit i: light i's specular light on the front is not black
  unsigned backSpecular;
  // Where the vertices' normals and colours come from: each its own way
  // (the flags say), all from the mesh, or all the current one.
  enum Source { eachVertex, mesh, current };
  Source normals;
  Source colours;

  std::uint64_t value() const {
    return std::uint64_t{flat} | std::uint64_t{lighting} << 1 | std::uint64_t{twoSided} << 2 |
           std::uint64_t{normalize} << 3 | std::uint64_t{frontShiny} << 4 | std::uint64_t{backShiny} << 5 |
           std::uint64_t(lightCount) << 6 | std::uint64_t{positional} << 10 | std::uint64_t{frontSpecular} << 18 |
           std::uint64_t{backSpecular} << 26 | std::uint64_t(normals) << 34 | std::uint64_t(colours) << 36;
  }
};

bool isBlack(const float colour[4]) { return colour[0] == 0.0f && colour[1] == 0.0f && colour[2] == 0.0f; }

struct Mesh;
ProgramKey::Source normalsOf(const Mesh& mesh);
ProgramKey::Source coloursOf(const Mesh& mesh);

ProgramKey keyOf(const DrawState& s, const Mesh& mesh) {
  ProgramKey key = {s.flat, s.lighting, s.lighting && s.twoSided, s.normalize, s.frontShininess != 0.0f,
                    s.backShininess != 0.0f, s.lighting ? s.lightCount : 0, 0, 0, 0, normalsOf(mesh),
                    coloursOf(mesh)};
  for (int i = 0; i < key.lightCount; ++i) {
    if (s.lightPositions[i][3] != 0.0f) key.positional |= 1u << i;
    if (!isBlack(s.front.specular[i])) key.frontSpecular |= 1u << i;
    if (!isBlack(s.back.specular[i])) key.backSpecular |= 1u << i;
  }
  return key;
}

constexpr const char* vertexDeclarations = R"(
uniform mat4 modelviewProjection;
uniform mat4 modelview;
uniform mat3 normals;
uniform vec4 lightPositions[LIGHTS];
uniform vec3 lightDirections[LIGHTS];
uniform vec3 halfVectors[LIGHTS];
uniform vec4 diffuse[2 * LIGHTS];  // the front's, then the back's
uniform vec4 frontSpecular[LIGHTS];
uniform vec4 backSpecular[LIGHTS];
uniform vec4 frontScene;
uniform vec4 backScene;
uniform float frontShininess;
uniform float backShininess;
uniform float frontAlpha;
uniform float backAlpha;
uniform vec3 currentNormal;
uniform vec4 currentColour;

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 colour;
layout(location = 3) in vec2 fromCurrent;
)";

// Light i of OpenGL 1.1 section 2.13.1, without attenuation or spot and
// with the viewer at infinity: its diffuse light by n·L, and its specular
// light by (n·h)^shininess where n·L > 0 and it is not black (its ambient
// light is in the scene's term). The back is lit with the normal turned
// round, so its dot products are the front's negated.
std::string lightTerms(const ProgramKey& key, int i) {
  const std::string at = "[" + std::to_string(i) + "]";
  const std::string frontDiffuse = "diffuse" + at;
  const std::string backDiffuse = "diffuse[LIGHTS + " + std::to_string(i) + "]";
  std::string code = "  {\n";
  if ((key.positional >> i & 1) != 0) {
    code += "    vec3 toLight = normalize(lightPositions" + at + ".xyz / lightPositions" + at + ".w - eye);\n"
            "    float nDotL = dot(n, toLight);\n"
            "    float nDotH = dot(n, normalize(toLight + vec3(0.0, 0.0, 1.0)));\n";
  } else {
    code += "    float nDotL = dot(n, lightDirections" + at + ");\n";
    if (((key.frontSpecular | key.backSpecular) >> i & 1) != 0)
      code += "    float nDotH = dot(n, halfVectors" + at + ");\n";
  }
  const auto side = [&](const char* name, const std::string& diffuse, const char* sign, const char* comparison,
                        bool shiny, unsigned specular) {
    std::string s = std::string("    ") + name + " += max(" + sign + "nDotL, 0.0) * " + diffuse + ".rgb;\n";
    if ((specular >> i & 1) == 0) return s;
    s += std::string("    if (nDotL ") + comparison + " 0.0) " + name + " += " +
         (shiny ? std::string("pow(max(") + sign + "nDotH, 0.0), " + name + "Shininess)" : std::string("1.0")) +
         " * " + name + "Specular" + at + ".rgb;\n";
    return s;
  };
  code += side("front", frontDiffuse, "", ">", key.frontShiny, key.frontSpecular);
  if (key.twoSided) code += side("back", backDiffuse, "-", "<", key.backShiny, key.backSpecular);
  return code + "  }\n";
}

// The colours a vertex hands on: the front one, and the back one where the
// fragment chooses between them.
std::string colourOutputs(const ProgramKey& key, const char* direction) {
  const std::string shading = key.flat ? "flat " : "";
  std::string code = shading + direction + " vec4 frontColour;\n";
  if (key.twoSided) code += shading + direction + " vec4 backColour;\n";
  return code;
}

std::string vertexShader(const ProgramKey& key) {
  // The uniform arrays hold the lights there are, so that the GL keeps no
  // more of them than it uses.
  std::string code = "#define LIGHTS " + std::to_string(key.lightCount > 0 ? key.lightCount : 1) + "\n" +
                     vertexDeclarations + colourOutputs(key, "out") +
                     "\nvoid main() {\n"
                     "  gl_Position = modelviewProjection * vec4(position, 1.0);\n";
  const char* const colourFrom[] = {"fromCurrent.y > 0.5 ? currentColour : colour", "colour", "currentColour"};
  const char* const normalFrom[] = {"fromCurrent.x > 0.5 ? currentNormal : normal", "normal", "currentNormal"};
  if (!key.lighting) return code + "  frontColour = " + colourFrom[key.colours] + ";\n}\n";
  code += std::string("  vec3 n = normals * (") + normalFrom[key.normals] + ");\n";
  if (key.normalize) code += "  n = normalize(n);\n";
  if (key.positional != 0) code += "  vec3 eye = (modelview * vec4(position, 1.0)).xyz;\n";
  code += "  vec3 front = frontScene.rgb;\n";
  if (key.twoSided) code += "  vec3 back = backScene.rgb;\n";
  for (int i = 0; i < key.lightCount; ++i) code += lightTerms(key, i);
  code += "  frontColour = vec4(clamp(front, 0.0, 1.0), clamp(frontAlpha, 0.0, 1.0));\n";
  if (key.twoSided) code += "  backColour = vec4(clamp(back, 0.0, 1.0), clamp(backAlpha, 0.0, 1.0));\n";
  return code + "}\n";
}

std::string fragmentShader(const ProgramKey& key) {
  return "precision highp float;\n" + colourOutputs(key, "in") +
         "out vec4 fragmentColour;\n\nvoid main() { fragmentColour = " +
         (key.twoSided ? "gl_FrontFacing ? frontColour : backColour" : "frontColour") + "; }\n";
}

struct Program {
  GLuint name = 0;
  GLint modelviewProjection, modelview, normals, lightPositions, lightDirections, halfVectors;
  GLint diffuse, frontSpecular, backSpecular;
  GLint frontScene, backScene, frontShininess, backShininess, frontAlpha, backAlpha;
  GLint currentNormal, currentColour;
  // What its uniforms hold, so that a draw sets only what changed: the
  // program's copies of a face differ in their matrix and colour alone.
  DrawState loaded;
  bool anyLoaded = false;
};

struct Mesh {
  GLuint vertexArray = 0;
  GLuint buffers[2] = {};  // vertices, indices
  // When every vertex takes its colour from the current one, or all have
  // the same flags, those arrays are left off and a constant stands in: the
  // GL then fetches less for each vertex.
  bool colours = true;
  bool flags = true;
  float constantFlags[2] = {};
  GLenum indexType = GL_UNSIGNED_INT;  // 16 bits where the vertices are few enough
  // The highest vertex index: a ranged draw spares the GL a search of the
  // indices for it.
  GLuint lastVertex = 0;
  // What the buffers hold, so that a mesh filled again much as it was (a
  // list that a program makes anew each frame) sends only what changed.
  bool plainVertices = false;
  std::size_t vertexBytes = 0;  // none: the layout is not set yet
  std::vector<std::uint32_t> indices;
};

ProgramKey::Source normalsOf(const Mesh& mesh) {
  if (mesh.flags) return ProgramKey::eachVertex;
  return mesh.constantFlags[0] != 0.0f ? ProgramKey::current : ProgramKey::mesh;
}

ProgramKey::Source coloursOf(const Mesh& mesh) {
  if (mesh.flags) return ProgramKey::eachVertex;
  return mesh.constantFlags[1] != 0.0f ? ProgramKey::current : ProgramKey::mesh;
}

// A position and a normal: what most lists' vertices need alone.
struct PlainVertex {
  float position[3];
  float normal[3];
};

// One context per process: its programs, and the mesh that immediate
// primitives stream through. Made by startEs3Drawing and freed by
// stopEs3Drawing, which a backend calls from the program's exit hooks: by
// then the module's static objects may be gone, so none is kept that needs
// destroying.
struct Es3State {
  std::map<std::uint64_t, Program> programs;
  const Program* inUse = nullptr;
  Mesh streamed;
  bool depthTesting = false;
  // What was last bound and set, so that a draw like the one before it
  // leaves them be; not known where other code may have changed them.
  bool vertexArrayKnown = false;
  GLuint boundVertexArray = 0;
  bool constantFlagsKnown = false;
  float constantFlags[2] = {};
  // Meshes of lists that are gone, to be filled again: the program makes
  // and deletes a list every frame.
  std::vector<Mesh*> spare;
  std::vector<PlainVertex> plainVertices;  // room for a mesh's plain vertices on their way
};
Es3State* es3State = nullptr;

GLuint compile(GLenum kind, const std::string& body, std::string& failure) {
  const std::string source = "#version 300 es\n" + body;
  const char* text = source.c_str();
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE) return shader;
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  failure = std::string("a shader of the core does not compile: ") + log;
  glDeleteShader(shader);
  return 0;
}

bool link(const ProgramKey& key, Program& program, std::string& failure) {
  const GLuint vertex = compile(GL_VERTEX_SHADER, vertexShader(key), failure);
  const GLuint fragment = vertex != 0 ? compile(GL_FRAGMENT_SHADER, fragmentShader(key), failure) : 0;
  if (fragment == 0) {
    if (vertex != 0) glDeleteShader(vertex);
    return false;
  }
  program.name = glCreateProgram();
  glAttachShader(program.name, vertex);
  glAttachShader(program.name, fragment);
  glLinkProgram(program.name);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(program.name, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) return failure = "the core's shaders do not link", false;
  const auto at = [&](const char* name) { return glGetUniformLocation(program.name, name); };
  program.modelviewProjection = at("modelviewProjection");
  program.modelview = at("modelview");
  program.normals = at("normals");
  program.lightPositions = at("lightPositions");
  program.lightDirections = at("lightDirections");
  program.halfVectors = at("halfVectors");
  program.diffuse = at("diffuse");
  program.frontSpecular = at("frontSpecular");
  program.backSpecular = at("backSpecular");
  program.frontScene = at("frontScene");
  program.backScene = at("backScene");
  program.frontShininess = at("frontShininess");
  program.backShininess = at("backShininess");
  program.frontAlpha = at("frontAlpha");
  program.backAlpha = at("backAlpha");
  program.currentNormal = at("currentNormal");
  program.currentColour = at("currentColour");
  return true;
}

// The program for this state, written the first time it is asked for.
Program* programFor(const ProgramKey& key) {
  std::map<std::uint64_t, Program>& programs = es3State->programs;
  auto found = programs.find(key.value());
  if (found != programs.end()) return &found->second;
  Program program;
  std::string failure;
  if (!link(key, program, failure)) return nullptr;
  return &programs.emplace(key.value(), program).first->second;
}

void bindVertexArray(GLuint vertexArray) {
  if (es3State->vertexArrayKnown && es3State->boundVertexArray == vertexArray) return;
  glBindVertexArray(vertexArray);
  es3State->vertexArrayKnown = true;
  es3State->boundVertexArray = vertexArray;
}

void makeMesh(Mesh& mesh) {
  glGenVertexArrays(1, &mesh.vertexArray);
  glGenBuffers(2, mesh.buffers);
  glBindVertexArray(mesh.vertexArray);
  es3State->vertexArrayKnown = true;
  es3State->boundVertexArray = mesh.vertexArray;
  glBindBuffer(GL_ARRAY_BUFFER, mesh.buffers[0]);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.buffers[1]);
}

// The buffer bound at `target` holds `bytes` of `data`: written over where
// it is already that size, new storage where not.
void store(GLenum target, std::size_t bytes, const void* data, GLenum usage, std::size_t& storedBytes) {
  if (bytes == storedBytes && bytes > 0) return glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
  glBufferData(target, static_cast<GLsizeiptr>(bytes), data, usage);
  storedBytes = bytes;
}

void pointAt(GLuint index, GLint size, GLsizei stride, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

void pointAtWholeVertices() {
  constexpr GLsizei stride = sizeof(CoreVertex);
  pointAt(0, 3, stride, offsetof(CoreVertex, position));
  pointAt(1, 3, stride, offsetof(CoreVertex, normal));
  pointAt(2, 4, stride, offsetof(CoreVertex, colour));
  pointAt(3, 2, stride, offsetof(CoreVertex, normalFromCurrent));
}

void pointAtPlainVertices() {
  constexpr GLsizei stride = sizeof(PlainVertex);
  pointAt(0, 3, stride, offsetof(PlainVertex, position));
  pointAt(1, 3, stride, offsetof(PlainVertex, normal));
  glDisableVertexAttribArray(2);
  glDisableVertexAttribArray(3);
}

// The vertices into the mesh's buffer: whole, or as plain vertices where
// the colours and the flags are constants. The vertex array keeps its
// pointers while the layout stays.
void fillVertices(Mesh& mesh, const CoreVertex* vertices, std::size_t vertexCount, GLenum usage) {
  glBindBuffer(GL_ARRAY_BUFFER, mesh.buffers[0]);
  const bool plain = !mesh.colours && !mesh.flags;
  const bool layoutStays = mesh.vertexBytes > 0 && mesh.plainVertices == plain;
  mesh.plainVertices = plain;
  if (!plain) {
    store(GL_ARRAY_BUFFER, vertexCount * sizeof(CoreVertex), vertices, usage, mesh.vertexBytes);
    if (!layoutStays) pointAtWholeVertices();
    return;
  }
  std::vector<PlainVertex>& plainVertices = es3State->plainVertices;
  plainVertices.resize(vertexCount);
  for (std::size_t i = 0; i < vertexCount; ++i) {
    std::memcpy(plainVertices[i].position, vertices[i].position, sizeof plainVertices[i].position);
    std::memcpy(plainVertices[i].normal, vertices[i].normal, sizeof plainVertices[i].normal);
  }
  store(GL_ARRAY_BUFFER, vertexCount * sizeof(PlainVertex), plainVertices.data(), usage, mesh.vertexBytes);
  if (!layoutStays) pointAtPlainVertices();
}

// The indices into the mesh's buffer, unless it holds them already.
void fillIndices(Mesh& mesh, GLenum type, const std::uint32_t* indices, std::size_t indexCount, GLenum usage) {
  const bool same = mesh.indexType == type && mesh.indices.size() == indexCount &&
                    std::equal(indices, indices + indexCount, mesh.indices.begin());
  if (same) return;
  mesh.indexType = type;
  mesh.indices.assign(indices, indices + indexCount);
  if (type == GL_UNSIGNED_SHORT) {
    const std::vector<std::uint16_t> shortIndices(indices, indices + indexCount);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(std::uint16_t)),
                 shortIndices.data(), usage);
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(std::uint32_t)), indices,
                 usage);
  }
}

void fill(Mesh& mesh, const CoreVertex* vertices, std::size_t vertexCount, const std::uint32_t* indices,
          std::size_t indexCount, GLenum usage) {
  mesh.colours = false;
  mesh.flags = false;
  if (vertexCount > 0) {
    mesh.constantFlags[0] = vertices[0].normalFromCurrent;
    mesh.constantFlags[1] = vertices[0].colourFromCurrent;
  }
  for (std::size_t i = 0; i < vertexCount; ++i) {
    mesh.colours = mesh.colours || vertices[i].colourFromCurrent == 0.0f;
    mesh.flags = mesh.flags || vertices[i].normalFromCurrent != mesh.constantFlags[0] ||
                 vertices[i].colourFromCurrent != mesh.constantFlags[1];
  }
  bindVertexArray(mesh.vertexArray);
  fillVertices(mesh, vertices, vertexCount, usage);
  fillIndices(mesh, vertexCount <= 0xFFFF ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, indices, indexCount, usage);
  mesh.lastVertex = vertexCount > 0 ? static_cast<GLuint>(vertexCount - 1) : 0;
}

// True, and `loaded` made `now`, where they differ.
template <typename Value>
bool changed(Value& loaded, const Value& now, bool anyLoaded) {
  if (anyLoaded && std::memcmp(&loaded, &now, sizeof now) == 0) return false;
  std::memcpy(&loaded, &now, sizeof now);
  return true;
}

void setDiffuse(const Program& p, const DrawState& s) {
  float terms[2 * maximumLights][4];
  const std::size_t bytes = static_cast<std::size_t>(s.lightCount) * sizeof terms[0];
  std::memcpy(terms[0], s.front.diffuse[0], bytes);
  std::memcpy(terms[s.lightCount], s.back.diffuse[0], bytes);
  glUniform4fv(p.diffuse, 2 * s.lightCount, terms[0]);
}

void setLighting(Program& p, const DrawState& s) {
  DrawState& was = p.loaded;
  const bool any = p.anyLoaded && was.lightCount == s.lightCount;
  const GLsizei lights = s.lightCount;
  was.lightCount = s.lightCount;
  if (changed(was.lightPositions, s.lightPositions, any)) {
    glUniform4fv(p.lightPositions, lights, s.lightPositions[0]);
    glUniform3fv(p.lightDirections, lights, s.lightDirections[0]);
    glUniform3fv(p.halfVectors, lights, s.halfVectors[0]);
  }
  if (changed(was.frontScene, s.frontScene, any)) glUniform4fv(p.frontScene, 1, s.frontScene);
  if (changed(was.backScene, s.backScene, any)) glUniform4fv(p.backScene, 1, s.backScene);
  if (changed(was.frontShininess, s.frontShininess, any)) glUniform1f(p.frontShininess, s.frontShininess);
  if (changed(was.backShininess, s.backShininess, any)) glUniform1f(p.backShininess, s.backShininess);
  if (changed(was.frontAlpha, s.frontAlpha, any)) glUniform1f(p.frontAlpha, s.frontAlpha);
  if (changed(was.backAlpha, s.backAlpha, any)) glUniform1f(p.backAlpha, s.backAlpha);
  // A program that colours each copy of a shape its own way changes the
  // diffuse terms alone: both sides' go in one call.
  const bool frontDiffuseChanged = changed(was.front.diffuse, s.front.diffuse, any);
  if (changed(was.back.diffuse, s.back.diffuse, any) || frontDiffuseChanged) setDiffuse(p, s);
  if (changed(was.front.specular, s.front.specular, any))
    glUniform4fv(p.frontSpecular, lights, s.front.specular[0]);
  if (changed(was.back.specular, s.back.specular, any)) glUniform4fv(p.backSpecular, lights, s.back.specular[0]);
}

bool use(const DrawState& s, const Mesh& mesh) {
  Program* p = programFor(keyOf(s, mesh));
  if (p == nullptr) return false;
  if (es3State->inUse != p) glUseProgram(p->name);
  es3State->inUse = p;
  DrawState& was = p->loaded;
  const bool any = p->anyLoaded;
  if (changed(was.modelviewProjection, s.modelviewProjection, any))
    glUniformMatrix4fv(p->modelviewProjection, 1, GL_FALSE, s.modelviewProjection.m);
  if (changed(was.modelview, s.modelview, any)) {
    // Only the programs for lights at a point use the modelview itself.
    if (p->modelview >= 0) glUniformMatrix4fv(p->modelview, 1, GL_FALSE, s.modelview.m);
    glUniformMatrix3fv(p->normals, 1, GL_FALSE, s.normals.m);
  }
  if (changed(was.currentNormal, s.currentNormal, any)) glUniform3fv(p->currentNormal, 1, s.currentNormal);
  if (changed(was.currentColour, s.currentColour, any)) glUniform4fv(p->currentColour, 1, s.currentColour);
  if (s.lighting) setLighting(*p, s);
  p->anyLoaded = true;
  if (s.depthTest != es3State->depthTesting) {
    es3State->depthTesting = s.depthTest;
    s.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
  }
  return true;
}

void deleteMesh(Mesh* mesh) {
  if (es3State->boundVertexArray == mesh->vertexArray) es3State->boundVertexArray = 0;
  glDeleteVertexArrays(1, &mesh->vertexArray);
  glDeleteBuffers(2, mesh->buffers);
  delete mesh;
}

void* upload(const CoreVertex* vertices, std::size_t vertexCount, const std::uint32_t* indices,
             std::size_t indexCount) {
  Mesh* mesh = nullptr;
  if (!es3State->spare.empty()) {
    mesh = es3State->spare.back();
    es3State->spare.pop_back();
  } else {
    mesh = new Mesh;
    makeMesh(*mesh);
  }
  fill(*mesh, vertices, vertexCount, indices, indexCount, GL_STATIC_DRAW);
  return mesh;
}

// A few spare meshes are enough for a list made and deleted each frame.
constexpr std::size_t spareMeshes = 4;

void release(void* handle) {
  auto* mesh = static_cast<Mesh*>(handle);
  if (es3State->spare.size() < spareMeshes) es3State->spare.push_back(mesh);
  else deleteMesh(mesh);
}

void forget(void* handle) { delete static_cast<Mesh*>(handle); }

// The constants that stand in for arrays a mesh leaves off; they are the
// context's, not the vertex array's, so each draw sets them.
void bind(const Mesh& mesh) {
  bindVertexArray(mesh.vertexArray);
  if (mesh.flags) return;
  if (changed(es3State->constantFlags, mesh.constantFlags, es3State->constantFlagsKnown))
    glVertexAttrib4f(3, mesh.constantFlags[0], mesh.constantFlags[1], 0.0f, 1.0f);
  es3State->constantFlagsKnown = true;
}

void draw(void* handle, std::uint32_t firstIndex, std::uint32_t indexCount, const DrawState& state) {
  const Mesh& mesh = *static_cast<Mesh*>(handle);
  if (!use(state, mesh)) return;
  bind(mesh);
  const std::size_t indexSize = mesh.indexType == GL_UNSIGNED_SHORT ? sizeof(std::uint16_t) : sizeof(std::uint32_t);
  glDrawRangeElements(GL_TRIANGLES, 0, mesh.lastVertex, static_cast<GLsizei>(indexCount), mesh.indexType,
                 reinterpret_cast<const void*>(std::size_t{firstIndex} * indexSize));
}

void drawOnce(const CoreVertex* vertices, std::size_t vertexCount, const std::uint32_t* indices,
              std::size_t indexCount, const DrawState& state) {
  fill(es3State->streamed, vertices, vertexCount, indices, indexCount, GL_STREAM_DRAW);
  if (!use(state, es3State->streamed)) return;
  bind(es3State->streamed);
  glDrawRangeElements(GL_TRIANGLES, 0, es3State->streamed.lastVertex, static_cast<GLsizei>(indexCount),
                      es3State->streamed.indexType, nullptr);
}

void clear(GLbitfield mask, const float colour[4], double depth) {
  glClearColor(colour[0], colour[1], colour[2], colour[3]);
  glClearDepthf(static_cast<GLfloat>(depth));
  glClear(mask);
}

void viewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }

void flush() { glFlush(); }

constexpr CoreDrawing es3 = {&upload, &release, &forget, &draw, &drawOnce, &clear, &viewport, &flush};

}  // namespace

const CoreDrawing* startEs3Drawing(std::string& failure) {
  // The program without lighting is written at once, so that a GL whose
  // shaders do not build fails here rather than at the first frame.
  Program unlit;
  if (!link({}, unlit, failure)) return nullptr;
  es3State = new Es3State;
  es3State->programs.emplace(ProgramKey{}.value(), unlit);
  makeMesh(es3State->streamed);
  glDisable(GL_DEPTH_TEST);
  return &es3;
}

void stopEs3Drawing() {
  if (es3State == nullptr) return;
  for (auto& [key, program] : es3State->programs) glDeleteProgram(program.name);
  for (Mesh* mesh : es3State->spare) deleteMesh(mesh);
  glDeleteVertexArrays(1, &es3State->streamed.vertexArray);
  glDeleteBuffers(2, es3State->streamed.buffers);
  delete es3State;
  es3State = nullptr;
}

void forgetEs3Drawing() {
  if (es3State == nullptr) return;
  for (Mesh* mesh : es3State->spare) delete mesh;
  delete es3State;
  es3State = nullptr;
}

void resumeEs3Drawing() {
  if (es3State == nullptr) return;
  es3State->inUse = nullptr;
  es3State->depthTesting = true;
  es3State->vertexArrayKnown = false;
  es3State->constantFlagsKnown = false;
  glEnable(GL_DEPTH_TEST);
}
