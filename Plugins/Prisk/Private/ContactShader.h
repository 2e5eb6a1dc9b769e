// The compute shader of the contact renderer: marks the texels of two surfaces that lie within a thin slab of
// each other, and the sliding of the contact since the previous render, from the two sides' texture coordinates
// and depths.
#pragma once

namespace Zantiv::Plugins::Prisk
{

/// GLSL 4.50 source; one invocation per pixel of the contact plane.
extern const char* const ContactShaderSource;

} // namespace Zantiv::Plugins::Prisk
