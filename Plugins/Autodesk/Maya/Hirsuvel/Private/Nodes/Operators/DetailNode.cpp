#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DetailNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "Private/Operators/Strands/Detailer.h"

#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMessageAttribute.h>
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

namespace
{

constexpr double Pi = 3.141592653589793;
constexpr auto IntType = MFnNumericData::kInt;
constexpr auto FloatType = MFnNumericData::kFloat;
constexpr auto BoolType = MFnNumericData::kBoolean;
const std::nullopt_t noLimit = std::nullopt;

/// The rows before the strand-group pattern, in creation order.
MStatus AddCountAndShapeAttributes(MFnNumericAttribute& numeric)
{
    using D = DetailNode;
    const NumericAttributeRow rows[] = {
        {&D::ViewPointCountAttribute, "viewPointCount", "vpc", IntType, 10, "addAttribute( ViewPointCountAttribute )",
         true, 2.0, noLimit, noLimit, 30.0},
        {&D::RenderPointCountAttribute, "renderPointCount", "rpc", IntType, 10,
         "addAttribute( RenderPointCountAttribute )", true, 2.0, noLimit, noLimit, 70.0},
        {&D::PointCountChannelAttribute, "pointCountChannel", "pcchan", IntType, 0,
         "addAttribute( PointCountChannelAttribute )", true, noLimit, noLimit, noLimit, noLimit},
        {&D::SmoothingAttribute, "smoothing", "s", FloatType, 0.4, "addAttribute( SmoothingAttribute )", true, 0.0, 1.0,
         noLimit, noLimit},
        {&D::SampleByThresholdAttribute, "sampleByThreshold", "sbt", BoolType, 0,
         "addAttribute( SampleByThresholdAttribute )", false, noLimit, noLimit, noLimit, noLimit},
        {&D::SampleSizeAttribute, "sampleSize", "ss", FloatType, 0.01, "addAttribute( SampleSizeAttribute )", true,
         0.002, 1.0, noLimit, 0.2},
        {&D::ThresholdAngleAttribute, "angleThreshold", "ta", FloatType, 0.1, "addAttribute( ThresholdAngleAttribute )",
         true, 0.002, Pi, noLimit, Pi / 2},
        {&D::StrandGroupAttribute, "strandGroup", "sg", IntType, 0, "addAttribute( StrandGroupAttribute )", true, 0.0,
         noLimit, noLimit, 10.0},
    };
    for (const NumericAttributeRow& row : rows)
    {
        const MStatus status = AddNumericAttribute(numeric, row);
        if (!status)
        {
            return status;
        }
    }
    return MS::kSuccess;
}

MStatus AddLengthAttributes(MFnNumericAttribute& numeric)
{
    using D = DetailNode;
    const NumericAttributeRow rows[] = {
        {&D::SmoothingPointCountAttribute, "smoothingPointCount", "spc", IntType, 10,
         "addAttribute( SmoothingPointCountAttribute )", true, 4.0, noLimit, noLimit, 20.0},
        {&D::SampleByLengthAttribute, "sampleByLength", "sbl", BoolType, 0, "addAttribute( SampleByLengthAttribute )",
         false, noLimit, noLimit, noLimit, noLimit},
        {&D::SampleByLengthDistanceAttribute, "distance", "sbld", FloatType, 1.0,
         "addAttribute( SampleByLengthDistanceAttribute )", true, 0.01, 100.0, 0.1, 10.0},
        {&D::SampleByLengthMinPointCountAttribute, "minimumPointCount", "sblmin", IntType, 2,
         "addAttribute( SampleByLengthMinPointCountAttribute )", true, 2.0, noLimit, noLimit, 10.0},
        {&D::SampleByLengthMaxPointCountAttribute, "maximumPointCount", "sblmax", IntType, 999,
         "addAttribute( SampleByLengthMaxPointCountAttribute )", true, 2.0, noLimit, noLimit, 999.0},
    };
    for (const NumericAttributeRow& row : rows)
    {
        const MStatus status = AddNumericAttribute(numeric, row);
        if (!status)
        {
            return status;
        }
    }
    return MS::kSuccess;
}

} // namespace

void* DetailNode::Create()
{
    return new DetailNode();
}

DetailNode::DetailNode()
    : MayaRenderRepresentable("outputStrands")
{
}

MStatus DetailNode::Initialize()
{
    MFnNumericAttribute numericAttribute;
    MFnMessageAttribute messageAttribute;
    MFnGenericAttribute genericAttribute;
    MFnTypedAttribute typedAttribute;
    MStatus status;
    StrandsPorts::Initialize(Ports, genericAttribute, messageAttribute, false);
    if (!(status = AddCountAndShapeAttributes(numericAttribute)))
    {
        return status;
    }
    if (!(status = AddStringAttribute(StrandGroupPatternAttribute, "strandGroupPattern", "sgp",
                                      "addAttribute( StrandGroupPatternAttribute )", false)) ||
        !(status = AddLengthAttributes(numericAttribute)))
    {
        return status;
    }
    VersionAttribute = numericAttribute.create("version", "v", MFnNumericData::kInt, 1, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    numericAttribute.setHidden(true);
    numericAttribute.setKeyable(false);
    numericAttribute.setStorable(true);
    HV_RETURN_ON_FAILURE(addAttribute(VersionAttribute), "addAttribute( VersionAttribute )");

    for (const MObject* attribute :
         {&ViewPointCountAttribute, &RenderPointCountAttribute, &PointCountChannelAttribute, &SmoothingAttribute,
          &SampleByThresholdAttribute, &SampleSizeAttribute, &ThresholdAngleAttribute, &StrandGroupAttribute,
          &StrandGroupPatternAttribute, &SmoothingPointCountAttribute, &SampleByLengthAttribute,
          &SampleByLengthDistanceAttribute, &SampleByLengthMinPointCountAttribute,
          &SampleByLengthMaxPointCountAttribute})
    {
        StrandsPorts::SetAffectsOutput(Ports, *attribute);
    }
    std::map<std::int32_t, MObject> parameters = {
        {0, ViewPointCountAttribute},
        {1, RenderPointCountAttribute},
        {2, ThresholdAngleAttribute},
        {3, SampleByThresholdAttribute},
        {4, SampleSizeAttribute},
        {5, SmoothingAttribute},
        {6, StrandGroupAttribute},
        {7, StrandGroupPatternAttribute},
        {8, SmoothingPointCountAttribute},
        {9, SampleByLengthAttribute},
        {10, SampleByLengthDistanceAttribute},
    };
    ParameterMap.swap(parameters);
    return MS::kSuccess;
}

void DetailNode::postConstructor()
{
    if (!IsReadingFile())
    {
        SetPlugValue(thisMObject(), VersionAttribute, 2);
    }
    StrandsOperatorNode::postConstructor();
}

const std::map<std::string, int>& DetailNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = MakeParameterIndexMap(Detailer::GetDefinition());
    return names;
}

MStatus DetailNode::Compute(MDataBlock& data, const Hair& input, Hair& output)
{
    Detailer detailer;
    detailer.SetHairs(&input, &output);
    detailer.SetPointCount(GetDataHandleValue<int>(data, RenderRepresentable::IsRendering() ? RenderPointCountAttribute
                                                                                            : ViewPointCountAttribute));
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
    detailer.Apply(input.GetDistributionMeshView());
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
