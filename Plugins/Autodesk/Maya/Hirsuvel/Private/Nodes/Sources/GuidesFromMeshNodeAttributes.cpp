// The guides-from-mesh node's attributes, their relations and its operator parameters.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/GuidesFromMeshNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Private/Operators/Generators/GuidesFromMeshGenerator.h"

#include <maya/MFnEnumAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>

#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::GuidesFromMeshGenerator;

MObject GuidesFromMeshNode::HirsuvelVersionAttribute, GuidesFromMeshNode::InputStackAttribute,
    GuidesFromMeshNode::OutputStackAttribute, GuidesFromMeshNode::InputMeshAttribute, GuidesFromMeshNode::InputMeshName,
    GuidesFromMeshNode::InputFaceIndicesAttribute, GuidesFromMeshNode::RootGenerationMethod,
    GuidesFromMeshNode::GuideCount, GuidesFromMeshNode::GuidePointCount, GuidesFromMeshNode::GuideLength,
    GuidesFromMeshNode::GuideLengthRandomness, GuidesFromMeshNode::RandomSeed,
    GuidesFromMeshNode::TopologyBasedOrientation, GuidesFromMeshNode::UseSubSelection, GuidesFromMeshNode::MaterialID,
    GuidesFromMeshNode::UseMaterialID, GuidesFromMeshNode::UseFaceInclude, GuidesFromMeshNode::DistributionChannel,
    GuidesFromMeshNode::DistributionMap, GuidesFromMeshNode::DisplacementMapChannel,
    GuidesFromMeshNode::DisplacementOffset, GuidesFromMeshNode::DisplacementMap, GuidesFromMeshNode::DetachAttribute,
    GuidesFromMeshNode::ObjectSpacePositionsAttribute, GuidesFromMeshNode::ObjectSpaceRotationsAttribute,
    GuidesFromMeshNode::RememberRootPositionsAttribute, GuidesFromMeshNode::CachedRootFacesAttribute,
    GuidesFromMeshNode::CachedRootCoordinatesAttribute, GuidesFromMeshNode::CachedRootRotationsAttribute,
    GuidesFromMeshNode::CachedStrandIdsAttribute, GuidesFromMeshNode::CachedRootFacesAttributeV1,
    GuidesFromMeshNode::CachedRootCoordinatesAttributeV1, GuidesFromMeshNode::CachedRootRotationsAttributeV1,
    GuidesFromMeshNode::ForceSequentialStrandIdsAttribute, GuidesFromMeshNode::OutputGuidesAttribute;

std::map<std::int32_t, MObject> GuidesFromMeshNode::parameterAttributes_;

