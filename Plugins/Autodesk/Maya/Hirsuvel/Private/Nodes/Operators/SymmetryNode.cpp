#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/SymmetryNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "Private/Operators/Strands/Symmetry.h"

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

// The distribution mesh is read for the mirrored roots only when the strands change.
const AttributeTable SymmetryNode::Attributes = {
    {
        DistributionMeshRow(HV_HANDLE(DistributionMeshAttribute)).AffectsNothing(),
        NumericRow(HV_HANDLE(RotateAttribute), "rotate", "r", MFnNumericData::k3Double, 0.0).Keyable(),
        NumericRow(HV_HANDLE(RotatePivotAttribute), "rotatePivot", "rp", MFnNumericData::k3Double, 0.0).Keyable(),
        MessageRow(HV_HANDLE(SymmetryDirectionAttribute), "symmetryDirection", "sd").Hidden().Keyable(),
        EnumRow(HV_HANDLE(SymmetryPlaneAxisAttribute), "symmetryPlaneAxis", "spa", 0, NumberedFields({"X", "Y", "Z"})),
        ParameterRow(HV_HANDLE(UseIgnoreDistanceAttribute), 0, "uid"),
        ParameterRow(HV_HANDLE(IgnoreDistanceAttribute), 1, "id").Keyable().Min(0.0).SoftMax(100.0),
        SwitchRow(HV_HANDLE(GroundMirroredStrandsAttribute), "groundMirroredStrands", "gms", false),
        StringRow(HV_HANDLE(StrandGroupAttribute), "strandGroup", "sg").Hidden().Parameter(2),
    },
    &Symmetry::GetDefinition()};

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
    OperatorNode::postConstructor();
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
