#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/SymmetryNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "Private/Operators/Strands/Symmetry.h"

#include <maya/MFnEnumAttribute.h>
#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::Symmetry;

MObject SymmetryNode::DistributionMeshAttribute;
MObject SymmetryNode::RotateAttribute;
MObject SymmetryNode::RotatePivotAttribute;
MObject SymmetryNode::SymmetryDirectionAttribute;
MObject SymmetryNode::SymmetryPlaneAxisAttribute;
MObject SymmetryNode::UseIgnoreDistanceAttribute;
MObject SymmetryNode::IgnoreDistanceAttribute;
MObject SymmetryNode::GroundMirroredStrandsAttribute;
MObject SymmetryNode::StrandGroupAttribute;
StrandsOperatorNode::StrandsPorts SymmetryNode::Ports;
std::map<std::int32_t, MObject> SymmetryNode::ParameterMap;

namespace
{

MStatus AddSymmetryDistributionMesh(MObject& attribute)
{
    MFnTypedAttribute typedAttribute;
    attribute = CreateDistributionMeshAttribute(typedAttribute);
    HV_RETURN_ON_FAILURE(
        MPxNode::addAttribute(attribute),
        "addAttribute( DistributionMeshAttribute = CreateDistributionMeshAttribute( typedAttribute ) )");
    return MS::kSuccess;
}

MStatus AddSymmetryDirection(MObject& attribute)
{
    MFnMessageAttribute messageAttribute;
    MStatus status;
    attribute = messageAttribute.create("symmetryDirection", "sd", &status);
    HV_RETURN_ON_FAILURE(status, "status");
    messageAttribute.setHidden(true);
    messageAttribute.setConnectable(true);
    messageAttribute.setStorable(true);
    messageAttribute.setKeyable(true);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(attribute), "addAttribute( SymmetryDirectionAttribute )");
    return MS::kSuccess;
}

MStatus AddPlaneAxis(MObject& attribute)
{
    MFnEnumAttribute enumAttribute;
    MStatus status;
    attribute = enumAttribute.create("symmetryPlaneAxis", "spa", 0, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    HV_RETURN_ON_FAILURE(enumAttribute.addField("X", short(0)), "enumAttribute.addField( \"X\", short( 0 ) )");
    HV_RETURN_ON_FAILURE(enumAttribute.addField("Y", short(1)), "enumAttribute.addField( \"Y\", short( 1 ) )");
    HV_RETURN_ON_FAILURE(enumAttribute.addField("Z", short(2)), "enumAttribute.addField( \"Z\", short( 2 ) )");
    enumAttribute.setKeyable(false);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(attribute), "status");
    return MS::kSuccess;
}

} // namespace

void* SymmetryNode::Create()
{
    return new SymmetryNode();
}

MStatus SymmetryNode::Initialize()
{
    using S = SymmetryNode;
    MFnGenericAttribute genericAttribute;
    MFnMessageAttribute messageAttribute;
    MFnNumericAttribute fn;
    StrandsPorts::Initialize(Ports, genericAttribute, messageAttribute, false);

    using Type = MFnNumericData::Type;
    const auto numeric = [&fn](NumericAttributeRow row) { return [&fn, row] { return AddNumericAttribute(fn, row); }; };
    const MStatus status = RunSetUpSteps({
        [] { return AddSymmetryDistributionMesh(S::DistributionMeshAttribute); },
        [] { return AddDouble3Attribute(S::RotateAttribute, "rotate", "r", "addAttribute( RotateAttribute )"); },
        [] {
            return AddDouble3Attribute(S::RotatePivotAttribute, "rotatePivot", "rp",
                                       "addAttribute( RotatePivotAttribute )");
        },
        [] { return AddSymmetryDirection(S::SymmetryDirectionAttribute); },
        [] { return AddPlaneAxis(S::SymmetryPlaneAxisAttribute); },
        numeric({&UseIgnoreDistanceAttribute, "useIgnoreDistance", "uid", Type::kBoolean, 0.0,
                 "addAttribute( UseIgnoreDistanceAttribute )"}),
        numeric({&IgnoreDistanceAttribute,
                 "ignoreDistance",
                 "id",
                 Type::kFloat,
                 1.0,
                 "addAttribute( IgnoreDistanceAttribute )",
                 true,
                 0.0,
                 {},
                 {},
                 100.0}),
        numeric({&GroundMirroredStrandsAttribute, "groundMirroredStrands", "gms", Type::kBoolean, 0.0,
                 "addAttribute( GroundMirroredStrandsAttribute )"}),
        []
        {
            return AddStringAttribute(S::StrandGroupAttribute, "strandGroup", "sg",
                                      "addAttribute( StrandGroupAttribute )", true);
        },
    });
    if (!status)
    {
        return status;
    }
    for (const MObject* attribute : {&SymmetryDirectionAttribute, &UseIgnoreDistanceAttribute, &IgnoreDistanceAttribute,
                                     &GroundMirroredStrandsAttribute, &RotateAttribute, &RotatePivotAttribute,
                                     &SymmetryPlaneAxisAttribute, &StrandGroupAttribute})
    {
        StrandsPorts::SetAffectsOutput(Ports, *attribute);
    }
    std::map<std::int32_t, MObject> parameters = {
        {0, UseIgnoreDistanceAttribute},
        {1, IgnoreDistanceAttribute},
        {2, StrandGroupAttribute},
    };
    ParameterMap.swap(parameters);
    return MS::kSuccess;
}

