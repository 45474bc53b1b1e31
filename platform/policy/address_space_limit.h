// The address space a GL below a backend needs: Mesa's software renderer
// (llvmpipe) faults, or waits for ever on a thread it could not start, as
// soon as one of its reservations fails under an address-space limit
// (RLIMIT_AS, ulimit -v, prlimit --as). Most of what it reserves is never
// used: each thread's stack, and the 64 MiB malloc arena each new thread
// reserves (128 MiB while it aligns it). So the backends over Mesa fit the
// GL to the limit before any window system connects: where the limit is
// below what the GL reserves by default, its threads share the program's
// heap (one malloc arena), and where even that does not fit, it draws with
// fewer threads (LP_NUM_THREADS, unless the user set it); where nothing
// fits, the window fails as `out of resources`.
#pragma once

#include <cstdint>

#include "platform/policy/window_failure.h"

// The GL drawing on the program's thread alone: its libraries (LLVM),
// heap and framebuffers, with a 640 x 480 window and room for a larger
// one. Measured with Mesa 22.3 and LLVM 15, one malloc arena: at most 254
// MiB over Wayland, 245 over X11, 232 off screen.
inline constexpr std::uint64_t glBaseNeedMiB = 272;
// A thread the GL starts beside the drawing ones, whatever their number.
inline constexpr int glHelperThreads = 1;
// Each drawing thread (LP_NUM_THREADS; by default one a processor, at most
// 32) comes with a thread of the compute pool; on X11 twice over, since the
// display check makes a context of its own before the window's.
inline constexpr int threadsPerDrawingThread = 4;
inline constexpr int glMostDrawingThreads = 32;
inline constexpr std::uint64_t mallocArenaMiB = 64;

// Fits the GL to the address-space limit, as above: nothing when it fits
// (the malloc arenas and LP_NUM_THREADS set as they must be), else an
// out-of-resources window failure naming the limit.
MaybeWindowFailure fitGlToAddressSpaceLimit();
