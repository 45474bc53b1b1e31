// How many pixels a surface of a given size in the compositor's units
// takes at a scale: a whole scale (wl_surface.set_buffer_scale) multiplies,
// a fractional one (wp_fractional_scale_v1, in 120ths) multiplies and
// rounds halfway away from zero, as the protocol says for toplevels.
#pragma once

namespace wayland {

inline constexpr int fractionalScaleDenominator = 120;

struct SurfaceScale {
  int whole = 1;       // the outputs' scale, wl_output.scale
  int fraction = 0;    // the preferred scale in 120ths, or 0 where none is told
};

// The size in pixels of `units` of the surface.
int pixelsAtScale(int units, const SurfaceScale& scale);
// A size in pixels (the largest the window may take, say) in the surface's
// units, rounded down.
int unitsAtScale(int pixels, const SurfaceScale& scale);

}  // namespace wayland
