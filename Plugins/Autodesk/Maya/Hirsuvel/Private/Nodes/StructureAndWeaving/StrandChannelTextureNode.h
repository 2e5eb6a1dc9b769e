// StrandChannelTextureNode: a 2D texture made of a groom's data: at a texture coordinate (u, v, w) it outputs the
// value of a data channel at the fraction w along the strand whose root texture coordinate is nearest to (u, v),
// as a grey colour and as alpha. The index over the root coordinates is built once per connected hair.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeTable.h"
#include "Plugins/Autodesk/Maya/MayaPreEvaluationHelper.h"

#include "Private/Maps/StrandChannelTextureSampler.h"

#include <maya/MFnAttribute.h>
#include <maya/MPxNode.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class StrandChannelTextureNode : public MayaPreEvaluationHelper<MPxNode>
{
public:
    static constexpr unsigned TypeNumber = 49;
    static constexpr const char* TypeName = "StrandChannelTextureNode";
    static constexpr const char* Classification = "texture/2d";

    static const AttributeTable Attributes;
    static void* Create();
    /// Creates the attributes; the first failed creation, flag set, add or dependency is reported and returned.
    static MStatus Initialize();

    /// Computes outColor and outAlpha (both, whichever is asked); kUnknownParameter for other plugs. Without hair
    /// on the guides input the outputs keep their values; a channel that selects nothing, or a hair without
    /// strands, gives 0. Data-block failures are reported and give kFailure.
    MStatus compute(const MPlug& plug, MDataBlock& data) override;
    /// A dirtied guides input makes the next compute index the (new) hair again.
    void PreEvaluationDirtyPlug(const MPlug& plug) override;

    /// Whether the index is built for the current hair (false after the guides input was dirtied).
    bool IsSamplerPrepared() const { return isSamplerPrepared_; }

    static MObject UvwCoordinateAttribute;
    static MObject UvFilterSizeAttribute;
    static MObject PlacementMatrixAttribute;
    static MObject OutputColorAttribute;
    static MObject OutputAlphaAttribute;
    static MObject InputGuidesAttribute;
    static MObject StrandChannelAttribute;

private:
    MStatus ComputeOutputs(const MPlug& plug, MDataBlock& data);

    ::Zantiv::Plugins::Hirsuvel::StrandChannelTextureSampler sampler_;
    bool isSamplerPrepared_ = false;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
