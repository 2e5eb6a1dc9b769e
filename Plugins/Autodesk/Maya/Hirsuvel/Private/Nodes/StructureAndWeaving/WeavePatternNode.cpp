// The weave-pattern node.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/WeavePatternNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/WeavePatternData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/CurvesSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/WeaveCurveCopies.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaTransforms.h"
#include "Private/Operators/SurfaceAndWeaving/WeavePattern.h"

#include <maya/MArrayDataBuilder.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>

#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::StrandTransform;
using ::Zantiv::Hirsuvel::Vector3;
using ::Zantiv::Hirsuvel::WeavePattern;

MObject WeavePatternNode::InputStackAttribute, WeavePatternNode::OutputStackAttribute,
    WeavePatternNode::ShapeWidthAttribute, WeavePatternNode::ShapeHeightAttribute,
    WeavePatternNode::CurveSampleCountAttribute, WeavePatternNode::InputCurveAttribute,
    WeavePatternNode::OutputGuidesAttribute, WeavePatternNode::OutputPatternAttribute;

void* WeavePatternNode::Create()
{
    return new WeavePatternNode();
}

WeavePatternNode::WeavePatternNode()
    : pattern_(std::make_shared<WeavePattern>())
{
}

WeavePatternNode::~WeavePatternNode() = default;

namespace
{

/// A keyable size of the pattern's cross-section.
AttributeRow PatternSizeRow(MObject& handle, const char* handleText, const char* longName, const char* shortName)
{
    return NumericRow(handle, handleText, longName, shortName, MFnNumericData::kFloat, 1.0)
        .Min(0.001f)
        .SoftMax(100.0)
        .Keyable();
}

} // namespace

// Curves are taken in the locator's local space: moving the locator changes the pattern.
const AttributeTable WeavePatternNode::Attributes = {
    {
        InputStackRow(HV_HANDLE(InputStackAttribute)).AffectsNothing(),
        OutputStackRow(HV_HANDLE(OutputStackAttribute)).AffectsNothing(),
        PatternSizeRow(HV_HANDLE(ShapeWidthAttribute), "shapeWidth", "sw"),
        PatternSizeRow(HV_HANDLE(ShapeHeightAttribute), "shapeHeight", "sh"),
        NumericRow(HV_HANDLE(CurveSampleCountAttribute), "curveSampleCount", "csc", MFnNumericData::kInt, 50.0)
            .Min(2.0)
            .SoftMax(100.0)
            .Keyable(),
        TypedRow(HV_HANDLE(InputCurveAttribute), "inputCurve", "ic", MFnData::kNurbsCurve)
            .Array()
            .On(AttributeFlag::IndexMatters),
        OutputGuidesRow(HV_HANDLE(OutputGuidesAttribute))
            .Array()
            .On(AttributeFlag::ArrayDataBuilder)
            .On(AttributeFlag::WorldSpace)
            .AffectsNothing(),
        PluginTypedRow(HV_HANDLE(OutputPatternAttribute), "outputPattern", "op", &DataTypeIdOf<WeavePatternData>)
            .NotWritable()
            .NotStorable()
            .Array()
            .On(AttributeFlag::ArrayDataBuilder)
            .On(AttributeFlag::WorldSpace)
            .AffectsNothing(),
    },
    nullptr,
    {&OutputGuidesAttribute, &OutputPatternAttribute},
    {},
    {{&MPxLocatorNode::worldMatrix, {&OutputGuidesAttribute, &OutputPatternAttribute}}}};

MStatus WeavePatternNode::Initialize()
{
    return AddAttributeTable(Attributes, nullptr);
}

MStatus WeavePatternNode::compute(const MPlug& plug, MDataBlock& block)
{
    if (plug.attribute() != OutputPatternAttribute && plug.attribute() != OutputGuidesAttribute)
    {
        return MS::kUnknownParameter;
    }
    return RunNodeCompute(thisMObject(), plug, [&] { return ComputeElement(plug, block); });
}

