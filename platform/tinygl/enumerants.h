// The enumerants of the operations in tinygl.h, with their standard OpenGL
// 1.1 and GLUT values, under their standard names: the program's binding and
// the tests' recording library speak them. A backend over the system's
// OpenGL or freeglut takes them from the system's own headers instead, which
// define the same names as macros.
#pragma once

#include "platform/tinygl/tinygl.h"

inline constexpr GLbitfield GL_DEPTH_BUFFER_BIT = 0x0100;
inline constexpr GLbitfield GL_COLOR_BUFFER_BIT = 0x4000;

inline constexpr GLenum GL_TRIANGLE_STRIP = 0x0005;
inline constexpr GLenum GL_QUAD_STRIP = 0x0008;

inline constexpr GLenum GL_FRONT_AND_BACK = 0x0408;
inline constexpr GLenum GL_LIGHTING = 0x0B50;
inline constexpr GLenum GL_LIGHT_MODEL_TWO_SIDE = 0x0B52;
inline constexpr GLenum GL_LIGHT_MODEL_AMBIENT = 0x0B53;
inline constexpr GLenum GL_DEPTH_TEST = 0x0B71;
inline constexpr GLenum GL_NORMALIZE = 0x0BA1;
inline constexpr GLenum GL_PERSPECTIVE_CORRECTION_HINT = 0x0C50;
inline constexpr GLenum GL_POLYGON_SMOOTH_HINT = 0x0C53;
inline constexpr GLenum GL_FOG_HINT = 0x0C54;
inline constexpr GLenum GL_FASTEST = 0x1101;
inline constexpr GLenum GL_AMBIENT = 0x1200;
inline constexpr GLenum GL_DIFFUSE = 0x1201;
inline constexpr GLenum GL_SPECULAR = 0x1202;
inline constexpr GLenum GL_POSITION = 0x1203;
inline constexpr GLenum GL_COMPILE = 0x1300;
inline constexpr GLenum GL_SHININESS = 0x1601;
inline constexpr GLenum GL_MODELVIEW = 0x1700;
inline constexpr GLenum GL_PROJECTION = 0x1701;
inline constexpr GLenum GL_FLAT = 0x1D00;
inline constexpr GLenum GL_SMOOTH = 0x1D01;
inline constexpr GLenum GL_LIGHT0 = 0x4000;
inline constexpr GLenum GL_LIGHT1 = 0x4001;

inline constexpr unsigned int GLUT_RGB = tinyglModeRgb;
inline constexpr unsigned int GLUT_DOUBLE = tinyglModeDouble;
inline constexpr unsigned int GLUT_DEPTH = tinyglModeDepth;
