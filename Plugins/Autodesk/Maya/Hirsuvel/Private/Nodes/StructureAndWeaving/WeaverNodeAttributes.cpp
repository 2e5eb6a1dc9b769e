// The weaver node's attributes, their relations and its parameter map.
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/WeavePatternData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/WeaverNode.h"

#include <maya/MFnEnumAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnTypedAttribute.h>

#include <string>
#include <utility>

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
using Kind = MFnNumericData::Type;

/// A storable, keyable number (the weaver's settings and the editing values).
NumericAttributeRow WeaverNumber(MObject& attribute, const char* longName, const char* shortName, Kind kind,
                                 double value, const char* addText)
{
    NumericAttributeRow row{&attribute, longName, shortName, kind, value, addText};
    row.keyable = true;
    return row;
}

MStatus AddWeaverTyped(MObject& attribute, const char* longName, const char* shortName, MFnData::Type type,
                       const char* addText, bool storable, bool array)
{
    MFnTypedAttribute typedAttribute;
    MStatus status;
    attribute = typedAttribute.create(longName, shortName, type, MObject::kNullObj, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    typedAttribute.setStorable(storable);
    if (array)
    {
        typedAttribute.setArray(true);
        typedAttribute.setIndexMatters(true);
    }
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(attribute), addText);
    return MS::kSuccess;
}

MStatus AddWeaverGuidesOutput(MObject& attribute, const char* longName, const char* shortName, const char* addText)
{
    MFnTypedAttribute typedAttribute;
    MStatus status;
    attribute = typedAttribute.create(longName, shortName, GetMTypeId<GuidesData>(), MObject::kNullObj, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    typedAttribute.setWritable(false);
    typedAttribute.setStorable(false);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(attribute), addText);
    return MS::kSuccess;
}

MStatus AddDivisionMethod(MObject& attribute)
{
    MFnEnumAttribute enumAttribute;
    MStatus status;
    attribute = enumAttribute.create("edgePatternDivisionMethod", "epdm", 1, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    HV_RETURN_ON_FAILURE(enumAttribute.addField("Inherit", 0), "status");
    HV_RETURN_ON_FAILURE(enumAttribute.addField("Automatic", 1), "status");
    HV_RETURN_ON_FAILURE(enumAttribute.addField("Constant", 2), "status");
    HV_RETURN_ON_FAILURE(enumAttribute.addField("Length", 3), "status");
    enumAttribute.setStorable(true);
    enumAttribute.setKeyable(true);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(attribute), "addAttribute( EdgePatternDivisionMethodAttribute )");
    return MS::kSuccess;
}