void SymmetryNode::postConstructor()
{
    if (IsReadingFile())
    {
        // The stored angles are the plane the artist left; the preset is written again only when the axis changes.
        isPlaneAxisApplied_ = true;
    }
    else
    {
        SetPlugValue<bool>(thisMObject(), GroundMirroredStrandsAttribute, true);
    }
    StrandsOperatorNode::postConstructor();
}

MStatus SymmetryNode::connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSource)
{
    if (plug.attribute() == DistributionMeshAttribute)
    {
        FixMeshQuadSplit(otherPlug.node());
    }
    return MPxNode::connectionMade(plug, otherPlug, asSource);
}

void SymmetryNode::PreEvaluationDirtyPlug(const MPlug& plug)
{
    // Reading a file sets the stored axis, which must not replace the stored angles.
    if (plug == SymmetryPlaneAxisAttribute && !IsReadingFile())
    {
        isPlaneAxisApplied_ = false;
    }
    StrandsOperatorNode::PreEvaluationDirtyPlug(plug);
}

const std::map<std::string, int>& SymmetryNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = MakeParameterIndexMap(Symmetry::GetDefinition());
    return names;
}

MStatus SymmetryNode::ValidateSymmetryPlaneAxis(MDataBlock& data)
{
    if (isPlaneAxisApplied_)
    {
        return MS::kSuccess;
    }
    const short axis = GetDataHandleValue<short>(data, SymmetryPlaneAxisAttribute);
    const ::Zantiv::Hirsuvel::Vector3 angles = Symmetry::GetSymmetryPlaneRotation(axis);
    MDataHandle handle = GetDataBlockOutputHandle(data, RotateAttribute);
    handle.set3Double(double(angles[0]), double(angles[1]), double(angles[2]));
    data.setClean(RotateAttribute);
    isPlaneAxisApplied_ = true;
    return MS::kSuccess;
}

MStatus SymmetryNode::Compute(MDataBlock& data, const Hair& input, Hair& output)
{
    // Finds the stack shape for the plane tool; a missing one is reported by the base and mirroring goes on.
    DirectionPlaneOperatorNode::Compute(data, input, output);

    Symmetry symmetry;
    symmetry.groundMirroredStrands = GetDataHandleValue<bool>(data, GroundMirroredStrandsAttribute);
    symmetry.ignoreDistance = GetDataHandleValue<float>(data, IgnoreDistanceAttribute);
    symmetry.useIgnoreDistance = GetDataHandleValue<bool>(data, UseIgnoreDistanceAttribute);
    symmetry.strandGroupPattern = GetDataBlockInputHandle(data, StrandGroupAttribute).asString().asChar();

    const MStatus status = ValidateSymmetryPlaneAxis(data);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "ValidateSymmetryPlaneAxis( data )"))
    {
        return status;
    }
    const double3& angles = GetDataBlockInputHandle(data, RotateAttribute).asDouble3();
    symmetry.symmetryDirection = GetDirectionPlaneRotation(angles[0], angles[1], angles[2]);

    // The operator switches both hairs to strand space: it gets a copy of the input (sharing its arrays), so
    // that the upstream hair is not changed.
    Hair source(input);
    const std::unique_ptr<PolygonMeshMaya> mesh = MakeDistributionMeshView(input);
    symmetry.Apply(source, output, mesh.get(), true);
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
