// The core's lighting on a real OpenGL ES 3 context (Mesa's, off screen):
// one flat-shaded triangle over a small surface, its colour read back and
// set against OpenGL 1.1's lighting equation worked out here in double.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/fixed_function/es3_drawing.h"
#include "platform/fixed_function/fixed_function_core.h"

namespace {

// The enumerants GLES3/gl3.h lacks, with OpenGL 1.1's values.
constexpr GLenum lightingCap = 0x0B50;
constexpr GLenum normalizeCap = 0x0BA1;
// Light i is named light0 + i.
constexpr GLenum light0 = 0x4000;
constexpr GLenum ambientParameter = 0x1200;
constexpr GLenum diffuseParameter = 0x1201;
constexpr GLenum specularParameter = 0x1202;
constexpr GLenum positionParameter = 0x1203;
constexpr GLenum emissionParameter = 0x1600;
constexpr GLenum shininessParameter = 0x1601;
constexpr GLenum frontFace = 0x0404;
constexpr GLenum backFace = 0x0405;
constexpr GLenum modelAmbient = 0x0B53;
constexpr GLenum twoSideModel = 0x0B52;
constexpr GLenum flatShading = 0x1D00;
constexpr GLenum triangles = 0x0004;
constexpr GLenum compile = 0x1300;

using Vector = std::array<double, 3>;
using Colour = std::array<float, 4>;

// A fourth position component of 0 makes the first three a direction towards the light; otherwise
// the light is a point at those three divided by the fourth.
struct CaseLight {
  Colour ambient, diffuse, specular;
  std::array<float, 4> position;  // eye coordinates: the modelview is the identity
};

// Of the four alphas only the diffuse one reaches the drawn colour.
struct Side {
  Colour ambient, diffuse, specular, emission;
  float shininess;
};

struct LightingCase {
  const char* name;
  std::vector<CaseLight> lights;
  Side front, back;
  Colour scene;
  // Sent as it stands, of whatever length: normalize decides whether the length is taken out or
  // scales the light.
  std::array<float, 3> normal;
  bool normalize;
  bool twoSided;
  bool seenFromBehind;  // the triangle wound clockwise on the screen
};

void PrintTo(const LightingCase& c, std::ostream* out) { *out << c.name; }

double dot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// A zero vector would give NaN, so no case may have a zero normal to normalise or a light at the
// lit vertex.
Vector unit(Vector v) {
  const double length = std::sqrt(dot(v, v));
  return {v[0] / length, v[1] / length, v[2] / length};
}

// The corners of the triangle, counter-clockwise; seen from behind, it is
// drawn the other way round. Flat shading takes the last vertex's colour.
constexpr float corners[3][2] = {{-1, -1}, {3, -1}, {-1, 3}};
// Reversing the index turns the winding and also changes the last vertex: (-1, 3) from the front,
// (-1, -1) from behind. Under identity matrices the triangle covers the whole square from -1 to 1,
// as its long edge passes through (1, 1).
const float* corner(const LightingCase& c, int v) { return corners[c.seenFromBehind ? 2 - v : v]; }

// OpenGL 1.1, section 2.13.1, at the triangle's last vertex (the modelview
// is the identity: its position is its place in eye space), with a viewer
// at infinity and no attenuation or spot.
Colour expected(const LightingCase& c) {
  const float* vertex = corner(c, 2);
  // Without two-sided lighting a face seen from behind keeps the front material and the normal as
  // given.
  const bool back = c.twoSided && c.seenFromBehind;
  const Side& m = back ? c.back : c.front;
  Vector n = {c.normal[0], c.normal[1], c.normal[2]};
  // When this is skipped the length counts: a normal of (0, 0, 0.5) under a light straight ahead
  // gives 0.5, so a red of emission 0.1 and diffuse 0.6 comes to 0.1 + 0.5 * 0.6 = 0.4, or level
  // 102.
  if (c.normalize) n = unit(n);
  if (back) n = {-n[0], -n[1], -n[2]};
  Colour result;
  for (int i = 0; i < 3; ++i) {
    double sum = m.emission[i] + static_cast<double>(c.scene[i]) * m.ambient[i];
    for (const CaseLight& light : c.lights) {
      const auto& p = light.position;
      // For the positional case the light at (0.5, 0, 2) seen from (-1, 3, 0) lies along (1.5, -3,
      // 2), of length 3.905. The normal (0, 0, 1) gives 2 / 3.905 = 0.512, and red is 0.512 * 0.5
      // * 0.7 = 0.179, level 46. The vertex's z is left out because it is drawn at 0.
      const Vector toLight = unit(p[3] == 0 ? Vector{p[0], p[1], p[2]}
                                            : Vector{p[0] / p[3] - vertex[0], p[1] / p[3] - vertex[1], p[2] / p[3]});
      const double nDotL = std::max(dot(n, toLight), 0.0);
      sum += static_cast<double>(light.ambient[i]) * m.ambient[i] + nDotL * light.diffuse[i] * m.diffuse[i];
      // A light behind the surface gives no highlight. The check also keeps the light at (0, 0,
      // -1) from the half vector, which would be zero and turn to NaN.
      if (nDotL > 0) {
        // The viewer at infinity lies along +z, so the half vector is the unit direction to the
        // light plus (0, 0, 1). With the normal (0.1, 0, 1) and the light straight ahead the
        // cosine is 0.995, and its 60th power about 0.74.
        const double nDotH = std::max(dot(n, unit({toLight[0], toLight[1], toLight[2] + 1})), 0.0);
        sum += std::pow(nDotH, m.shininess) * light.specular[i] * m.specular[i];
      }
    }
    // Clamped once, after all lights are summed: in the one-sided case seen from behind, red adds
    // up to about 1.28 and ends as 1.
    result[static_cast<std::size_t>(i)] = static_cast<float>(std::clamp(sum, 0.0, 1.0));
  }
  result[3] = std::clamp(m.diffuse[3], 0.0f, 1.0f);
  return result;
}

class LightingTest : public testing::TestWithParam<LightingCase> {
 protected:
  static constexpr int size = 16;

