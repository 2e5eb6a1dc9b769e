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

MStatus WeavePatternNode::Initialize()
{
    MFnMessageAttribute messageAttribute;
    MFnNumericAttribute numericAttribute;
    MFnTypedAttribute typedAttribute;
    MStatus status;
    HV_RETURN_ON_FAILURE(addAttribute(InputStackAttribute = CreateInputStackAttribute(messageAttribute)),
                         "addAttribute( InputStackAttribute = CreateInputStackAttribute( messageAttribute ) )");
    HV_RETURN_ON_FAILURE(addAttribute(OutputStackAttribute = CreateOutputStackAttribute(messageAttribute)),
                         "addAttribute( OutputStackAttribute = CreateOutputStackAttribute( messageAttribute ) )");

    const auto addSize = [&](MObject& attribute, const char* longName, const char* shortName, const char* text)
    {
        attribute = numericAttribute.create(longName, shortName, MFnNumericData::kFloat, 1.0, &status);
        HV_RETURN_ON_FAILURE(status, "status");
        numericAttribute.setMin(double(0.001f));
        numericAttribute.setSoftMax(100.0);
        numericAttribute.setStorable(true);
        numericAttribute.setKeyable(true);
        HV_RETURN_ON_FAILURE(addAttribute(attribute), text);
        return MStatus(MS::kSuccess);
    };
    HV_RETURN_ON_FAILURE(addSize(ShapeWidthAttribute, "shapeWidth", "sw", "addAttribute( ShapeWidthAttribute )"),
                         "addAttribute( ShapeWidthAttribute )");
    HV_RETURN_ON_FAILURE(addSize(ShapeHeightAttribute, "shapeHeight", "sh", "addAttribute( ShapeHeightAttribute )"),
                         "addAttribute( ShapeHeightAttribute )");

    CurveSampleCountAttribute = numericAttribute.create("curveSampleCount", "csc", MFnNumericData::kInt, 50, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    numericAttribute.setMin(2);
    numericAttribute.setSoftMax(100);
    numericAttribute.setStorable(true);
    numericAttribute.setKeyable(true);
    HV_RETURN_ON_FAILURE(addAttribute(CurveSampleCountAttribute), "addAttribute( CurveSampleCountAttribute )");

    InputCurveAttribute = typedAttribute.create("inputCurve", "ic", MFnData::kNurbsCurve, MObject::kNullObj, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    typedAttribute.setArray(true);
    typedAttribute.setIndexMatters(true);
    HV_RETURN_ON_FAILURE(addAttribute(InputCurveAttribute), "addAttribute( InputCurveAttribute )");

    OutputGuidesAttribute = CreateOutputGuidesAttribute(typedAttribute);
    typedAttribute.setArray(true);
    typedAttribute.setUsesArrayDataBuilder(true);
    typedAttribute.setWorldSpace(true);
    HV_RETURN_ON_FAILURE(addAttribute(OutputGuidesAttribute), "addAttribute( OutputGuidesAttribute )");

    OutputPatternAttribute =
        typedAttribute.create("outputPattern", "op", GetMTypeId<WeavePatternData>(), MObject::kNullObj, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    typedAttribute.setWritable(false);
    typedAttribute.setStorable(false);
    typedAttribute.setArray(true);
    typedAttribute.setUsesArrayDataBuilder(true);
    typedAttribute.setWorldSpace(true);
    HV_RETURN_ON_FAILURE(addAttribute(OutputPatternAttribute), "addAttribute( OutputPatternAttribute )");

    const std::pair<const MObject*, const char*> inputs[] = {
        {&ShapeWidthAttribute, "ShapeWidthAttribute"},
        {&ShapeHeightAttribute, "ShapeHeightAttribute"},
        {&CurveSampleCountAttribute, "CurveSampleCountAttribute"},
        {&InputCurveAttribute, "InputCurveAttribute"},
        // Curves are taken in the locator's local space: moving the locator changes the pattern.
        {&MPxLocatorNode::worldMatrix, "worldMatrix"},
    };
    const std::pair<const MObject*, const char*> outputs[] = {{&OutputGuidesAttribute, "OutputGuidesAttribute"},
                                                              {&OutputPatternAttribute, "OutputPatternAttribute"}};
    for (const auto& output : outputs)
    {
        for (const auto& input : inputs)
        {
            const std::string text = std::string("attributeAffects( ") + input.second + ", " + output.second + " )";
            HV_RETURN_ON_FAILURE(attributeAffects(*input.first, *output.first), text);
        }
    }
    return MS::kSuccess;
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
