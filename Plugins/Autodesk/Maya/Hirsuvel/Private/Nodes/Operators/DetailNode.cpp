#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DetailNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/InputValueCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "Private/Operators/OperatorLimits.h"
#include "Private/Operators/Strands/Detailer.h"

#include <maya/MFnTypedAttribute.h>

#include <algorithm>
#include <optional>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::Detailer;

MObject DetailNode::ViewPointCountAttribute;
MObject DetailNode::RenderPointCountAttribute;
MObject DetailNode::PointCountChannelAttribute;
MObject DetailNode::SmoothingAttribute;
MObject DetailNode::SampleByThresholdAttribute;
MObject DetailNode::SampleSizeAttribute;
MObject DetailNode::ThresholdAngleAttribute;
MObject DetailNode::StrandGroupAttribute;
MObject DetailNode::StrandGroupPatternAttribute;
MObject DetailNode::SmoothingPointCountAttribute;
MObject DetailNode::SampleByLengthAttribute;
MObject DetailNode::SampleByLengthDistanceAttribute;
MObject DetailNode::SampleByLengthMinPointCountAttribute;
MObject DetailNode::SampleByLengthMaxPointCountAttribute;
MObject DetailNode::VersionAttribute;
StrandsOperatorNode::StrandsPorts DetailNode::Ports;
std::map<std::int32_t, MObject> DetailNode::ParameterMap;

const AttributeTable DetailNode::Attributes = {
    {
        NumericRow(HV_HANDLE(ViewPointCountAttribute), "viewPointCount", "vpc", MFnNumericData::kInt, 10.0)
            .Keyable()
            .Min(2.0)
            .SoftMax(30.0)
            .Parameter(0),
        NumericRow(HV_HANDLE(RenderPointCountAttribute), "renderPointCount", "rpc", MFnNumericData::kInt, 10.0)
            .Keyable()
            .Min(2.0)
            .SoftMax(70.0)
            .Parameter(1),
        ChannelRow(HV_HANDLE(PointCountChannelAttribute), "pointCountChannel", "pcchan"),
        ParameterRow(HV_HANDLE(SmoothingAttribute), 5, "s").Keyable().Range(0.0, 1.0),
        ParameterRow(HV_HANDLE(SampleByThresholdAttribute), 3, "sbt"),
        ParameterRow(HV_HANDLE(SampleSizeAttribute), 4, "ss").Keyable().Range(0.002, 1.0).SoftMax(0.2),
        ParameterRow(HV_HANDLE(ThresholdAngleAttribute), 2, "ta")
            .Keyable()
            .Range(0.002, HalfTurn)
            .SoftMax(HalfTurn / 2),
        ParameterRow(HV_HANDLE(StrandGroupAttribute), 6, "sg").Keyable().Min(0.0).SoftMax(10.0),
        ParameterRow(HV_HANDLE(StrandGroupPatternAttribute), 7, "sgp"),
        ParameterRow(HV_HANDLE(SmoothingPointCountAttribute), 8, "spc").Keyable().Min(4.0).SoftMax(20.0),
        ParameterRow(HV_HANDLE(SampleByLengthAttribute), 9, "sbl"),
        ParameterRow(HV_HANDLE(SampleByLengthDistanceAttribute), 10, "sbld")
            .Keyable()
            .Range(0.01, 100.0)
            .SoftRange(0.1, 10.0),
        NumericRow(HV_HANDLE(SampleByLengthMinPointCountAttribute), "minimumPointCount", "sblmin", MFnNumericData::kInt,
                   2.0)
            .Keyable()
            .Min(2.0)
            .SoftMax(10.0),
        NumericRow(HV_HANDLE(SampleByLengthMaxPointCountAttribute), "maximumPointCount", "sblmax", MFnNumericData::kInt,
                   999.0)
            .Keyable()
            .Min(2.0)
            .SoftMax(999.0),
        NumericRow(HV_HANDLE(VersionAttribute), "version", "v", MFnNumericData::kInt, 1.0).Hidden().AffectsNothing(),
    },
    &Detailer::GetDefinition()};

DetailNode::DetailNode()
    : MayaRenderRepresentable("outputStrands")
{
}

void DetailNode::postConstructor()
{
    if (!IsReadingFile())
    {
        SetPlugValue(thisMObject(), VersionAttribute, 2);
    }
    OperatorNode::postConstructor();
}

MStatus DetailNode::Compute(MDataBlock& data, const Hair& input, Hair& output)
{
    Detailer detailer;
    detailer.SetHairs(&input, &output);
    const bool rendering = RenderRepresentable::IsRendering();
    detailer.SetPointCount(
        GetDataHandleValue<int>(data, rendering ? RenderPointCountAttribute : ViewPointCountAttribute));
    detailer.pointCountChannel = GetChannelSelector(data, PointCountChannelAttribute);
    detailer.strandGroupPattern = GetStrandGroupPattern(data, StrandGroupAttribute, StrandGroupPatternAttribute);
    detailer.smoothing = GetDataHandleValue<float>(data, SmoothingAttribute);
    detailer.sampleByThreshold = GetDataHandleValue<bool>(data, SampleByThresholdAttribute);
    detailer.sampleSize = GetDataHandleValue<float>(data, SampleSizeAttribute);
    detailer.angleThreshold = GetDataHandleValue<float>(data, ThresholdAngleAttribute);
    detailer.smoothingPointCount = std::max(4, GetDataHandleValue<int>(data, SmoothingPointCountAttribute));
    detailer.version = GetDataHandleValue<int>(data, VersionAttribute);
    detailer.sampleByLength = GetDataHandleValue<bool>(data, SampleByLengthAttribute);
    detailer.distance = GetDataHandleValue<float>(data, SampleByLengthDistanceAttribute);
    detailer.minimumPointCount = std::max(2, GetDataHandleValue<int>(data, SampleByLengthMinPointCountAttribute));
    detailer.maximumPointCount = GetDataHandleValue<int>(data, SampleByLengthMaxPointCountAttribute);
    std::string excess = detailer.FindExcessiveSmoothing();
    if (excess.empty() && !detailer.sampleByLength)
    {
        // Every strand gets the count (a count channel may change it: the operator refuses what that asks).
        const double strands = double(input.GetStrandCount());
        const std::string reason =
            ::Zantiv::Hirsuvel::CheckHairSize(strands, strands * double(std::max(detailer.pointCount, 2)));
        excess = reason.empty() ? reason
                                : ::Zantiv::Hirsuvel::DescribeExcess(rendering ? "renderPointCount" : "viewPointCount",
                                                                     detailer.pointCount, reason);
    }
    if (!excess.empty())
    {
        WarnUnusableInputValue(thisMObject(), excess, "the input passes through unchanged");
        return MS::kSuccess;
    }
    detailer.Apply(input.GetDistributionMeshView());
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