  void SetUp() override {
    // The entry point belongs to an extension and is looked up at run time. The surfaceless
    // platform needs no window system.
    const auto platformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    ASSERT_NE(platformDisplay, nullptr);
    display = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    ASSERT_TRUE(eglInitialize(display, nullptr, nullptr));
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                 EGL_RED_SIZE,     8,               EGL_GREEN_SIZE,      8,
                                 EGL_BLUE_SIZE,    8,               EGL_ALPHA_SIZE,      8,
                                 EGL_NONE};
    EGLint count = 0;
    // eglChooseConfig succeeds even when nothing matches, so the count is checked too.
    ASSERT_TRUE(eglChooseConfig(display, attributes, &config, 1, &count) && count == 1);
    ASSERT_TRUE(eglBindAPI(EGL_OPENGL_ES_API));
    const EGLint surfaceSize[] = {EGL_WIDTH, size, EGL_HEIGHT, size, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, surfaceSize);
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextVersion);
    // The context has to be current before the drawing is started, as that works through OpenGL ES
    // calls, and the core is then initialised with the drawing.
    ASSERT_TRUE(eglMakeCurrent(display, surface, surface, context));
    std::string failure;
    const CoreDrawing* drawing = startEs3Drawing(failure);
    ASSERT_NE(drawing, nullptr) << failure;
    initialiseCore(core, *drawing);
    coreViewport(core, 0, 0, size, size);
  }

  void TearDown() override {
    // The core and then its drawing go while the context is still current. The context is unbound
    // before it is destroyed, since EGL puts off destroying one that is current.
    releaseCore(core);
    stopEs3Drawing();
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglDestroySurface(display, surface);
    // The display stays initialised: terminating it unloads Mesa's driver,
    // and the leak checker of the sanitizer build then finds the little
    // the driver never frees, with no name to tell it by.
  }

  void setSide(GLenum face, const Side& side) {
    core::glMaterialfv(core, face, ambientParameter, side.ambient.data());
    core::glMaterialfv(core, face, diffuseParameter, side.diffuse.data());
    core::glMaterialfv(core, face, specularParameter, side.specular.data());
    core::glMaterialfv(core, face, emissionParameter, side.emission.data());
    core::glMaterialfv(core, face, shininessParameter, &side.shininess);
  }

  // The colour of the surface's middle pixel after one triangle over all of it.
  std::array<int, 4> drawn(const LightingCase& c) {
    // Capabilities are switched on and never off, which relies on SetUp giving each test a fresh
    // core.
    core::glEnable(core, lightingCap);
    if (c.normalize) core::glEnable(core, normalizeCap);
    for (std::size_t i = 0; i < c.lights.size(); ++i) {
      const GLenum light = light0 + static_cast<GLenum>(i);
      core::glEnable(core, light);
      core::glLightfv(core, light, ambientParameter, c.lights[i].ambient.data());
      core::glLightfv(core, light, diffuseParameter, c.lights[i].diffuse.data());
      core::glLightfv(core, light, specularParameter, c.lights[i].specular.data());
      // OpenGL transforms the position by the modelview of this moment; it is still the identity,
      // so the case's numbers are eye coordinates.
      core::glLightfv(core, light, positionParameter, c.lights[i].position.data());
    }
    setSide(frontFace, c.front);
    setSide(backFace, c.back);
    core::glLightModelfv(core, modelAmbient, c.scene.data());
    const float twoSided = c.twoSided ? 1.0f : 0.0f;
    core::glLightModelfv(core, twoSideModel, &twoSided);
    core::glShadeModel(core, flatShading);
    core::glClear(core, 0x4000);
    core::glBegin(core, triangles);
    for (int v = 0; v < 3; ++v) {
      // All three vertices share the normal, so only the last one's position can alter the flat
      // colour, and then only for a positional light.
      core::glNormal3f(core, c.normal[0], c.normal[1], c.normal[2]);
      core::glVertex3f(core, corner(c, v)[0], corner(c, v)[1], 0.0f);
    }
    core::glEnd(core);
    unsigned char pixel[4] = {};
    glReadPixels(size / 2, size / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
  }

  // The middle pixel after the list is called.
  std::array<int, 4> called(GLuint list) {
    // Sets no lights or material: the list is drawn under what an earlier call of drawn() left in
    // the core.
    core::glClear(core, 0x4000);
    core::glCallList(core, list);
    unsigned char pixel[4] = {};
    glReadPixels(size / 2, size / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
  }

  // Kept with the config as a member because the lost-context test makes a second context from the
  // same two.
  static constexpr EGLint contextVersion[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLConfig config = nullptr;
  EGLSurface surface = EGL_NO_SURFACE;
  EGLContext context = EGL_NO_CONTEXT;
  FixedFunctionCore core;
};

TEST_P(LightingTest, AVertexIsLitAsTheEquationSays) {
  const LightingCase& c = GetParam();
  const std::array<int, 4> got = drawn(c);
  ASSERT_EQ(coreError(core), 0u);
  const Colour want = expected(c);
  // One level of slack covers the rounding between the shader's arithmetic and the doubles used
  // here.
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(got[i], std::lround(want[i] * 255.0), 1) << "channel " << i << " wanted " << want[i];
}

const Colour black = {0, 0, 0, 1};
const Colour white = {1, 1, 1, 1};
const Side program = {{0.2f, 0.2f, 0.2f, 1}, {0.7f, 0.0f, 0.0f, 1}, {0.7f, 0.7f, 0.7f, 1}, black, 60};
// Has no red in its diffuse and no highlight, unlike the front material, so lighting the wrong
// side shows in the pixel.
const Side plainBack = {{0.3f, 0.3f, 0.3f, 1}, {0.0f, 0.6f, 0.2f, 1}, {0, 0, 0, 1}, black, 0};
const CaseLight key = {black, white, white, {1, 1, 1, 0}};
const CaseLight fill = {black, white, black, {-1, -1, 1, 0}};

// In the two-sided case seen from behind, the flipped normal turns away from both lights, leaving
// the scene's ambient: 0.5 * 0.3 = 0.15, level 38, in each colour. With the light behind, red is
// 0.2 * 0.2 + 0.1 * 0.2 = 0.06.
const LightingCase cases[] = {
    {"theProgramsLightsFacingTheViewer", {key, fill}, program, program, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 1}, true, true, false},
    {"aTinyNormalAsTheProgramEmits", {key, fill}, program, program, {0.5f, 0.5f, 0.5f, 1},
     {2e-7f, -1e-7f, 9e-7f}, true, true, false},
    {"theKeyLightsHighlight",
     {{black, {0.1f, 0.1f, 0.1f, 1}, white, {0, 0, 1, 0}}},
     program, program, {0.5f, 0.5f, 0.5f, 1}, {0.1f, 0, 1}, true, true, false},
    {"theBackOfATwoSidedFace", {key, fill}, program, plainBack, {0.5f, 0.5f, 0.5f, 1}, {0.2f, 0.3f, 0.9f}, true,
     true, true},
    {"theBackOfAOneSidedFaceIsLitAsTheFront", {key, fill}, program, plainBack, {0.5f, 0.5f, 0.5f, 1},
     {0.2f, 0.3f, 0.9f}, true, false, true},
    {"aLightBehindGivesAmbientOnly", {{{0.1f, 0.2f, 0.3f, 1}, white, white, {0, 0, -1, 0}}}, program, program,
     {0.2f, 0.2f, 0.2f, 1}, {0, 0, 1}, true, true, false},
    {"aPositionalLight", {{black, {0.5f, 0.5f, 0.9f, 1}, black, {0.5f, 0, 2, 1}}}, program, program,
     {0, 0, 0, 1}, {0, 0, 1}, true, false, false},
    {"anEmissionAndAnUnnormalisedNormal",
     {{black, white, black, {0, 0, 1, 0}}},
     {{0, 0, 0, 1}, {0.6f, 0.6f, 0.6f, 0.5f}, {0, 0, 0, 1}, {0.1f, 0.05f, 0, 1}, 0},
     plainBack, {0, 0, 0, 1}, {0, 0, 0.5f}, false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, LightingTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<LightingCase>& test) { return std::string(test.param.name); });

// A context lost (as a browser may take WebGL away) and a new one made: the
// core, built again on it, draws its list as before.
TEST_F(LightingTest, AListDrawsAsBeforeOnANewContextOnceTheCoreIsBuiltAgain) {
  // A TEST_F has no parameter, and GetParam() would fail here, so a case is taken from the table
  // directly.
  const LightingCase& c = cases[0];
  drawn(c);  // the lights and the material
  const GLuint list = core::glGenLists(core, 1);
  core::glNewList(core, list, compile);
  core::glBegin(core, triangles);
  for (int v = 0; v < 3; ++v) {
    core::glNormal3f(core, c.normal[0], c.normal[1], c.normal[2]);
    core::glVertex3f(core, corner(c, v)[0], corner(c, v)[1], 0.0f);
  }
  core::glEnd(core);
  core::glEndList(core);
  // Both readings go through called(), so they differ only in the context beneath.
  const std::array<int, 4> before = called(list);
  ASSERT_GT(before[0], 0) << "nothing lit to compare";

  // Unbound first, so that the context is really destroyed and not merely marked. The surface
  // belongs to the display and outlives it.
  ASSERT_TRUE(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT));
  eglDestroyContext(display, context);
  // Stored in the same member, so TearDown destroys the new context.
  context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextVersion);
  ASSERT_TRUE(eglMakeCurrent(display, surface, surface, context));
  // The old drawing's objects went with their context, so it is forgotten rather than stopped, and
  // this comes before a new one is started.
  forgetEs3Drawing();
  std::string failure;
  const CoreDrawing* drawing = startEs3Drawing(failure);
  ASSERT_NE(drawing, nullptr) << failure;
  // Rebuilt, not initialised: the comparison needs the list, lights and material set before the
  // loss.
  rebuildCore(core, *drawing);
  EXPECT_EQ(called(list), before);
  EXPECT_EQ(coreError(core), 0u);
}

}  // namespace
