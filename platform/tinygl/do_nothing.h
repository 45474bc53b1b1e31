// Table entries that take a call and do nothing with it, answering zero or
// null: for a library without a context, and for measuring a program
// without a GL behind it.
#pragma once

#include "platform/tinygl/tinygl.h"

template <typename Entry>
struct DoNothing;

template <typename Result, typename... Parameters>
struct DoNothing<Result (*)(GlContext, Parameters...)> {
  static Result call(GlContext, Parameters...) { return Result(); }
};

// The operations of a TinyglFunctions initialiser, each doing nothing.
#define TINYGL_DO_NOTHING_ENTRY(result, name, parameters, arguments) \
  &DoNothing<decltype(TinyglFunctions::name)>::call,
#define TINYGL_DO_NOTHING_OPERATIONS TINYGL_OPERATIONS(TINYGL_DO_NOTHING_ENTRY)
#define TINYGL_DO_NOTHING_WINDOW_OPERATIONS TINYGL_WINDOW_OPERATIONS(TINYGL_DO_NOTHING_ENTRY)
