/*
 * Draws captured frames with plain WebGL 2 from buffers that are filled once. prepareWebglBaseline
 * links the shaders, uploads the vertices of all the frames and sets the lights; drawBaselineFrame
 * then walks one frame's operations, keeps the matrix stack itself and issues one indexed draw for
 * each captured draw of the face. The GL context must be current throughout, and it may be shared
 * with other drawing code, so each frame binds and enables what it needs. The caller owns the
 * returned baseline and hands it to releaseWebglBaseline at the end.
 */
#include "bench/web/webgl_baseline.h"

#include <GLES3/gl3.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/fixed_function/matrix.h"

namespace {

// Every frame's face has the same strips: one index buffer serves them all,
// and frame f's vertices follow frame f - 1's in the vertex buffer.
constexpr int floatsPerVertex = 6;  // normal, then position
constexpr GLenum quadStripMode = 0x0008;  // OpenGL 1.1's GL_QUAD_STRIP; the other strips are triangle strips
// GL's default material ambient, which the program leaves as it is.
constexpr float materialAmbient = 0.2f;
constexpr GLenum diffuseParameter = 0x1201;  // OpenGL 1.1's GL_DIFFUSE

// Lights each vertex twice, for the normal and its reverse, as two-sided fixed-function lighting
// does. Only the key light adds a highlight, and only on a side turned towards it. The sum is
// clamped at the end: with diffuse 0.8, a key term of 0.5 and a fill term of 0.25, the lights add
// 0.4 and 0.2 to the scene's share.
const char* const vertexShader = R"(#version 300 es
uniform mat4 modelviewProjection;
uniform mat3 normals;
uniform vec3 diffuse;
uniform vec3 scene;
uniform vec3 toKeyLight;
uniform vec3 toFillLight;
uniform vec3 keyHalfVector;
uniform vec3 specular;
uniform float shininess;
layout(location = 0) in vec3 normal;
layout(location = 1) in vec3 position;
out vec3 frontColour;
out vec3 backColour;

vec3 lit(vec3 n) {
  float key = dot(n, toKeyLight);
  vec3 colour = scene + max(key, 0.0) * diffuse + max(dot(n, toFillLight), 0.0) * diffuse;
  if (key > 0.0) colour += pow(max(dot(n, keyHalfVector), 0.0), shininess) * specular;
  return min(colour, vec3(1.0));
}

void main() {
  vec3 n = normalize(normals * normal);
  frontColour = lit(n);
  backColour = lit(-n);
  gl_Position = modelviewProjection * vec4(position, 1.0);
}
)";

// Which side shows is known only once the triangle is rasterised, so both colours arrive
// interpolated and one is picked here. The winding of the indices decides which.
const char* const fragmentShader = R"(#version 300 es
precision mediump float;
in vec3 frontColour;
in vec3 backColour;
out vec4 colour;
void main() { colour = vec4(gl_FrontFacing ? frontColour : backColour, 1.0); }
)";

// Returns 0 on failure, a name GL never gives to a shader, after printing the start of the
// compiler's log.
GLuint compiled(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char log[512] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  std::fprintf(stderr, "the baseline's shader does not compile: %s\n", log);
  glDeleteShader(shader);
  return 0;
}

GLuint linkedProgram() {
  const GLuint vertex = compiled(GL_VERTEX_SHADER, vertexShader);
  const GLuint fragment = compiled(GL_FRAGMENT_SHADER, fragmentShader);
  if (vertex == 0 || fragment == 0) return 0;
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // A shader that is still attached is only marked for deletion and goes when the program does.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  glDeleteProgram(program);
  return 0;
}

// The vector must not be zero, since its length is the divisor.
void unitVector(const float in[3], float out[3]) {
  const float length = std::sqrt(in[0] * in[0] + in[1] * in[1] + in[2] * in[2]);
  for (int i = 0; i < 3; ++i) out[i] = in[i] / length;
}

}  // namespace

// Holds the GL names that releaseWebglBaseline frees, and what a frame needs on the CPU.
// operations[f] goes with the f-th run of verticesPerFace vertices in the buffer.
struct WebglBaseline {
  GLuint program = 0;
  GLuint vertexArray = 0;
  GLuint vertices = 0;
  GLuint indices = 0;
  GLsizei indexCount = 0;
  GLsizei verticesPerFace = 0;
  std::vector<std::vector<CapturedOperation>> operations;  // of each frame
  GLint modelviewProjection = -1;
  GLint normals = -1;
  GLint diffuse = -1;
  Matrix4 projection = {};
  std::vector<Matrix4> modelviews;  // the stack; the top is the current matrix
};