namespace
{

/// Flags of an attribute that are not Maya's defaults.
struct Flags
{
    bool keyable = false;
    bool hidden = false;
    bool storable = true;
};

/// Numeric limits; NaN where none is set.
struct Limits
{
    double min = std::nan("");
    double max = std::nan("");
    double softMax = std::nan("");
};

MStatus SetFlags(MFnAttribute& fn, const Flags& flags)
{
    MStatus status = fn.setKeyable(flags.keyable);
    status = status ? fn.setHidden(flags.hidden) : status;
    return status ? fn.setStorable(flags.storable) : status;
}

MObject CreateNumber(MStatus& status, const char* longName, const char* shortName, MFnNumericData::Type type,
                     double value, const Flags& flags, const Limits& limits = {})
{
    MFnNumericAttribute fn;
    MObject attribute = fn.create(longName, shortName, type, value, &status);
    if (status && !std::isnan(limits.min))
    {
        status = fn.setMin(limits.min);
    }
    if (status && !std::isnan(limits.max))
    {
        status = fn.setMax(limits.max);
    }
    if (status && !std::isnan(limits.softMax))
    {
        status = fn.setSoftMax(limits.softMax);
    }
    status = status ? SetFlags(fn, flags) : status;
    return attribute;
}

MObject CreateColour(MStatus& status, const char* longName, const char* shortName)
{
    MFnNumericAttribute fn;
    MObject attribute = fn.createColor(longName, shortName, &status);
    status = status ? fn.setDefault(1.0f, 1.0f, 1.0f) : status;
    status = status ? fn.setUsedAsColor(true) : status;
    status = status ? SetFlags(fn, Flags{true, false, true}) : status;
    return attribute;
}

MObject CreateTyped(MStatus& status, const char* longName, const char* shortName, MFnData::Type type,
                    const Flags& flags)
{
    MFnTypedAttribute fn;
    MObject attribute = fn.create(longName, shortName, type, MObject::kNullObj, &status);
    status = status ? SetFlags(fn, flags) : status;
    return attribute;
}

/// An element array attribute of the first-generation root cache.
MObject CreateElementArray(MStatus& status, const char* longName, const char* shortName, MFnNumericData::Type type,
                           double value)
{
    MFnNumericAttribute fn;
    MObject attribute = fn.create(longName, shortName, type, value, &status);
    status = status ? fn.setArray(true) : status;
    status = status ? fn.setUsesArrayDataBuilder(true) : status;
    status = status ? SetFlags(fn, Flags{false, true, true}) : status;
    return attribute;
}

MStatus CreateDistributionAttribute(MObject& attribute)
{
    MFnEnumAttribute enumAttr;
    MStatus status;
    attribute = enumAttr.create("distribution", "d", short(GuidesFromMeshGenerator::RandomArea), &status);
    HV_RETURN_ON_FAILURE(status, "status");
    HV_RETURN_ON_FAILURE(enumAttr.addField("Uniform", short(GuidesFromMeshGenerator::Uniform)),
                         "enumAttr.addField( \"Uniform\", short( RootGenerator::RootGenerationMethod::Uniform ) )");
    HV_RETURN_ON_FAILURE(enumAttr.addField("Random UV", short(GuidesFromMeshGenerator::RandomUV)),
                         "enumAttr.addField( \"Random UV\", short( RootGenerator::RootGenerationMethod::RandomUV ) )");
    HV_RETURN_ON_FAILURE(
        enumAttr.addField("Random Area", short(GuidesFromMeshGenerator::RandomArea)),
        "enumAttr.addField( \"Random Area\", short( RootGenerator::RootGenerationMethod::RandomArea ) )");
    HV_RETURN_ON_FAILURE(
        enumAttr.addField("Random Face", short(GuidesFromMeshGenerator::RandomFace)),
        "enumAttr.addField( \"Random Face\", short( RootGenerator::RootGenerationMethod::RandomFace ) )");
    HV_RETURN_ON_FAILURE(enumAttr.addField("Vertex", short(GuidesFromMeshGenerator::Vertex)),
                         "enumAttr.addField( \"Vertex\", short( RootGenerator::RootGenerationMethod::Vertex ) )");
    HV_RETURN_ON_FAILURE(
        enumAttr.addField("Face Center", short(GuidesFromMeshGenerator::FaceCenter)),
        "enumAttr.addField( \"Face Center\", short( RootGenerator::RootGenerationMethod::FaceCenter ) )");
    HV_RETURN_ON_FAILURE(enumAttr.addField("Even", short(GuidesFromMeshGenerator::Even)),
                         "enumAttr.addField( \"Even\", short( RootGenerator::RootGenerationMethod::Even ) )");
    return SetFlags(enumAttr, Flags{true, false, true});
}

} // namespace

