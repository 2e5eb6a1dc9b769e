// BakedHairDisplay: which strands of its stored hair the baked hair node puts out. While Maya renders, or when the
// complete hair is asked for, every strand goes out; in the viewport the node can show a share of the strands, or
// the strands the isolate tool isolated (thinned to their own rate) with a share of the others.
#pragma once

#include "Plugins/Hirsuvel/Private/HairBase.h"
#include "Private/Hair/IsolatedStrands.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The viewport's settings of the node.
struct BakedHairDisplay
{
    float displayFraction = 0.1f;
    /// The complete hair was asked for (evalRenderGeometry written true).
    bool fullGeometryRequest = false;
    ::Zantiv::Hirsuvel::IsolatedStrands isolated;
    float isolatedVisibilityRate = 1.0f;
    float culledVisibilityRate = 0.0f;

    /// 1 while the complete hair is asked for or strands are isolated; else the display fraction.
    float GetFraction() const;
    /// Whether the stored hair goes out whole: while rendering, or with nothing isolated and a fraction of 1.
    bool IsFullOutput(bool rendering) const;
    /// Copies the shown strands of source into target: with isolated strands, the isolated ones thinned to their
    /// rate followed by the culled rate of the others; otherwise the fraction of the strands (a reproducible
    /// choice). The target receives mesh as its distribution mesh.
    void CopyShownStrands(Zantiv::Plugins::Hirsuvel::HairBase& source, Zantiv::Plugins::Hirsuvel::HairBase& target,
                          const ::Zantiv::Hirsuvel::IPolygonMeshSA* mesh) const;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