MStatus AddWeaverInputs()
{
    using W = WeaverNode;
    MFnNumericAttribute numeric;
    NumericAttributeRow sampleCount = WeaverNumber(W::CurveSampleCountAttribute, "curveSampleCount", "csc", Kind::kInt,
                                                   50, "addAttribute( CurveSampleCountAttribute )");
    sampleCount.min = 2;
    sampleCount.softMax = 500;
    NumericAttributeRow scale =
        WeaverNumber(W::UVScaleAttribute, "uvSpaceScale", "uvs", Kind::kFloat, 1.0, "addAttribute( UVScaleAttribute )");
    scale.min = 0;
    scale.softMax = 10;
    return RunSetUpSteps({
        [&]
        {
            return AddNumericAttribute(numeric, WeaverNumber(W::BoundaryEdgesDistanceThreshold,
                                                             "boundaryEdgesDistanceThreshold", "bedt", Kind::kFloat,
                                                             1.0, "addAttribute( BoundaryEdgesDistanceThreshold )"));
        },
        [&]
        {
            return AddNumericAttribute(numeric,
                                       WeaverNumber(W::BoundaryEdgesSampleCount, "boundaryEdgesSampleCount", "besc",
                                                    Kind::kInt, 10, "addAttribute( BoundaryEdgesSampleCount )"));
        },
        [&]
        {
            return AddNumericAttribute(numeric, WeaverNumber(W::ConnectNearbyBoundaryEdgesAttribute,
                                                             "connectNearbyBoundaryEdges", "cnbe", Kind::kBoolean, 1,
                                                             "addAttribute( ConnectNearbyBoundaryEdgesAttribute )"));
        },
        [&] { return AddNumericAttribute(numeric, sampleCount); },
        [&] { return AddDivisionMethod(W::EdgePatternDivisionMethodAttribute); },
        [&]
        {
            return AddNumericAttribute(numeric,
                                       WeaverNumber(W::FacePatternCountAttribute, "facePatternCount", "fpc", Kind::kInt,
                                                    1, "addAttribute( FacePatternCountAttribute )"));
        },
        [&]
        {
            return AddNumericAttribute(numeric, WeaverNumber(W::FacePatternDivisionLengthAttribute,
                                                             "facePatternDivisionLength", "fpdl", Kind::kFloat, 10.0,
                                                             "addAttribute( FacePatternDivisionLengthAttribute )"));
        },
        [&]
        {
            return AddWeaverTyped(W::FacePatternIndicesAttribute, "facePatternIndices", "fpi", MFnData::kIntArray,
                                  "addAttribute( FacePatternIndicesAttribute )", true, false);
        },
        [&]
        {
            return AddNumericAttribute(numeric,
                                       WeaverNumber(W::FacePatternRotationAttribute, "facePatternRotation", "fpr",
                                                    Kind::kInt, 0, "addAttribute( FacePatternRotationAttribute )"));
        },
        [&]
        {
            MFnTypedAttribute typedAttribute;
            MStatus status;
            W::InputPatternAttribute =
                typedAttribute.create("inputPattern", "ip", GetMTypeId<WeavePatternData>(), MObject::kNullObj, &status);
            HV_RETURN_ON_FAILURE(status, "status");
            typedAttribute.setStorable(false);
            typedAttribute.setArray(true);
            typedAttribute.setIndexMatters(true);
            HV_RETURN_ON_FAILURE(MPxNode::addAttribute(W::InputPatternAttribute),
                                 "addAttribute( InputPatternAttribute )");
            return MStatus(MS::kSuccess);
        },
        [&]
        {
            return AddWeaverTyped(W::InputCurveAttribute, "inputCurve", "ic", MFnData::kNurbsCurve,
                                  "addAttribute( InputCurveAttribute )", true, true);
        },
        [&]
        {
            return AddCurveRampAttribute(W::PatternSmoothingCurveAttribute, "patternSmoothingCurve", "psc",
                                         "addAttribute( PatternSmoothingCurveAttribute )");
        },
        [&]
        {
            return AddNumericAttribute(numeric,
                                       WeaverNumber(W::PutIntoTargetSpaceAttribute, "putIntoTargetSpace", "pts",
                                                    Kind::kBoolean, 1, "addAttribute( PutIntoTargetSpaceAttribute )"));
        },
        [&]
        {
            return AddWeaverTyped(W::ReferenceMeshAttribute, "referenceMesh", "rm", MFnData::kMesh,
                                  "addAttribute( ReferenceMeshAttribute )", true, false);
        },
        [&]
        {
            return AddNumericAttribute(numeric,
                                       WeaverNumber(W::ShowUVGuidesAttribute, "showUVGuides", "suvg", Kind::kBoolean, 1,
                                                    "addAttribute( ShowUVGuidesAttribute )"));
        },
        [&]
        {
            return AddNumericAttribute(numeric, WeaverNumber(W::ShowUVMeshAttribute, "showUVMesh", "suvm",
                                                             Kind::kBoolean, 1, "addAttribute( ShowUVMeshAttribute )"));
        },
        [&]
        {
            return AddWeaverTyped(W::TargetMeshAttribute, "targetMesh", "tm", MFnData::kMesh,
                                  "addAttribute( TargetMeshAttribute )", true, false);
        },
        [&]
        {
            return AddNumericAttribute(numeric,
                                       WeaverNumber(W::UsePatternSmoothingAttribute, "usePatternSmoothing", "ups",
                                                    Kind::kBoolean, 1, "addAttribute( UsePatternSmoothingAttribute )"));
        },
        [&] { return AddNumericAttribute(numeric, scale); },
    });
}

