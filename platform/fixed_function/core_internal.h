// What the core's sources share among themselves.
#pragma once

#include "platform/fixed_function/core_drawing.h"
#include "platform/fixed_function/core_enumerants.h"

// Keeps `error` unless one is kept already, as GL keeps the first.
void refuse(FixedFunctionCore& core, GLenum error);

// Between glBegin and glEnd only vertex data may come: anything else is
// refused with GL_INVALID_OPERATION. True when the call was refused.
bool refusedInsidePrimitive(FixedFunctionCore& core);

// While a list is compiled, a command goes into it instead of running:
// true when it was kept so. A normal or colour the list set before it is
// kept first, so that the command runs under it when the list is called.
bool keptInList(FixedFunctionCore& core, const ListCommand& command);

// The current matrix of glMatrixMode.
Matrix4& currentMatrix(FixedFunctionCore& core);

// The state a draw needs now, worked out from the core's.
DrawState drawState(const FixedFunctionCore& core);

// Runs what glCallList found in `list`.
void runList(FixedFunctionCore& core, const DisplayList& list);
