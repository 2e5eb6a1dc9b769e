// The guides-from-mesh node's attributes, their relations and its operator parameters.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/GuidesFromMeshNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Private/Operators/Generators/GuidesFromMeshGenerator.h"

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

using MeshGuidesGenerator = GuidesFromMeshGenerator;

/// A hidden array the roots are cached in or read from.
AttributeRow RootCacheRow(MObject& handle, const char* handleText, const char* longName, const char* shortName,
                          MFnData::Type type)
{
    return TypedRow(handle, handleText, longName, shortName, type).Hidden().AffectsNothing();
}

/// An element array of the first-generation root cache, read from old scenes.
AttributeRow FirstCacheRow(MObject& handle, const char* handleText, const char* longName, const char* shortName,
                           MFnNumericData::Type type, double value)
{
    return NumericRow(handle, handleText, longName, shortName, type, value)
        .Array()
        .On(AttributeFlag::ArrayDataBuilder)
        .Hidden()
        .AffectsNothing();
}

std::vector<EnumField> DistributionFields()
{
    return {
        HV_ENUM_FIELD("Uniform", MeshGuidesGenerator::Uniform),
        HV_ENUM_FIELD("Random UV", MeshGuidesGenerator::RandomUV),
        HV_ENUM_FIELD("Random Area", MeshGuidesGenerator::RandomArea),
        HV_ENUM_FIELD("Random Face", MeshGuidesGenerator::RandomFace),
        HV_ENUM_FIELD("Vertex", MeshGuidesGenerator::Vertex),
        HV_ENUM_FIELD("Face Center", MeshGuidesGenerator::FaceCenter),
        HV_ENUM_FIELD("Even", MeshGuidesGenerator::Even),
    };
}

} // namespace

