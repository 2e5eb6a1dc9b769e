// The guides-from-curves node.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/GuidesFromCurvesNode.h"

#include "Core/TransformHelpers.h"
#include "NativeTools/Assert.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairDataAccess.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/CurvesSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/InputValueCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/MelText.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"
#include "Private/Operators/Generators/GuidesFromCurvesGenerator.h"
#include "Private/Operators/OperatorLimits.h"

#include <maya/MDagPath.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MViewport2Renderer.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using Plugins::Hirsuvel::GuidesFromCurvesGenerator;
using ::Zantiv::Hirsuvel::StrandTransform;

MObject GuidesFromCurvesNode::InputStackAttribute, GuidesFromCurvesNode::OutputStackAttribute,
    GuidesFromCurvesNode::InputCurveAttribute, GuidesFromCurvesNode::PointCountAttribute,
    GuidesFromCurvesNode::OutputGuidesAttribute;
std::map<std::int32_t, MObject> GuidesFromCurvesNode::parameterAttributes_;

void* GuidesFromCurvesNode::Create()
{
    return new GuidesFromCurvesNode();
}

const AttributeTable GuidesFromCurvesNode::Attributes = {
    {
        InputStackRow(HV_HANDLE(InputStackAttribute)).AffectsNothing(),
        OutputStackRow(HV_HANDLE(OutputStackAttribute)).AffectsNothing(),
        TypedRow(HV_HANDLE(InputCurveAttribute), "inputCurve", "ic", MFnData::kNurbsCurve)
            .Array()
            .Hidden()
            .NotReadable()
            .Off(AttributeFlag::IndexMatters),
        NumericRow(HV_HANDLE(PointCountAttribute), "pointCount", "pc", MFnNumericData::kInt, 10.0)
            .Min(2.0)
            .SoftMax(100.0)
            .Keyable()
            .Parameter(0),
        OutputGuidesRow(HV_HANDLE(OutputGuidesAttribute)).AffectsNothing(),
    },
    nullptr,
    {&OutputGuidesAttribute}};

MStatus GuidesFromCurvesNode::Initialize()
{
    return AddAttributeTable(Attributes, &parameterAttributes_);
}

void GuidesFromCurvesNode::postConstructor()
{
    stackNodeDeletedCallback_.Register(thisMObject());
}

void GuidesFromCurvesNode::PreEvaluationDirtyPlug(const MPlug& plug)
{
    if (plug.attribute() == InputCurveAttribute)
    {
        MHWRender::MRenderer::setGeometryDrawDirty(thisMObject(), true);
    }
}

MStatus GuidesFromCurvesNode::compute(const MPlug& plug, MDataBlock& block)
{
    if (plug != OutputGuidesAttribute)
    {
        return MS::kUnknownParameter;
    }
    return RunNodeCompute(thisMObject(), plug, [&] { return ComputeGuides(block); });
}

MStatus GuidesFromCurvesNode::ComputeGuides(MDataBlock& block)
{
    const std::vector<MObject> curves = GetObjectArrayFromDataHandle(block, InputCurveAttribute, WorldSpaceGeometry);
    const int pointCount = GetDataHandleValue<int>(block, PointCountAttribute);
    // A guide of pointCount points on every curve: the guides keep their last shape when they would not fit.
    const double guides = double(curves.size());
    if (const std::string excess = ::Zantiv::Hirsuvel::CheckHairSize(guides, guides * double(std::max(pointCount, 0)));
        !excess.empty())
    {
        WarnUnusableInputValue(thisMObject(), ::Zantiv::Hirsuvel::DescribeExcess("pointCount", pointCount, excess),
                               "the guides keep their last shape");
        block.setClean(OutputGuidesAttribute);
        return MS::kSuccess;
    }
    HairData* output = GetOutputHairData(block, OutputGuidesAttribute);
    if (output == nullptr)
    {
        SetDataBlockOutputData(block, OutputGuidesAttribute,
                               SharedData<GuidesData>::CreateNew(GetMTypeId<GuidesData>()));
        output = GetOutputHairData(block, OutputGuidesAttribute);
    }
    MString shape;
    const std::string command = "HvGetStackShape " + ToMelStringLiteral(GetObjectName(thisMObject(), true).asChar());
    if (!MGlobal::executeCommand(MString(command.c_str()), shape, false, false))
    {
        ReportCheckFailure(
            ZANTIV_LOCATION,
            "MGlobal::executeCommand( \"HvGetStackShape \" + GetObjectName( thisMObject() ), stringResult )", nullptr);
        return MS::kFailure;
    }
    std::vector<CurvesSA> adapters(curves.begin(), curves.end());
    std::vector<GuidesFromCurvesGenerator::CurveObject> curveList;
    for (const CurvesSA& adapter : adapters)
    {
        curveList.push_back(&adapter);
    }
    GuidesFromCurvesGenerator generator(output->GetHairPointer().get(), pointCount);
    generator.SetCurvesToObjectTransform(GetWorldToShapeTransform(shape));
    generator.SetCurves(&curveList);
    generator.UpdateState();
    block.setClean(OutputGuidesAttribute);
    return MS::kSuccess;
}

StrandTransform GuidesFromCurvesNode::GetWorldToShapeTransform(const MString& shapeName)
{
    const MObject shape = GetDepNodeByName(shapeName.asChar());
    if (shape.isNull() || !shape.hasFn(MFn::kDagNode))
    {
        return StrandTransform::Identity();
    }
    MFnDagNode dagNode(shape);
    const MObject parent = dagNode.parent(0);
    MDagPath path;
    if (parent.isNull() || !MDagPath::getAPathTo(parent, path))
    {
        return StrandTransform::Identity();
    }
    StrandTransform worldToShape;
    if (!::Zantiv::Plugins::InvertTransform(worldToShape, ToXform3(path.inclusiveMatrix()), true))
    {
        return StrandTransform::Identity();
    }
    return worldToShape;
}

const std::map<std::string, int>& GuidesFromCurvesNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> indices = MakeParameterIndexMap(GuidesFromCurvesGenerator::GetDefinition());
    return indices;
}

const std::map<std::int32_t, MObject>& GuidesFromCurvesNode::GetParameterAttributeMap() const
{
    return parameterAttributes_;
}

MDataBlock GuidesFromCurvesNode::GetDataBlock() const
{
    return const_cast<GuidesFromCurvesNode*>(this)->forceCache();
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
