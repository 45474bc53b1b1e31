// Why a window could not be made: one of a few kinds, and the details in the
// backend's words (naming the display it tried, say). A failure travels as
// this value from the primitive that met it to the program's one line;
// tinyglWindowFailureReason gives it as "KIND: DETAILS", and what a kind
// means is in platform/tinygl/README.md. Tests and users can rely on the
// kind; the details belong to the backend.
#pragma once

#include <optional>
#include <string>

enum class WindowFailureKind {
  noDisplay,        // no display to open a window on, or none at the name given
  refused,          // the display refused the connection
  noOpenGl,         // the display, or the platform, has no OpenGL of the kind needed
  noVisual,         // no pixel format with the buffers the display mode asks for
  noContext,        // an OpenGL context could not be made
  outOfResources,   // descriptors, memory or threads ran out
  notInitialised,   // glutCreateWindow before glutInit, or a second window
};

struct WindowFailure {
  WindowFailureKind kind;
  std::string details;
};

// What a step of making the window gives: nothing where it did what it
// was asked, or why not.
using MaybeWindowFailure = std::optional<WindowFailure>;

inline WindowFailure windowFailure(WindowFailureKind kind, std::string details) { return {kind, std::move(details)}; }

inline const char* windowFailureKindText(WindowFailureKind kind) {
  switch (kind) {
    case WindowFailureKind::noDisplay: return "no display";
    case WindowFailureKind::refused: return "connection refused";
    case WindowFailureKind::noOpenGl: return "no OpenGL";
    case WindowFailureKind::noVisual: return "no visual";
    case WindowFailureKind::noContext: return "no context";
    case WindowFailureKind::outOfResources: return "out of resources";
    case WindowFailureKind::notInitialised: return "not initialised";
  }
  return "unknown";
}

// "KIND: DETAILS", as tinyglWindowFailureReason gives it.
inline std::string windowFailureText(const WindowFailure& failure) {
  return std::string(windowFailureKindText(failure.kind)) + ": " + failure.details;
}
