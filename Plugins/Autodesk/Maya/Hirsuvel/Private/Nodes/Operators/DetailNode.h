// DetailNode: the stack node that changes how many points each strand has. Strands are resampled to one count in
// the viewport and another while rendering, or per strand from a data channel or from the strand's length, with the
// points spread evenly or gathered where the strand bends, and smoothed.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaRenderRepresentable.h"

#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class DetailNode : public OperatorNode<DetailNode, StrandsOperatorNode, MayaParameterContainer>,
                   public MayaRenderRepresentable
{
public:
    static constexpr unsigned TypeNumber = 18;
    static constexpr const char* TypeName = "DetailNode";

    DetailNode();

    /// A node made by the user (not read from a file) runs the current resampling (version 2).
    void postConstructor() override;

    std::string GetOperatorName() const override { return "Detail"; }
    /// Rebuilds the output hair from the input hair with the new point counts; always succeeds.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    static MObject ViewPointCountAttribute;
    static MObject RenderPointCountAttribute;
    static MObject PointCountChannelAttribute;
    static MObject SmoothingAttribute;
    static MObject SampleByThresholdAttribute;
    static MObject SampleSizeAttribute;
    static MObject ThresholdAngleAttribute;
    static MObject StrandGroupAttribute;
    static MObject StrandGroupPatternAttribute;
    static MObject SmoothingPointCountAttribute;
    static MObject SampleByLengthAttribute;
    static MObject SampleByLengthDistanceAttribute;
    static MObject SampleByLengthMinPointCountAttribute;
    static MObject SampleByLengthMaxPointCountAttribute;
    static MObject VersionAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
