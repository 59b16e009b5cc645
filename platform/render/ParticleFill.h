#pragma once
// Smoke and fire are drawn as overlapping see-through squares, so a thick
// cloud fills the same pixels many times over: the heaviest work of a busy
// frame on a software rasteriser, and it grows with every explosion. When the
// squares in a view would cover more than `budgetScreens` views, only a share
// of them is drawn, each more opaque, so that a cloud keeps its density at a
// bounded cost.
//
// Which particles stay is fixed by their rank (spread evenly over [0, 1) in
// the order an emitter spawns them), so the same particles are drawn from one
// frame to the next and a smaller share drops the highest ranks first.

#include "platform/core/Math.h"

namespace engine::particle_fill {

// Half a view: a thick cloud costs a busy frame no more than filling half the screen once.
inline constexpr float budgetScreens = 0.5f;
// Below this share a cloud would be a few blots; past it the cost is let go.
inline constexpr float lowestShare = 0.25f;

// Pixels a camera-facing square `size` wide covers at `depth` in front of the
// camera, clipped to the view; 0 behind the camera.
// `pixelsAtUnitDistance`: the view's height in pixels times the projection's
// vertical scale, so that a unit-wide square at depth 1 is half that wide.
float coveredPixels(float size, float depth, float pixelsAtUnitDistance, const Vec2& viewSize);

// The share of particles to draw when together they cover `covered` pixels of
// a view of `viewPixels`: 1 within the budget.
float share(double covered, double viewPixels);

inline bool drawn(float rank, float share) { return rank < share; }

// The opacity that keeps a cloud as dense when only `share` of it is drawn.
float alpha(float opacity, float share);

// The rank of the particle spawned after one of rank `previous`: steps of the
// golden ratio, so any share keeps particles spread over the spawn order.
float nextRank(float previous);

} // namespace engine::particle_fill
