// The animation: one frame per display callback, the clock advancing by a
// fixed step per frame.
#pragma once

struct FrameState {
  float animationClock = 0.0f;
  int viewportWidth = 0;  // as last given to onReshape
  int viewportHeight = 0;
};

// `frameState = {}` puts all of it back as it is at load.
extern FrameState frameState;

inline float& animationClock = frameState.animationClock;
inline int& viewportWidth = frameState.viewportWidth;
inline int& viewportHeight = frameState.viewportHeight;

void renderFrame();
void onReshape(int width, int height);
void onIdle();
