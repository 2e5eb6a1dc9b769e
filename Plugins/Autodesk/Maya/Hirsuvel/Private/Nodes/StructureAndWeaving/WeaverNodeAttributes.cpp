// The weaver node's attributes, their relations and its parameter map.
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/WeavePatternData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/WeaverNode.h"

#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::Weaver;

MObject WeaverNode::InputStackAttribute, WeaverNode::OutputStackAttribute, WeaverNode::BoundaryEdgesDistanceThreshold,
    WeaverNode::BoundaryEdgesSampleCount, WeaverNode::ConnectNearbyBoundaryEdgesAttribute,
    WeaverNode::CurveSampleCountAttribute, WeaverNode::EdgePatternDivisionMethodAttribute,
    WeaverNode::FacePatternCountAttribute, WeaverNode::FacePatternDivisionLengthAttribute,
    WeaverNode::FacePatternIndicesAttribute, WeaverNode::FacePatternRotationAttribute,
    WeaverNode::InputPatternAttribute, WeaverNode::InputCurveAttribute, WeaverNode::PatternSmoothingCurveAttribute,
    WeaverNode::PutIntoTargetSpaceAttribute, WeaverNode::ReferenceMeshAttribute, WeaverNode::ShowUVGuidesAttribute,
    WeaverNode::ShowUVMeshAttribute, WeaverNode::TargetMeshAttribute, WeaverNode::UsePatternSmoothingAttribute,
    WeaverNode::UVScaleAttribute, WeaverNode::OutputGuidesAttribute, WeaverNode::OutputUVGuidesAttribute,
    WeaverNode::FacePatternCountDataAttribute, WeaverNode::EdgePatternDivisionMethodDataAttribute,
    WeaverNode::FacePatternDivisionLengthDataAttribute, WeaverNode::FacePatternRotationDataAttribute,
    WeaverNode::FacePatternIndicesDataAttribute, WeaverNode::FacePatternIndicesOffsetDataAttribute,
    WeaverNode::EdgeIndicesDataAttribute, WeaverNode::FaceIndicesDataAttribute;
std::map<std::int32_t, MObject> WeaverNode::parameterAttributes_;

