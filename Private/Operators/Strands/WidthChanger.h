// WidthChanger: the operator "ChangeWidth". It gives every point of every admitted strand a width: a base width,
// lowered at random per strand, shaped along the strand by a width curve and multiplied by a texture map and a
// strand channel, the position along the strand being the point-index fraction or the distance from the root
// relative to a reference length. The points do not change.
#pragma once

#include "Core/ParameterContainer.h"
#include "Private/Hair/IHair.h"
#include "Private/IFunction.h"
#include "Private/Maps/StrandChannelSelector.h"
#include "Private/Maps/StrandMapSampler.h"
#include "Private/Mesh/IPolygonMeshSA.h"

namespace Zantiv
{
namespace Hirsuvel
{

class WidthChanger : public Core::ParameterContainer
{
public:
    static constexpr Core::OperatorType OperatorId = 36;

    // Parameter indices of the definition "ChangeWidth" (types and defaults are the definition's).
    enum Parameter
    {
        Parameter_StrandGroupPattern = 0,
        Parameter_Width = 1,
        Parameter_WidthCurve = 2, // hosts and templates; Apply evaluates the curve member
        Parameter_Randomize = 3,
        Parameter_RandomSeed = 4,
        Parameter_UseAbsoluteLength = 5,
        Parameter_UseLongestStrandLength = 6,
        Parameter_AbsoluteLength = 7,
    };

    WidthChanger();

    static const Core::OperatorDefinition& GetDefinition();

    void SetWidthMultiplier(const StrandMapSampler& sampler) { widthMultiplier_ = sampler; }
    void SetRandomizeMultiplier(const StrandMapSampler& sampler) { randomizeMultiplier_ = sampler; }
    void SetWidthChannel(const StrandChannelSelector& selector) { widthChannel_ = selector; }
    void SetRandomizeChannel(const StrandChannelSelector& selector) { randomizeChannel_ = selector; }
    // Not owned; evaluated concurrently.
    void SetWidthCurve(const IFunction<float, float>* curve) { widthCurve_ = curve; }

    // Switches the hair's widths on and writes them for the admitted strands. Never throws for bad input: maps on
    // a hair without texture coordinates cannot be sampled, so they are left out (the widths are not zeroed) with
    // a warning; a channel the hair or mesh cannot give is ignored with a warning. A one-point strand sits at
    // position 0. False when a range of strands threw (reported; the other strands get their widths), true
    // otherwise.
    bool Apply(IHair& hair, const IPolygonMeshSA* distributionMesh);

private:
    struct Pass;

    StrandMapSampler widthMultiplier_;
    StrandMapSampler randomizeMultiplier_;
    StrandChannelSelector widthChannel_{StrandChannelSelector::Type_None, 0};
    StrandChannelSelector randomizeChannel_{StrandChannelSelector::Type_None, 0};
    const IFunction<float, float>* widthCurve_ = nullptr;
};

} // namespace Hirsuvel
} // namespace Zantiv