MStatus WeavePatternNode::ComputeElement(const MPlug& plug, MDataBlock& block)
{
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(RebuildPattern(block));
    MStatus status;
    const unsigned index = plug.isElement() ? plug.logicalIndex(&status) : 0u;
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(WriteOutputElement(block, plug.attribute(), index));
    block.setClean(plug);
    return MS::kSuccess;
}

MMatrix WeavePatternNode::ReadWorldMatrix(MDataBlock& block)
{
    // Read through the data block, so that the next move of the locator dirties the outputs again.
    MStatus status;
    MArrayDataHandle matrices = block.inputArrayValue(MPxLocatorNode::worldMatrix, &status);
    if (status && matrices.jumpToElement(0))
    {
        return matrices.inputValue().asMatrix();
    }
    MMatrix world;
    GetNodeTransform(thisMObject(), world);
    return world;
}

MStatus WeavePatternNode::RebuildPattern(MDataBlock& block)
{
    shapeWidth_ = GetDataHandleValue<float>(block, ShapeWidthAttribute);
    shapeHeight_ = GetDataHandleValue<float>(block, ShapeHeightAttribute);
    const int sampleCount = GetDataHandleValue<int>(block, CurveSampleCountAttribute);
    MStatus status;
    MArrayDataHandle curvesHandle = block.inputArrayValue(InputCurveAttribute, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    const MMatrix toLocal = ReadWorldMatrix(block).inverse();
    std::vector<CurvesSA> adapters;
    const unsigned count = curvesHandle.elementCount();
    for (unsigned i = 0; i < count; ++i, curvesHandle.next())
    {
        MDataHandle element = curvesHandle.inputValue(&status);
        if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
        {
            return status;
        }
        const MObject curve = element.asNurbsCurveTransformed();
        if (curve.isNull())
        {
            continue;
        }
        MObject copy;
        ZANTIV_RETURN_ON_MSTATUS_FAILURE(CopyCurveMovingPoints(
            curve, [&](const MPoint& point) { return point * toLocal; }, copy));
        adapters.emplace_back(copy);
    }
    std::vector<::Zantiv::Hirsuvel::ICurves*> curves;
    for (CurvesSA& adapter : adapters)
    {
        curves.push_back(&adapter);
    }
    const std::vector<StrandTransform> transforms(curves.size(), StrandTransform::Identity());
    pattern_->SetCurves(curves, transforms, sampleCount, shapeWidth_, shapeHeight_);
    return MS::kSuccess;
}

MStatus WeavePatternNode::WriteOutputElement(MDataBlock& block, const MObject& attribute, unsigned index)
{
    MStatus status;
    MArrayDataHandle array = block.outputArrayValue(attribute, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    MArrayDataBuilder builder = array.builder(&status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    MDataHandle element = builder.addElement(index, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    if (attribute == OutputPatternAttribute)
    {
        auto data = SharedData<WeavePatternData>::CreateNew(GetMTypeId<WeavePatternData>());
        data->SetPattern(pattern_);
        element.set(data.get());
    }
    else
    {
        auto data = SharedData<GuidesData>::CreateNew(GetMTypeId<GuidesData>());
        auto& hair = *data->GetHairPointer();
        pattern_->WriteCurves(hair);
        // Back from cell coordinates to the cell's size in the locator's space.
        const int vertexCount = hair.GetVertexCount();
        for (int v = 0; v < vertexCount; ++v)
        {
            Vector3 point;
            hair.GetVertices(v, 1, &point, ::Zantiv::Hirsuvel::CoordinateSpace_Strand);
            point =
                Vector3((point.x() - 0.5f) * shapeWidth_, (point.y() - 0.5f) * shapeHeight_, point.z() * shapeWidth_);
            hair.SetVertices(v, 1, &point, ::Zantiv::Hirsuvel::CoordinateSpace_Strand);
        }
        element.set(data.get());
    }
    return ZANTIV_CHECK_MSTATUS_TEXT(array.set(builder), "status");
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