MStatus GuidesFromMeshNode::Initialize()
{
    using N = MFnNumericData;
    MFnNumericAttribute numericAttribute;
    MFnMessageAttribute messageAttribute;
    MFnTypedAttribute typedAttribute;
    MStatus status;

    HV_RETURN_ON_FAILURE(
        addAttribute(HirsuvelVersionAttribute = CreateVersionAttribute(numericAttribute)),
        "addAttribute( HirsuvelVersionAttribute = CreateHirsuvelVersionAttribute( numericAttribute ) )");
    HV_RETURN_ON_FAILURE(addAttribute(InputStackAttribute = CreateInputStackAttribute(messageAttribute)),
                         "addAttribute( InputStackAttribute = CreateInputStackAttribute( messageAttribute ) )");
    HV_RETURN_ON_FAILURE(addAttribute(OutputStackAttribute = CreateOutputStackAttribute(messageAttribute)),
                         "addAttribute( OutputStackAttribute = CreateOutputStackAttribute( messageAttribute ) )");

    // Each further attribute: created (checked as "status"), then added under its member's name.
    const auto add = [&status](MObject& member, const char* name, MObject created) -> MStatus
    {
        HV_RETURN_ON_FAILURE(status, "status");
        member = created;
        HV_RETURN_ON_FAILURE(addAttribute(member), std::string("addAttribute( ") + name + " )");
        return MS::kSuccess;
    };
    const Flags hidden{false, true, true};
    const Flags keyable{true, false, true};
    const Flags keyableHidden{true, true, true};
    const Flags plain{false, false, true};
#define HV_ADD(member, created)                                                                                        \
    do                                                                                                                 \
    {                                                                                                                  \
        const MStatus added_ = add(member, #member, created);                                                          \
        if (!added_)                                                                                                   \
        {                                                                                                              \
            return added_;                                                                                             \
        }                                                                                                              \
    } while (false)

    HV_ADD(InputMeshAttribute, CreateTyped(status, "inputMesh", "im", MFnData::kMesh, hidden));
    HV_ADD(InputMeshName, CreateTyped(status, "inputMeshName", "imn", MFnData::kString, hidden));
    HV_ADD(InputFaceIndicesAttribute, CreateTyped(status, "inputFaceIndices", "ifi", MFnData::kIntArray, hidden));
    {
        MObject distribution;
        status = CreateDistributionAttribute(distribution);
        if (!status)
        {
            return status;
        }
        HV_ADD(RootGenerationMethod, distribution);
    }
    HV_ADD(GuideCount, CreateNumber(status, "count", "c", N::kInt, 300, keyable, {0.0, std::nan(""), 1000.0}));
    HV_ADD(GuidePointCount, CreateNumber(status, "pointCount", "pc", N::kInt, 10, keyable, {2.0, std::nan(""), 50.0}));
    HV_ADD(GuideLength, CreateNumber(status, "length", "l", N::kFloat, 50.0, keyable, {0.0, std::nan(""), 50.0}));
    HV_ADD(GuideLengthRandomness, CreateNumber(status, "lengthRandomness", "lr", N::kFloat, 0.2, keyable, {0.0, 1.0}));
    HV_ADD(RandomSeed, CreateNumber(status, "randomSeed", "rs", N::kInt, 1, keyable, {1.0}));
    HV_ADD(TopologyBasedOrientation, CreateNumber(status, "topologyBasedOrientation", "tbo", N::kBoolean, 1, keyable));
    HV_ADD(UseSubSelection, CreateNumber(status, "useSubSelection", "uss", N::kBoolean, 0, keyableHidden));
    HV_ADD(MaterialID, CreateNumber(status, "materialID", "mid", N::kInt, 0, keyableHidden, {0.0}));
    HV_ADD(UseMaterialID, CreateNumber(status, "useMaterialID", "umid", N::kBoolean, 0, keyableHidden));
    HV_ADD(UseFaceInclude, CreateNumber(status, "useFaceInclude", "ufi", N::kBoolean, 0, keyable));
    HV_ADD(DistributionChannel, CreateNumber(status, "distributionChannel", "dc", N::kInt, 0, keyableHidden, {0.0}));
    HV_ADD(DistributionMap, CreateColour(status, "distributionMap", "dmp"));
    HV_ADD(DisplacementMapChannel, CreateNumber(status, "displacementMapChannel", "dmc", N::kInt, 0, keyable, {0.0}));
    HV_ADD(DisplacementOffset, CreateNumber(status, "displacementOffset", "do", N::kFloat, 0.0, keyable));
    HV_ADD(DisplacementMap, CreateColour(status, "displacementMap", "dpm"));
    HV_ADD(DetachAttribute, CreateNumber(status, "detachRoots", "dr", N::kBoolean, 0, plain));
    HV_ADD(ObjectSpacePositionsAttribute,
           CreateTyped(status, "objectSpacePositions", "osp", MFnData::kVectorArray, hidden));
    HV_ADD(ObjectSpaceRotationsAttribute,
           CreateTyped(status, "objectSpaceRotations", "osr", MFnData::kVectorArray, hidden));
    HV_ADD(RememberRootPositionsAttribute, CreateNumber(status, "rememberRootPositions", "rrp", N::kBoolean, 0, plain));
    HV_ADD(CachedRootFacesAttribute, CreateTyped(status, "cachedRootFaces", "crf", MFnData::kIntArray, hidden));
    HV_ADD(CachedRootCoordinatesAttribute,
           CreateTyped(status, "cachedRootCoordinates", "crc", MFnData::kVectorArray, hidden));
    HV_ADD(CachedRootRotationsAttribute,
           CreateTyped(status, "cachedRootRotations", "crr", MFnData::kFloatArray, hidden));
    HV_ADD(CachedStrandIdsAttribute, CreateTyped(status, "cachedStrandIds", "csi", MFnData::kIntArray, hidden));
    HV_ADD(CachedRootFacesAttributeV1, CreateElementArray(status, "cachedRootFaces_v1", "crfv1", N::kInt, -1));
    HV_ADD(CachedRootCoordinatesAttributeV1,
           CreateElementArray(status, "cachedRootCoordinates_v1", "crcv1", N::k3Double, 0.0));
    HV_ADD(CachedRootRotationsAttributeV1,
           CreateElementArray(status, "cachedRootRotations_v1", "crrv1", N::kFloat, 0.0));
    HV_ADD(ForceSequentialStrandIdsAttribute,
           CreateNumber(status, "forceSequentialStrandIds", "fssi", N::kBoolean, 0, plain));
#undef HV_ADD
    HV_RETURN_ON_FAILURE(addAttribute(OutputGuidesAttribute = CreateOutputGuidesAttribute(typedAttribute)),
                         "addAttribute( OutputGuidesAttribute = CreateOutputGuidesAttribute( typedAttribute ) )");

    const std::pair<const MObject*, const char*> affecting[] = {
        {&InputMeshAttribute, "InputMeshAttribute"},
        {&GuidePointCount, "GuidePointCount"},
        {&GuideLengthRandomness, "GuideLengthRandomness"},
        {&GuideLength, "GuideLength"},
        {&TopologyBasedOrientation, "TopologyBasedOrientation"},
        {&DisplacementOffset, "DisplacementOffset"},
        {&DisplacementMapChannel, "DisplacementMapChannel"},
        {&DisplacementMap, "DisplacementMap"},
        {&DetachAttribute, "DetachAttribute"},
        {&ForceSequentialStrandIdsAttribute, "ForceSequentialStrandIdsAttribute"},
    };
    for (const auto& [attribute, name] : affecting)
    {
        HV_RETURN_ON_FAILURE(attributeAffects(*attribute, OutputGuidesAttribute),
                             std::string("attributeAffects( ") + name + ", OutputGuidesAttribute )");
    }

    std::map<std::int32_t, MObject> parameters = {
        {GuidesFromMeshGenerator::Parameter_Distribution, RootGenerationMethod},
        {GuidesFromMeshGenerator::Parameter_Count, GuideCount},
        {GuidesFromMeshGenerator::Parameter_Length, GuideLength},
        {GuidesFromMeshGenerator::Parameter_LengthRandomness, GuideLengthRandomness},
        {GuidesFromMeshGenerator::Parameter_PointCount, GuidePointCount},
        {GuidesFromMeshGenerator::Parameter_RandomSeed, RandomSeed},
        {GuidesFromMeshGenerator::Parameter_TopologyBasedOrientation, TopologyBasedOrientation},
        {GuidesFromMeshGenerator::Parameter_DetachRoots, DetachAttribute},
        {GuidesFromMeshGenerator::Parameter_DetachedRootPositions, ObjectSpacePositionsAttribute},
        {GuidesFromMeshGenerator::Parameter_DetachedRootDirections, ObjectSpaceRotationsAttribute},
        {GuidesFromMeshGenerator::Parameter_RememberRoots, RememberRootPositionsAttribute},
    };
    parameterAttributes_.swap(parameters);
    return MS::kSuccess;
}

const std::map<std::string, int>& GuidesFromMeshNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> indices = MakeParameterIndexMap(GuidesFromMeshGenerator::GetDefinition());
    return indices;
}

const std::map<std::int32_t, MObject>& GuidesFromMeshNode::GetParameterAttributeMap() const
{
    return parameterAttributes_;
}

MDataBlock GuidesFromMeshNode::GetDataBlock() const
{
    return const_cast<GuidesFromMeshNode*>(this)->forceCache();
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
