// The lists the hair procedural builds in memory before it hands them to Arnold: per emitted strand its point
// count, its points (for a non-linear basis with a copy of each end), radii from the render settings' radius and
// radius curve, and for oriented cubic curves the Y axes of frames along its segments; per strand its root
// texture coordinate and its index in the hair.
#pragma once

#include <ai.h>

#include <cstdint>
#include <vector>

namespace Zantiv::Hirsuvel
{
class IHair;
template <typename Argument, typename Result>
class IFunction;
} // namespace Zantiv::Hirsuvel

namespace Zantiv::Plugins::Hirsuvel
{
class IHair2__deprecated;
} // namespace Zantiv::Plugins::Hirsuvel

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The radius of every strand: radius × curve(position along the strand); no curve means a factor of 1.
struct RadiusProfile
{
    float radius = 0.5f;
    const ::Zantiv::Hirsuvel::IFunction<float, float>* curve = nullptr;
};

struct ProceduralCurveLists
{
    std::vector<std::uint32_t> numPoints;
    std::vector<AtVector> points;
    std::vector<float> radius;
    std::vector<AtVector> orientations;
    std::vector<float> uParam;
    std::vector<float> vParam;
    std::vector<std::uint32_t> curveIds;
};

/// The lists of the hair's strands that reach their basis's point minimum; the others are reported (through
/// AiMsgError) and left out of every list. Points come in object space, texture coordinates from channel 0 at the
/// root through the older interface.
ProceduralCurveLists BuildProceduralCurveLists(const ::Zantiv::Hirsuvel::IHair& hair,
                                               const Plugins::Hirsuvel::IHair2__deprecated& older, bool linear,
                                               bool oriented, const RadiusProfile& radius);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