namespace {

// The strips of the first frame's face as the indices of their triangles,
// cut as the core cuts them. (Strips joined by WebGL 2's primitive restart
// are far slower in Chromium.)
std::vector<std::uint16_t> triangleIndices(const CapturedFrame& frame) {
  std::vector<std::uint16_t> indices;
  // Where the current strip's vertices begin within the face; the corners below count from there.
  int first = 0;
  const auto triangle = [&](int a, int b, int c) {
    // The indices have 16 bits, so a face may have 65,535 vertices at most: index 65,535 itself is
    // WebGL 2's restart mark, and higher ones would wrap.
    for (int corner : {a, b, c}) indices.push_back(static_cast<std::uint16_t>(first + corner));
  };
  for (const CapturedStrip& strip : frame.face) {
    const int count = static_cast<int>(strip.interleaved.size() / floatsPerVertex);
    if (strip.mode == quadStripMode) {
      // Vertices 0 to 3 form the quad 0 1 3 2, cut into 0 1 3 and 2 0 3, which wind the same way.
      // Six vertices give two quads and so 12 indices.
      for (int i = 0; i + 3 < count; i += 2) triangle(i, i + 1, i + 3), triangle(i + 2, i, i + 3);
    } else {
      // Every second triangle of a strip winds the other way, so its first two corners are
      // exchanged: four vertices give 0 1 2 and 2 1 3. Without this, gl_FrontFacing would pick the
      // wrong colour for it.
      for (int i = 0; i + 2 < count; ++i) i % 2 == 0 ? triangle(i, i + 1, i + 2) : triangle(i + 1, i, i + 2);
    }
    first += count;
  }
  return indices;
}

void upload(WebglBaseline* baseline, const std::vector<CapturedFrame>& frames) {
  std::vector<GLfloat> interleaved;
  for (const CapturedFrame& frame : frames) {
    for (const CapturedStrip& strip : frame.face)
      interleaved.insert(interleaved.end(), strip.interleaved.begin(), strip.interleaved.end());
    baseline->operations.push_back(frame.operations);
  }
  // There must be at least one frame; the first one's strips stand for those of all the others.
  const std::vector<std::uint16_t> indices = triangleIndices(frames.front());
  baseline->indexCount = static_cast<GLsizei>(indices.size());
  // Two frames of 24 floats each make 48 / 6 / 2 = 4 vertices a face. This holds only while the
  // frames have equally many.
  baseline->verticesPerFace = static_cast<GLsizei>(interleaved.size() / floatsPerVertex / frames.size());
  glGenVertexArrays(1, &baseline->vertexArray);
  glBindVertexArray(baseline->vertexArray);
  glGenBuffers(1, &baseline->vertices);
  glBindBuffer(GL_ARRAY_BUFFER, baseline->vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(GLfloat)),
               interleaved.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &baseline->indices);
  // The vertex array remembers this binding and the enabled attributes, so it must be bound by
  // now. It does not remember the array buffer's binding, which drawBaselineFrame therefore makes
  // again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, baseline->indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
               indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glBindVertexArray(0);
}

// The program's lights and material, which stay as they are for the run.
void setLighting(const WebglBaseline* baseline, const BaselineLighting& lighting) {
  const GLuint program = baseline->program;
  // Uniforms are set on the program in use, and stay with it, so once is enough.
  glUseProgram(program);
  float toKey[3], toFill[3], half[3];
  unitVector(lighting.keyLightPosition, toKey);
  unitVector(lighting.fillLightPosition, toFill);
  // The viewer counts as infinitely far along +z, so one half vector serves all vertices. A key
  // light along (1, 0, 0) gives (1, 0, 1), about (0.71, 0, 0.71) at unit length.
  const float keyPlusViewer[3] = {toKey[0], toKey[1], toKey[2] + 1.0f};
  unitVector(keyPlusViewer, half);
  glUniform3fv(glGetUniformLocation(program, "toKeyLight"), 1, toKey);
  glUniform3fv(glGetUniformLocation(program, "toFillLight"), 1, toFill);
  glUniform3fv(glGetUniformLocation(program, "keyHalfVector"), 1, half);
  const GLfloat* ambient = lighting.sceneAmbient;
  glUniform3f(glGetUniformLocation(program, "scene"), materialAmbient * ambient[0], materialAmbient * ambient[1],
              materialAmbient * ambient[2]);
  glUniform3fv(glGetUniformLocation(program, "specular"), 1, lighting.specular);
  glUniform1f(glGetUniformLocation(program, "shininess"), lighting.shininess);
}

// Every copy of a frame's face reads the same vertices.
void pointAtFrame(const WebglBaseline* baseline, int frame) {
  // In bytes: with 4 vertices a face, frame 2 begins at 2 * 4 * 6 * 4 = 192. WebGL 2 has no draw
  // call that adds a base vertex to the indices, so the attribute pointers move instead.
  const auto offset = static_cast<std::intptr_t>(frame) * baseline->verticesPerFace * floatsPerVertex *
                      static_cast<std::intptr_t>(sizeof(GLfloat));
  // The pointer takes the array buffer bound at this moment, so the vertices must be bound before
  // the call.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, floatsPerVertex * sizeof(GLfloat),
                        reinterpret_cast<const void*>(offset));
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, floatsPerVertex * sizeof(GLfloat),
                        reinterpret_cast<const void*>(offset + 3 * sizeof(GLfloat)));
}