namespace
{

using W = WeaverNode;

/// A keyable setting of the weaver or of the pattern edits.
AttributeRow WeaverSetting(MObject& handle, const char* handleText, const char* longName, const char* shortName,
                           MFnNumericData::Type type, double value)
{
    return NumericRow(handle, handleText, longName, shortName, type, value).Keyable();
}

/// A stored per-face or per-edge array of the pattern edits.
AttributeRow WeaverDataRow(MObject& handle, const char* handleText, const char* longName, const char* shortName,
                           MFnData::Type type = MFnData::kIntArray)
{
    return TypedRow(handle, handleText, longName, shortName, type).AffectsNothing();
}

std::vector<AttributeRow> WeaverInputRows()
{
    return {
        InputStackRow(HV_HANDLE(W::InputStackAttribute)).AffectsNothing(),
        OutputStackRow(HV_HANDLE(W::OutputStackAttribute)).AffectsNothing(),
        WeaverSetting(HV_HANDLE(W::BoundaryEdgesDistanceThreshold), "boundaryEdgesDistanceThreshold", "bedt",
                      MFnNumericData::kFloat, 1.0)
            .Parameter(Weaver::Parameter_BoundaryEdgesDistanceThreshold),
        WeaverSetting(HV_HANDLE(W::BoundaryEdgesSampleCount), "boundaryEdgesSampleCount", "besc", MFnNumericData::kInt,
                      10.0)
            .Parameter(Weaver::Parameter_BoundaryEdgesSampleCount),
        WeaverSetting(HV_HANDLE(W::ConnectNearbyBoundaryEdgesAttribute), "connectNearbyBoundaryEdges", "cnbe",
                      MFnNumericData::kBoolean, 1.0)
            .Parameter(Weaver::Parameter_ConnectNearbyBoundaryEdges),
        ParameterRow(HV_HANDLE(W::CurveSampleCountAttribute), Weaver::Parameter_CurveSampleCount, "csc")
            .Keyable()
            .Min(2.0)
            .SoftMax(500.0),
        EnumRow(HV_HANDLE(W::EdgePatternDivisionMethodAttribute), "edgePatternDivisionMethod", "epdm", 1,
                NumberedFields({"Inherit", "Automatic", "Constant", "Length"}))
            .Keyable(),
        WeaverSetting(HV_HANDLE(W::FacePatternCountAttribute), "facePatternCount", "fpc", MFnNumericData::kInt, 1.0),
        WeaverSetting(HV_HANDLE(W::FacePatternDivisionLengthAttribute), "facePatternDivisionLength", "fpdl",
                      MFnNumericData::kFloat, 10.0),
        TypedRow(HV_HANDLE(W::FacePatternIndicesAttribute), "facePatternIndices", "fpi", MFnData::kIntArray),
        WeaverSetting(HV_HANDLE(W::FacePatternRotationAttribute), "facePatternRotation", "fpr", MFnNumericData::kInt,
                      0.0),
        PluginTypedRow(HV_HANDLE(W::InputPatternAttribute), "inputPattern", "ip", &DataTypeIdOf<WeavePatternData>)
            .NotStorable()
            .Array()
            .On(AttributeFlag::IndexMatters),
        TypedRow(HV_HANDLE(W::InputCurveAttribute), "inputCurve", "ic", MFnData::kNurbsCurve)
            .Array()
            .On(AttributeFlag::IndexMatters),
        CurveRampRow(HV_HANDLE(W::PatternSmoothingCurveAttribute), "patternSmoothingCurve", "psc"),
        WeaverSetting(HV_HANDLE(W::PutIntoTargetSpaceAttribute), "putIntoTargetSpace", "pts", MFnNumericData::kBoolean,
                      1.0)
            .Parameter(Weaver::Parameter_PutIntoTargetSpace),
        TypedRow(HV_HANDLE(W::ReferenceMeshAttribute), "referenceMesh", "rm", MFnData::kMesh),
        // The UV guides alone show the UV layout.
        WeaverSetting(HV_HANDLE(W::ShowUVGuidesAttribute), "showUVGuides", "suvg", MFnNumericData::kBoolean, 1.0)
            .Affects({&W::OutputUVGuidesAttribute}),
        WeaverSetting(HV_HANDLE(W::ShowUVMeshAttribute), "showUVMesh", "suvm", MFnNumericData::kBoolean, 1.0),
        TypedRow(HV_HANDLE(W::TargetMeshAttribute), "targetMesh", "tm", MFnData::kMesh),
        WeaverSetting(HV_HANDLE(W::UsePatternSmoothingAttribute), "usePatternSmoothing", "ups",
                      MFnNumericData::kBoolean, 1.0)
            .Parameter(Weaver::Parameter_UsePatternSmoothing),
        ParameterRow(HV_HANDLE(W::UVScaleAttribute), Weaver::Parameter_UvSpaceScale, "uvs")
            .Keyable()
            .Min(0.0)
            .SoftMax(10.0),
    };
}

std::vector<AttributeRow> WeaverOutputAndDataRows()
{
    return {
        OutputGuidesRow(HV_HANDLE(W::OutputGuidesAttribute)).AffectsNothing(),
        PluginTypedRow(HV_HANDLE(W::OutputUVGuidesAttribute), "outputUVGuides", "outuvg", &GuidesDataTypeId)
            .NotWritable()
            .NotStorable()
            .AffectsNothing(),
        WeaverDataRow(HV_HANDLE(W::FacePatternCountDataAttribute), "facePatternCountData", "fpcd")
            .Parameter(Weaver::Parameter_PerEdgeDataDivisionCounts),
        WeaverDataRow(HV_HANDLE(W::EdgePatternDivisionMethodDataAttribute), "edgePatternDivisionMethodData", "epdmd")
            .Parameter(Weaver::Parameter_PerEdgeDataDivisionMethods),
        WeaverDataRow(HV_HANDLE(W::FacePatternDivisionLengthDataAttribute), "facePatternDivisionLengthData", "fpdld",
                      MFnData::kFloatArray)
            .Parameter(Weaver::Parameter_PerEdgeDataDivisionLengths),
        WeaverDataRow(HV_HANDLE(W::FacePatternRotationDataAttribute), "facePatternRotationData", "fprd")
            .Parameter(Weaver::Parameter_PerFaceDataBoundaryRotations),
        WeaverDataRow(HV_HANDLE(W::FacePatternIndicesDataAttribute), "facePatternIndicesData", "fpid")
            .Parameter(Weaver::Parameter_PerFaceDataPatternIndices),
        WeaverDataRow(HV_HANDLE(W::FacePatternIndicesOffsetDataAttribute), "facePatternIndicesOffsetData", "fpiod")
            .Parameter(Weaver::Parameter_PerFaceDataPatternIndicesOffsets),
        WeaverDataRow(HV_HANDLE(W::EdgeIndicesDataAttribute), "edgeIndicesData", "eid")
            .Parameter(Weaver::Parameter_PerEdgeDataVertexIndices),
        WeaverDataRow(HV_HANDLE(W::FaceIndicesDataAttribute), "faceIndicesData", "fid")
            .Parameter(Weaver::Parameter_PerFaceDataFaceIndices),
    };
}

AttributeTable WeaverTable()
{
    AttributeTable table{
        WeaverInputRows(), &Weaver::GetDefinition(), {&W::OutputGuidesAttribute, &W::OutputUVGuidesAttribute}};
    const std::vector<AttributeRow> outputs = WeaverOutputAndDataRows();
    table.rows.insert(table.rows.end(), outputs.begin(), outputs.end());
    return table;
}

} // namespace

MStatus WeaverNode::Initialize()
{
    return AddAttributeTable(WeaverTable(), &parameterAttributes_);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
