#pragma once
// The run scene's decorations: the coin and heart pickup animations (two interface canvases
// with their managers), the random sky, the curved-world settings, and a city skyline with
// spinning neon crowns on both sides of the road, clear of every lane layout (|x| > 17) and of
// the camera.

class Transform;

// Adds the decorations to the run scene. The scenery, the sky and the world bender go under
// parent (the top level when nullptr); the two animation canvases are top-level objects,
// because only top-level canvases are laid out on the screen.
void BuildRunDecorations(Transform* parent);
