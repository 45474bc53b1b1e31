// Why a backend could not make the window: one of a few kinds, each with a
// text of its own. tinyglWindowFailureReason gives "KIND: DETAILS", the
// kind's text, then the details in the backend's words (naming the display,
// say); what a kind means is in platform/tinygl/README.md. Tests and
// users can rely on the kind; the details belong to the backend.
#pragma once

#include <string>

enum class WindowFailure {
  noDisplay,        // no display to open a window on, or none at the name given
  refused,          // the display refused the connection
  noOpenGl,         // the display, or the platform, has no OpenGL of the kind needed
  noVisual,         // no pixel format with the buffers the display mode asks for
  noContext,        // an OpenGL context could not be made
  outOfResources,   // descriptors, memory or threads ran out
  notInitialised,   // glutCreateWindow before glutInit, or a second window
};

inline const char* windowFailureKind(WindowFailure kind) {
  switch (kind) {
    case WindowFailure::noDisplay: return "no display";
    case WindowFailure::refused: return "connection refused";
    case WindowFailure::noOpenGl: return "no OpenGL";
    case WindowFailure::noVisual: return "no visual";
    case WindowFailure::noContext: return "no context";
    case WindowFailure::outOfResources: return "out of resources";
    case WindowFailure::notInitialised: return "not initialised";
  }
  return "unknown";
}

inline std::string windowFailureText(WindowFailure kind, const std::string& details) {
  return std::string(windowFailureKind(kind)) + ": " + details;
}