MStatus AddWeaverOutputsAndData()
{
    using W = WeaverNode;
    MFnTypedAttribute typedAttribute;
    const auto data =
        [](MObject& attribute, const char* longName, const char* shortName, MFnData::Type type, const char* addText)
    { return [=, &attribute] { return AddWeaverTyped(attribute, longName, shortName, type, addText, true, false); }; };
    return RunSetUpSteps({
        [&]
        {
            HV_RETURN_ON_FAILURE(
                MPxNode::addAttribute(W::OutputGuidesAttribute = CreateOutputGuidesAttribute(typedAttribute)),
                "addAttribute( OutputGuidesAttribute )");
            return MStatus(MS::kSuccess);
        },
        [&]
        {
            return AddWeaverGuidesOutput(W::OutputUVGuidesAttribute, "outputUVGuides", "outuvg",
                                         "addAttribute( OutputUVGuidesAttribute )");
        },
        data(W::FacePatternCountDataAttribute, "facePatternCountData", "fpcd", MFnData::kIntArray,
             "addAttribute( FacePatternCountDataAttribute )"),
        data(W::EdgePatternDivisionMethodDataAttribute, "edgePatternDivisionMethodData", "epdmd", MFnData::kIntArray,
             "addAttribute( EdgePatternDivisionMethodDataAttribute )"),
        data(W::FacePatternDivisionLengthDataAttribute, "facePatternDivisionLengthData", "fpdld", MFnData::kFloatArray,
             "addAttribute( FacePatternDivisionLengthDataAttribute )"),
        data(W::FacePatternRotationDataAttribute, "facePatternRotationData", "fprd", MFnData::kIntArray,
             "addAttribute( FacePatternRotationDataAttribute )"),
        data(W::FacePatternIndicesDataAttribute, "facePatternIndicesData", "fpid", MFnData::kIntArray,
             "addAttribute( FacePatternIndicesDataAttribute )"),
        data(W::FacePatternIndicesOffsetDataAttribute, "facePatternIndicesOffsetData", "fpiod", MFnData::kIntArray,
             "addAttribute( FacePatternIndicesOffsetDataAttribute )"),
        data(W::EdgeIndicesDataAttribute, "edgeIndicesData", "eid", MFnData::kIntArray,
             "addAttribute( EdgeIndicesDataAttribute )"),
        data(W::FaceIndicesDataAttribute, "faceIndicesData", "fid", MFnData::kIntArray,
             "addAttribute( FaceIndicesDataAttribute )"),
    });
}