// Draws one copy of the face under the top matrix. The program and vertex array must be in use,
// and pointAtFrame must have chosen the frame.
void drawFace(const WebglBaseline* baseline) {
  const Matrix4& modelview = baseline->modelviews.back();
  const Matrix4 modelviewProjection = baseline->projection * modelview;
  const Matrix3 normals = normalMatrix(modelview);
  glUniformMatrix4fv(baseline->modelviewProjection, 1, GL_FALSE, modelviewProjection.m);
  glUniformMatrix3fv(baseline->normals, 1, GL_FALSE, normals.m);
  glDrawElements(GL_TRIANGLES, baseline->indexCount, GL_UNSIGNED_SHORT, nullptr);
}

// The new matrix goes on the right, as in glTranslatef and its kin, so the transformation given
// last reaches the vertices first.
void multiply(WebglBaseline* baseline, const Matrix4& by) {
  baseline->modelviews.back() = baseline->modelviews.back() * by;
}

}  // namespace

WebglBaseline* prepareWebglBaseline(const std::vector<CapturedFrame>& frames, const BaselineLighting& lighting) {
  auto* baseline = new WebglBaseline;
  baseline->program = linkedProgram();
  // Nothing but the struct needs freeing yet, so a failed link is reported as null before any
  // buffer exists.
  if (baseline->program == 0) return delete baseline, nullptr;
  baseline->modelviewProjection = glGetUniformLocation(baseline->program, "modelviewProjection");
  baseline->normals = glGetUniformLocation(baseline->program, "normals");
  baseline->diffuse = glGetUniformLocation(baseline->program, "diffuse");
  // The program's projection, as its reshape sets it.
  baseline->projection = frustumMatrix(-1.0, 1.0, -1.0, 1.0, 5.0, 15.0);
  upload(baseline, frames);
  setLighting(baseline, lighting);
  return baseline;
}

int baselineFrameCount(const WebglBaseline* baseline) { return static_cast<int>(baseline->operations.size()); }

void drawBaselineFrame(WebglBaseline* baseline, int frame) {
  glUseProgram(baseline->program);
  glBindVertexArray(baseline->vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, baseline->vertices);
  glEnable(GL_DEPTH_TEST);
  pointAtFrame(baseline, frame);
  // Each frame starts from a single identity matrix, whatever the frame before left. Its pops may
  // not outnumber its pushes, or back() would have no matrix to give.
  baseline->modelviews.assign(1, identityMatrix());
  for (const CapturedOperation& op : baseline->operations[static_cast<std::size_t>(frame)]) {
    switch (op.kind) {
      case CapturedKind::clear:
        // The clear values are context state that other drawing may have changed, so they are set
        // before each clear.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepthf(1.0f);
        glClear(op.first);
        break;
      case CapturedKind::push: baseline->modelviews.push_back(baseline->modelviews.back()); break;
      case CapturedKind::pop: baseline->modelviews.pop_back(); break;
      case CapturedKind::translate:
        multiply(baseline, translationMatrix(op.values[0], op.values[1], op.values[2]));
        break;
      case CapturedKind::scale: multiply(baseline, scalingMatrix(op.values[0], op.values[1], op.values[2])); break;
      case CapturedKind::rotate:
        multiply(baseline, rotationMatrix(op.values[0], op.values[1], op.values[2], op.values[3]));
        break;
      case CapturedKind::material:
        // The program gives each copy of the face its colour as the diffuse
        // colour of both sides.
        if (op.second == diffuseParameter) glUniform3fv(baseline->diffuse, 1, op.values);
        break;
      case CapturedKind::draw: drawFace(baseline); break;
      case CapturedKind::flush: glFlush(); break;
      // The face is already in the buffers, so there is no list to build or remove, and the
      // browser presents the canvas without a swap.
      case CapturedKind::compile:
      case CapturedKind::remove:
      case CapturedKind::swap: break;
    }
  }
  // Unbound so that attribute or index buffer calls made elsewhere cannot alter this vertex array.
  glBindVertexArray(0);
}

// A finish may return before the work is done; reading a pixel back may not.
void finishWebglWork() {
  GLubyte pixel[4];
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

// Needs a baseline that is not null; the pointer is dead afterwards.
void releaseWebglBaseline(WebglBaseline* baseline) {
  glDeleteBuffers(1, &baseline->vertices);
  glDeleteBuffers(1, &baseline->indices);
  glDeleteVertexArrays(1, &baseline->vertexArray);
  glDeleteProgram(baseline->program);
  delete baseline;
}
