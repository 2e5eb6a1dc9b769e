// The one curves primitive the RenderMan procedural emits for a hair: "cubic" while every strand's point count
// fits cubic segments (4, 7, 10, ... points), else "linear" for all strands; per strand its point count, its
// points in object space, widths sampled from the hair's widths at each varying position, its root texture
// coordinate (scalpS, scalpT) and its index. Strands of fewer than 2 points are left out.
#pragma once

#include <string>
#include <vector>

class RixMessages;

namespace Zantiv::Hirsuvel
{
class IHair;
} // namespace Zantiv::Hirsuvel

namespace Zantiv::Plugins::Hirsuvel
{
class IHair__deprecated;
} // namespace Zantiv::Plugins::Hirsuvel

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

struct PRManHairCurves
{
    std::string basis = "cubic";
    std::vector<int> vertexCounts;
    std::vector<float> points;
    std::vector<float> widths;
    std::vector<float> scalpS;
    std::vector<float> scalpT;
    std::vector<int> index;
};

/// The curve data of the hair. The fallback to "linear" and the strands left out are each reported once through
/// the messages' warning (when messages is not null); a hair whose point counts cannot be read gives no curves and
/// an error. Texture coordinates come through the older interface when given, else from the hair's texture
/// channel 0 per strand (0 without one).
PRManHairCurves BuildPRManHairCurves(const ::Zantiv::Hirsuvel::IHair& hair,
                                     const Plugins::Hirsuvel::IHair__deprecated* older, RixMessages* messages);

/// Emits the curves as one RiCurves primitive inside a transform block.
void EmitPRManHairCurves(PRManHairCurves& curves);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
