// The animation: one frame per display callback, the clock advancing by a
// fixed step per frame.
#pragma once

extern float animationClock;
extern float bulgeFactor;
extern int viewportWidth;
extern int viewportHeight;

void renderFrame();
void onReshape(int width, int height);
void onIdle();
