// The guides-from-curves node.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/GuidesFromCurvesNode.h"

#include "Core/TransformHelpers.h"
#include "NativeTools/Assert.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairDataAccess.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/CurvesSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/MelText.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"
#include "Private/Operators/Generators/GuidesFromCurvesGenerator.h"

#include <maya/MDagPath.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MViewport2Renderer.h>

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

MStatus GuidesFromCurvesNode::Initialize()
{
    MFnMessageAttribute messageAttribute;
    MFnTypedAttribute typedAttribute;
    MFnNumericAttribute numericAttribute;
    MStatus status;
    HV_RETURN_ON_FAILURE(addAttribute(InputStackAttribute = CreateInputStackAttribute(messageAttribute)),
                         "addAttribute( InputStackAttribute = CreateInputStackAttribute( messageAttribute ) )");
    HV_RETURN_ON_FAILURE(addAttribute(OutputStackAttribute = CreateOutputStackAttribute(messageAttribute)),
                         "addAttribute( OutputStackAttribute = CreateOutputStackAttribute( messageAttribute ) )");

    InputCurveAttribute = typedAttribute.create("inputCurve", "ic", MFnData::kNurbsCurve, MObject::kNullObj, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    HV_RETURN_ON_FAILURE(typedAttribute.setArray(true), "typedAttribute.setArray( true )");
    HV_RETURN_ON_FAILURE(typedAttribute.setHidden(true), "typedAttribute.setHidden( true )");
    HV_RETURN_ON_FAILURE(typedAttribute.setReadable(false), "typedAttribute.setReadable( false )");
    HV_RETURN_ON_FAILURE(typedAttribute.setIndexMatters(false), "typedAttribute.setIndexMatters( false )");
    HV_RETURN_ON_FAILURE(addAttribute(InputCurveAttribute), "addAttribute( InputCurveAttribute )");

    PointCountAttribute = numericAttribute.create("pointCount", "pc", MFnNumericData::kInt, 10, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    HV_RETURN_ON_FAILURE(numericAttribute.setMin(2), "numericAttribute.setMin( 2 )");
    HV_RETURN_ON_FAILURE(numericAttribute.setSoftMax(100), "numericAttribute.setSoftMax( 100 )");
    HV_RETURN_ON_FAILURE(numericAttribute.setKeyable(true), "numericAttribute.setKeyable( true )");
    HV_RETURN_ON_FAILURE(addAttribute(PointCountAttribute), "addAttribute( PointCountAttribute )");

    HV_RETURN_ON_FAILURE(addAttribute(OutputGuidesAttribute = CreateOutputGuidesAttribute(typedAttribute)),
                         "addAttribute( OutputGuidesAttribute = CreateOutputGuidesAttribute( typedAttribute ) )");
    HV_RETURN_ON_FAILURE(attributeAffects(InputCurveAttribute, OutputGuidesAttribute),
                         "attributeAffects( InputCurveAttribute, OutputGuidesAttribute )");
    HV_RETURN_ON_FAILURE(attributeAffects(PointCountAttribute, OutputGuidesAttribute),
                         "attributeAffects( PointCountAttribute, OutputGuidesAttribute )");
    std::map<std::int32_t, MObject> parameters = {{0, PointCountAttribute}};
    parameterAttributes_.swap(parameters);
    return MS::kSuccess;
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
