// Lengthener: the operator "Length". It changes the length of every strand that the strand-group test admits, by a
// ratio or to an absolute length, lowered at random per strand, multiplied by a map and a channel value and
// clamped to a range, either scaling the strand about its root or resampling it along its own polyline. Each
// strand keeps its point count.
#pragma once

#include "Core/ParameterContainer.h"
#include "Private/Hair/IHair.h"
#include "Private/Maps/StrandChannelSelector.h"
#include "Private/Maps/StrandMapSampler.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/StrandGroupApplicationTester.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class Lengthener : public Core::ParameterContainer
{
public:
    static constexpr Core::OperatorType OperatorId = 10;

    // Parameter indices of the definition "Length" (types and defaults are the definition's).
    enum Parameter
    {
        Parameter_Value = 0, // ratio or absolute length
        Parameter_Randomize = 1,
        Parameter_RandomSeed = 2,
        Parameter_StrandGroup = 3, // folded into the pattern by hosts
        Parameter_MinimumValue = 4,
        Parameter_MaximumValue = 5,
        Parameter_StrandGroupPattern = 6,
        Parameter_UseScaling = 7,
        Parameter_SetAbsoluteLength = 8,
    };

    // Every parameter at its default, no map, no channel.
    Lengthener();

    static const Core::OperatorDefinition& GetDefinition();

    // Replaces the value multiplier (sampler, texture channel, carried words).
    void SetValueMultiplier(const StrandMapMultiplier& multiplier) { valueMultiplier_ = multiplier; }
    const StrandMapMultiplier& GetValueMultiplier() const { return valueMultiplier_; }
    void SetValueChannel(const StrandChannelSelector& selector) { valueChannel_ = selector; }
    const StrandChannelSelector& GetValueChannel() const { return valueChannel_; }

    // Changes the hair in place; the mesh (may be null) serves a vertex-colour channel only. Never throws for bad
    // input: a value channel that the hair or mesh cannot give is ignored with a warning (the strands are not
    // shrunk by a missing value), and a strand whose value is not a number keeps its points (one warning counts
    // them). Strands rejected by the pattern keep their points. False when a range of strands threw (reported; the
    // other strands are changed), true otherwise.
    bool Apply(IHair& hair, const IPolygonMeshSA* distributionMesh);

private:
    // Apply's first steps: the map's strand coordinates (none without a map), and the value channel unless the
    // hair cannot give it.
    void ReadMapCoordinates(const IHair& hair, std::vector<Vector3>& coordinates) const;
    StrandChannelSelector UsableValueChannel(const IHair& hair, const IPolygonMeshSA* distributionMesh);

    IHair* hair_ = nullptr;
    StrandMapMultiplier valueMultiplier_;
    StrandChannelSelector valueChannel_{StrandChannelSelector::Type_None, 0};
    StrandGroupApplicationTester tester_;
};

} // namespace Hirsuvel
} // namespace Zantiv