MStatus AddWeaverAffects()
{
    using W = WeaverNode;
    using Named = std::pair<const MObject*, const char*>;
    const std::vector<Named> common = {
        {&W::BoundaryEdgesDistanceThreshold, "BoundaryEdgesDistanceThreshold"},
        {&W::BoundaryEdgesSampleCount, "BoundaryEdgesSampleCount"},
        {&W::ConnectNearbyBoundaryEdgesAttribute, "ConnectNearbyBoundaryEdgesAttribute"},
        {&W::CurveSampleCountAttribute, "CurveSampleCountAttribute"},
        {&W::EdgePatternDivisionMethodAttribute, "EdgePatternDivisionMethodAttribute"},
        {&W::FacePatternCountAttribute, "FacePatternCountAttribute"},
        {&W::FacePatternDivisionLengthAttribute, "FacePatternDivisionLengthAttribute"},
        {&W::FacePatternIndicesAttribute, "FacePatternIndicesAttribute"},
        {&W::FacePatternRotationAttribute, "FacePatternRotationAttribute"},
        {&W::InputPatternAttribute, "InputPatternAttribute"},
        {&W::InputCurveAttribute, "InputCurveAttribute"},
        {&W::PatternSmoothingCurveAttribute, "PatternSmoothingCurveAttribute"},
        {&W::PutIntoTargetSpaceAttribute, "PutIntoTargetSpaceAttribute"},
        {&W::ReferenceMeshAttribute, "ReferenceMeshAttribute"},
        {&W::ShowUVMeshAttribute, "ShowUVMeshAttribute"},
        {&W::TargetMeshAttribute, "TargetMeshAttribute"},
        {&W::UsePatternSmoothingAttribute, "UsePatternSmoothingAttribute"},
        {&W::UVScaleAttribute, "UVScaleAttribute"},
    };
    std::vector<Named> uv = common;
    uv.insert(uv.begin() + 14, Named{&W::ShowUVGuidesAttribute, "ShowUVGuidesAttribute"});
    const std::pair<const std::vector<Named>*, Named> groups[] = {
        {&common, {&W::OutputGuidesAttribute, "OutputGuidesAttribute"}},
        {&uv, {&W::OutputUVGuidesAttribute, "OutputUVGuidesAttribute"}},
    };
    for (const auto& group : groups)
    {
        for (const Named& input : *group.first)
        {
            const std::string text =
                std::string("attributeAffects( ") + input.second + ", " + group.second.second + " )";
            HV_RETURN_ON_FAILURE(MPxNode::attributeAffects(*input.first, *group.second.first), text);
        }
    }
    return MS::kSuccess;
}
} // namespace

MStatus WeaverNode::Initialize()
{
    MFnMessageAttribute messageAttribute;
    HV_RETURN_ON_FAILURE(addAttribute(InputStackAttribute = CreateInputStackAttribute(messageAttribute)),
                         "addAttribute( InputStackAttribute = CreateInputStackAttribute( messageAttribute ) )");
    HV_RETURN_ON_FAILURE(addAttribute(OutputStackAttribute = CreateOutputStackAttribute(messageAttribute)),
                         "addAttribute( OutputStackAttribute = CreateOutputStackAttribute( messageAttribute ) )");
    MStatus status = AddWeaverInputs();
    if (!status)
    {
        return status;
    }
    status = AddWeaverOutputsAndData();
    if (!status)
    {
        return status;
    }
    status = AddWeaverAffects();
    if (!status)
    {
        return status;
    }
    std::map<std::int32_t, MObject> parameters = {
        {Weaver::Parameter_CurveSampleCount, CurveSampleCountAttribute},
        {Weaver::Parameter_UvSpaceScale, UVScaleAttribute},
        {Weaver::Parameter_PutIntoTargetSpace, PutIntoTargetSpaceAttribute},
        {Weaver::Parameter_UsePatternSmoothing, UsePatternSmoothingAttribute},
        {Weaver::Parameter_ConnectNearbyBoundaryEdges, ConnectNearbyBoundaryEdgesAttribute},
        {Weaver::Parameter_BoundaryEdgesSampleCount, BoundaryEdgesSampleCount},
        {Weaver::Parameter_BoundaryEdgesDistanceThreshold, BoundaryEdgesDistanceThreshold},
        {Weaver::Parameter_PerFaceDataFaceIndices, FaceIndicesDataAttribute},
        {Weaver::Parameter_PerFaceDataBoundaryRotations, FacePatternRotationDataAttribute},
        {Weaver::Parameter_PerFaceDataPatternIndicesOffsets, FacePatternIndicesOffsetDataAttribute},
        {Weaver::Parameter_PerFaceDataPatternIndices, FacePatternIndicesDataAttribute},
        {Weaver::Parameter_PerEdgeDataVertexIndices, EdgeIndicesDataAttribute},
        {Weaver::Parameter_PerEdgeDataDivisionMethods, EdgePatternDivisionMethodDataAttribute},
        {Weaver::Parameter_PerEdgeDataDivisionLengths, FacePatternDivisionLengthDataAttribute},
        {Weaver::Parameter_PerEdgeDataDivisionCounts, FacePatternCountDataAttribute},
    };
    parameterAttributes_.swap(parameters);
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
