// The OpenGL 1.1 enumerants the core answers beyond those the program
// speaks (tinygl's enumerants.h), with their standard values. The core's
// own sources include them; es3_drawing.cpp, which speaks ES 3, does not.
#pragma once

#include "platform/tinygl/enumerants.h"

inline constexpr GLenum GL_NO_ERROR = 0;
inline constexpr GLenum GL_INVALID_ENUM = 0x0500;
inline constexpr GLenum GL_INVALID_VALUE = 0x0501;
inline constexpr GLenum GL_INVALID_OPERATION = 0x0502;
inline constexpr GLenum GL_STACK_OVERFLOW = 0x0503;
inline constexpr GLenum GL_STACK_UNDERFLOW = 0x0504;

inline constexpr GLenum GL_POINTS = 0x0000;
inline constexpr GLenum GL_TRIANGLES = 0x0004;
inline constexpr GLenum GL_TRIANGLE_FAN = 0x0006;
inline constexpr GLenum GL_QUADS = 0x0007;
inline constexpr GLenum GL_POLYGON = 0x0009;

inline constexpr GLenum GL_FRONT = 0x0404;
inline constexpr GLenum GL_BACK = 0x0405;
inline constexpr GLenum GL_EMISSION = 0x1600;
inline constexpr GLenum GL_AMBIENT_AND_DIFFUSE = 0x1602;
inline constexpr GLenum GL_LIGHT_MODEL_LOCAL_VIEWER = 0x0B51;

inline constexpr GLenum GL_COMPILE_AND_EXECUTE = 0x1301;

inline constexpr GLenum GL_POINT_SMOOTH_HINT = 0x0C51;
inline constexpr GLenum GL_LINE_SMOOTH_HINT = 0x0C52;
inline constexpr GLenum GL_DONT_CARE = 0x1100;
inline constexpr GLenum GL_NICEST = 0x1102;

inline constexpr GLbitfield GL_STENCIL_BUFFER_BIT = 0x0400;