// The roots are generated again only by the root commands; the settings below the roots change the guides.
const AttributeTable GuidesFromMeshNode::Attributes = {
    {
        VersionRow(HV_HANDLE(HirsuvelVersionAttribute)),
        InputStackRow(HV_HANDLE(InputStackAttribute)),
        OutputStackRow(HV_HANDLE(OutputStackAttribute)),
        TypedRow(HV_HANDLE(InputMeshAttribute), "inputMesh", "im", MFnData::kMesh)
            .Hidden()
            .Affects({&OutputGuidesAttribute}),
        TypedRow(HV_HANDLE(InputMeshName), "inputMeshName", "imn", MFnData::kString).Hidden(),
        TypedRow(HV_HANDLE(InputFaceIndicesAttribute), "inputFaceIndices", "ifi", MFnData::kIntArray).Hidden(),
        EnumRow(HV_HANDLE(RootGenerationMethod), "distribution", "d", MeshGuidesGenerator::RandomArea,
                DistributionFields())
            .Keyable()
            .Parameter(MeshGuidesGenerator::Parameter_Distribution),
        ParameterRow(HV_HANDLE(GuideCount), MeshGuidesGenerator::Parameter_Count, "c")
            .Keyable()
            .Min(0.0)
            .SoftMax(1000.0),
        ParameterRow(HV_HANDLE(GuidePointCount), MeshGuidesGenerator::Parameter_PointCount, "pc")
            .Keyable()
            .Min(2.0)
            .SoftMax(50.0)
            .Affects({&OutputGuidesAttribute}),
        ParameterRow(HV_HANDLE(GuideLength), MeshGuidesGenerator::Parameter_Length, "l")
            .Keyable()
            .Min(0.0)
            .SoftMax(50.0)
            .Affects({&OutputGuidesAttribute}),
        ParameterRow(HV_HANDLE(GuideLengthRandomness), MeshGuidesGenerator::Parameter_LengthRandomness, "lr")
            .Keyable()
            .Range(0.0, 1.0)
            .Affects({&OutputGuidesAttribute}),
        ParameterRow(HV_HANDLE(RandomSeed), MeshGuidesGenerator::Parameter_RandomSeed, "rs").Keyable().Min(1.0),
        SwitchRow(HV_HANDLE(TopologyBasedOrientation), "topologyBasedOrientation", "tbo", true)
            .Keyable()
            .Parameter(MeshGuidesGenerator::Parameter_TopologyBasedOrientation)
            .Affects({&OutputGuidesAttribute}),
        SwitchRow(HV_HANDLE(UseSubSelection), "useSubSelection", "uss", false).Keyable().Hidden(),
        ChannelRow(HV_HANDLE(MaterialID), "materialID", "mid").Hidden().Min(0.0),
        SwitchRow(HV_HANDLE(UseMaterialID), "useMaterialID", "umid", false).Keyable().Hidden(),
        SwitchRow(HV_HANDLE(UseFaceInclude), "useFaceInclude", "ufi", false).Keyable(),
        ChannelRow(HV_HANDLE(DistributionChannel), "distributionChannel", "dc").Hidden().Min(0.0),
        ColourRow(HV_HANDLE(DistributionMap), "distributionMap", "dmp").Keyable(),
        ChannelRow(HV_HANDLE(DisplacementMapChannel), "displacementMapChannel", "dmc")
            .Min(0.0)
            .Affects({&OutputGuidesAttribute}),
        NumericRow(HV_HANDLE(DisplacementOffset), "displacementOffset", "do", MFnNumericData::kFloat, 0.0)
            .Keyable()
            .Affects({&OutputGuidesAttribute}),
        ColourRow(HV_HANDLE(DisplacementMap), "displacementMap", "dpm").Keyable().Affects({&OutputGuidesAttribute}),
        SwitchRow(HV_HANDLE(DetachAttribute), "detachRoots", "dr", false)
            .Parameter(MeshGuidesGenerator::Parameter_DetachRoots)
            .Affects({&OutputGuidesAttribute}),
        TypedRow(HV_HANDLE(ObjectSpacePositionsAttribute), "objectSpacePositions", "osp", MFnData::kVectorArray)
            .Hidden()
            .Parameter(MeshGuidesGenerator::Parameter_DetachedRootPositions),
        TypedRow(HV_HANDLE(ObjectSpaceRotationsAttribute), "objectSpaceRotations", "osr", MFnData::kVectorArray)
            .Hidden()
            .Parameter(MeshGuidesGenerator::Parameter_DetachedRootDirections),
        SwitchRow(HV_HANDLE(RememberRootPositionsAttribute), "rememberRootPositions", "rrp", false)
            .Parameter(MeshGuidesGenerator::Parameter_RememberRoots),
        RootCacheRow(HV_HANDLE(CachedRootFacesAttribute), "cachedRootFaces", "crf", MFnData::kIntArray),
        RootCacheRow(HV_HANDLE(CachedRootCoordinatesAttribute), "cachedRootCoordinates", "crc", MFnData::kVectorArray),
        RootCacheRow(HV_HANDLE(CachedRootRotationsAttribute), "cachedRootRotations", "crr", MFnData::kFloatArray),
        RootCacheRow(HV_HANDLE(CachedStrandIdsAttribute), "cachedStrandIds", "csi", MFnData::kIntArray),
        FirstCacheRow(HV_HANDLE(CachedRootFacesAttributeV1), "cachedRootFaces_v1", "crfv1", MFnNumericData::kInt, -1.0),
        FirstCacheRow(HV_HANDLE(CachedRootCoordinatesAttributeV1), "cachedRootCoordinates_v1", "crcv1",
                      MFnNumericData::k3Double, 0.0),
        FirstCacheRow(HV_HANDLE(CachedRootRotationsAttributeV1), "cachedRootRotations_v1", "crrv1",
                      MFnNumericData::kFloat, 0.0),
        SwitchRow(HV_HANDLE(ForceSequentialStrandIdsAttribute), "forceSequentialStrandIds", "fssi", false)
            .Affects({&OutputGuidesAttribute}),
        OutputGuidesRow(HV_HANDLE(OutputGuidesAttribute)),
    },
    &GuidesFromMeshGenerator::GetDefinition()};

MStatus GuidesFromMeshNode::Initialize()
{
    return AddAttributeTable(Attributes, &parameterAttributes_);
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
