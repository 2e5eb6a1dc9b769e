#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/MeshFromStrandsNode.h"

#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/RenderSettingsData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MeshAccessHandle.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TriangleMeshAccess.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/InputValueCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaArrayDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/MelText.h"

#include "NativeTools/RaiseAssertFailure.h"
#include "Private/Operators/Generators/MeshFromHairGenerator.h"
#include "Private/Operators/OperatorLimits.h"

#include <maya/MArrayDataHandle.h>
#include <maya/MDGModifier.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnGenericAttribute.h>
#include <maya/MFnGeometryData.h>
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MHostMel.h>
#include <maya/MIntArray.h>
#include <maya/MPlugArray.h>
#include <maya/MPointArray.h>

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::MeshFromHairGenerator;

namespace
{

std::vector<bool> ToBools(const std::vector<int>& values)
{
    std::vector<bool> flags;
    flags.reserve(values.size());
    for (int value : values)
    {
        flags.push_back(value != 0);
    }
    return flags;
}

/// The values resized to count, new entries fill.
template <class T>
std::vector<T> Resized(std::vector<T> values, int count, T fill)
{
    values.resize(std::size_t(count), fill);
    return values;
}

/// The proxy meshes opened read-only, with their adapters.
struct ProxyMeshes
{
    std::vector<std::unique_ptr<MeshAccessHandle>> accesses;
    std::vector<std::unique_ptr<PolygonMeshMaya>> meshes;
};

} // namespace

MObject MeshFromStrandsNode::InputStackAttribute;
MObject MeshFromStrandsNode::OutputStackAttribute;
MObject MeshFromStrandsNode::InputStrandsAttribute;
MObject MeshFromStrandsNode::InputRenderSettingsAttribute;
MObject MeshFromStrandsNode::DistributionMeshAttribute;
MObject MeshFromStrandsNode::StrandGroupAttribute;
MObject MeshFromStrandsNode::StrandGroupPatternAttribute;
MObject MeshFromStrandsNode::IgnoreHiddenStrandsAttribute;
MObject MeshFromStrandsNode::ProxyMeshesAttribute;
MObject MeshFromStrandsNode::ProxyScatterChannelAttribute;
MObject MeshFromStrandsNode::ProxyInheritRotationAttribute;
MObject MeshFromStrandsNode::ProxyInheritShapeAttribute;
MObject MeshFromStrandsNode::ProxyInheritWidthAttribute;
MObject MeshFromStrandsNode::ProxyIsUniformScaleAttribute;
MObject MeshFromStrandsNode::MeshTypeAttribute;
MObject MeshFromStrandsNode::TangentNormalsAttribute;
MObject MeshFromStrandsNode::RandomSeedAttribute;
MObject MeshFromStrandsNode::SideCountAttribute;
MObject MeshFromStrandsNode::ConformToSurfaceAttribute;
MObject MeshFromStrandsNode::IsGuideMeshAttribute;
MObject MeshFromStrandsNode::MapChannelCountAttribute;
MObject MeshFromStrandsNode::SelectedMapChannelAttribute;
MObject MeshFromStrandsNode::MappingTypesAttribute;
MObject MeshFromStrandsNode::UsePerStrandMappingAttribute;
MObject MeshFromStrandsNode::BaseChannelsAttribute;
MObject MeshFromStrandsNode::MapCoordinateStretchesAttribute;
MObject MeshFromStrandsNode::CreateTextureAtlasAttribute;
MObject MeshFromStrandsNode::OneTextureIslandPerStrandGroupAttribute;
MObject MeshFromStrandsNode::CrossSectionRampAttribute;
MObject MeshFromStrandsNode::ShaderListAttribute;
MObject MeshFromStrandsNode::GroupIdsAttribute;
MObject MeshFromStrandsNode::ShaderScatterMultiplierAttribute;
MObject MeshFromStrandsNode::ScatterMaterialidChannelAttribute;
MObject MeshFromStrandsNode::UseStrandGroupsForMaterialIdsAttribute;
MObject MeshFromStrandsNode::OutputMeshAttribute;
MObject MeshFromStrandsNode::SelectedVerticesAttribute;
std::map<std::int32_t, MObject> MeshFromStrandsNode::ParameterMap;

void* MeshFromStrandsNode::Create()
{
    return new MeshFromStrandsNode();
}

MeshFromStrandsNode::~MeshFromStrandsNode()
{
    distributionMeshView_.reset();
    if (distributionMeshAccess_ != nullptr)
    {
        ReleaseMeshAccess(distributionMeshAccess_);
    }
}

namespace
{

using MeshNode = MeshFromStrandsNode;

/// A hidden per-map-channel setting, one element per channel.
AttributeRow MapChannelArrayRow(MObject& handle, const char* handleText, const char* longName, const char* shortName,
                                MFnData::Type type = MFnData::kIntArray)
{
    return TypedRow(handle, handleText, longName, shortName, type).Hidden();
}

/// A read-only output of the data type.
AttributeRow MeshOutputRow(MObject& handle, const char* handleText, const char* longName, const char* shortName,
                           MFnData::Type type)
{
    return TypedRow(handle, handleText, longName, shortName, type)
        .NotWritable()
        .NotStorable()
        .Hidden()
        .AffectsNothing();
}

} // namespace

const AttributeTable MeshFromStrandsNode::Attributes = {
    {
        InputStackRow(HV_HANDLE(InputStackAttribute)).AffectsNothing(),
        OutputStackRow(HV_HANDLE(OutputStackAttribute)).AffectsNothing(),
        InputStrandsRow(HV_HANDLE(InputStrandsAttribute)),
        InputRenderSettingsRow(HV_HANDLE(InputRenderSettingsAttribute)),
        DistributionMeshRow(HV_HANDLE(DistributionMeshAttribute)).AffectsNothing(),
        ParameterRow(HV_HANDLE(StrandGroupAttribute), 1, "sg").Keyable().Min(0.0).SoftMax(10.0),
        ParameterRow(HV_HANDLE(StrandGroupPatternAttribute), 3, "sgp"),
        SwitchRow(HV_HANDLE(IgnoreHiddenStrandsAttribute), "ignoreHiddenStrands", "ihs", false).Keyable(),
        TypedRow(HV_HANDLE(ProxyMeshesAttribute), "proxyMeshes", "pm", MFnData::kMesh)
            .Array()
            .NotReadable()
            .Off(AttributeFlag::IndexMatters),
        ChannelRow(HV_HANDLE(ProxyScatterChannelAttribute), "proxyScatterChannel", "psc").Min(0.0),
        SwitchRow(HV_HANDLE(ProxyInheritRotationAttribute), "inheritRotation", "ir", true).Keyable(),
        SwitchRow(HV_HANDLE(ProxyInheritShapeAttribute), "inheritShape", "is", true).Keyable(),
        SwitchRow(HV_HANDLE(ProxyInheritWidthAttribute), "inheritWidth", "iw", true).Keyable(),
        SwitchRow(HV_HANDLE(ProxyIsUniformScaleAttribute), "isUniformScale", "ius", false).Keyable(),
        EnumRow(HV_HANDLE(MeshTypeAttribute), "meshType", "mt", MeshFromHairGenerator::Ribbon,
                NumberedFields({"Cylindrical", "Ribbon", "Proxy Mesh"}))
            .Keyable()
            .Parameter(0),
        SwitchRow(HV_HANDLE(TangentNormalsAttribute), "useTangentsForNormals", "utn", false),
        ParameterRow(HV_HANDLE(RandomSeedAttribute), 2, "rs").Min(1.0),
        NumericRow(HV_HANDLE(SideCountAttribute), "sideCount", "sc", MFnNumericData::kInt, 1.0)
            .Keyable()
            .Min(1.0)
            .SoftMax(10.0),
        EnumRow(HV_HANDLE(ConformToSurfaceAttribute), "conformToSurface", "cts", MeshFromHairGenerator::IgnoreSurface,
                NumberedFields({"Ignore Surface", "Surface Normal"}))
            .Keyable()
            .Parameter(4),
        SwitchRow(HV_HANDLE(IsGuideMeshAttribute), "isGuideMesh", "igm", false),
        NumericRow(HV_HANDLE(MapChannelCountAttribute), "mapChannelCount", "mcc", MFnNumericData::kInt, 1.0)
            .Min(1.0)
            .SoftMax(5.0),
        NumericRow(HV_HANDLE(SelectedMapChannelAttribute), "selectedMapChannel", "smc", MFnNumericData::kInt, 0.0)
            .Min(0.0)
            .SoftMax(5.0)
            .AffectsNothing(),
        MapChannelArrayRow(HV_HANDLE(MappingTypesAttribute), "mappingTypes", "mts"),
        MapChannelArrayRow(HV_HANDLE(UsePerStrandMappingAttribute), "usePerStrandMapping", "upsm"),
        MapChannelArrayRow(HV_HANDLE(BaseChannelsAttribute), "baseChannels", "bcs"),
        MapChannelArrayRow(HV_HANDLE(MapCoordinateStretchesAttribute), "mapCoordinateStretches", "mcss",
                           MFnData::kFloatArray),
        MapChannelArrayRow(HV_HANDLE(CreateTextureAtlasAttribute), "createTextureAtlas", "cta"),
        MapChannelArrayRow(HV_HANDLE(OneTextureIslandPerStrandGroupAttribute), "oneTextureIslandPerStrandGroup",
                           "otipsg"),
        CurveRampRow(HV_HANDLE(CrossSectionRampAttribute), "crossSectionRamp", "csr"),
        MessageRow(HV_HANDLE(ShaderListAttribute), "shaderList", "shl").Array(),
        NumericRow(HV_HANDLE(GroupIdsAttribute), "groupIds", "gids", MFnNumericData::kInt, 0.0).Array().Hidden(),
        MapRow(HV_HANDLE(ShaderScatterMultiplierAttribute), "shaderScatterMultiplier", "ssm"),
        ChannelRow(HV_HANDLE(ScatterMaterialidChannelAttribute), "materialIdScatterChannel", "midsc").Min(0.0),
        SwitchRow(HV_HANDLE(UseStrandGroupsForMaterialIdsAttribute), "useStrandGroupsForMaterialIds", "usgfm", false),
        MeshOutputRow(HV_HANDLE(OutputMeshAttribute), "outputMesh", "om", MFnData::kMesh),
        MeshOutputRow(HV_HANDLE(SelectedVerticesAttribute), "selectedVertices", "sv", MFnData::kIntArray),
    },
    &MeshFromHairGenerator::GetDefinition(),
    {&OutputMeshAttribute}};

MStatus MeshFromStrandsNode::Initialize()
{
    return AddAttributeTable(Attributes, &ParameterMap);
}

const std::map<std::string, int>& MeshFromStrandsNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = MakeParameterIndexMap(MeshFromHairGenerator::GetDefinition());
    return names;
}

void MeshFromStrandsNode::postConstructor()
{
    const MObject node = thisMObject();
    stackNodeDeletedCallback_.Register(node);
    crossSectionFunction_.SetAttribute(node, CrossSectionRampAttribute);
    if (!IsReadingFile())
    {
        crossSectionFunction_.InitializeConstant(0.5f);
    }
}

MStatus MeshFromStrandsNode::connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSrc)
{
    if (plug.attribute() == DistributionMeshAttribute)
    {
        FixMeshQuadSplit(otherPlug.node());
    }
    return MPxNode::connectionMade(plug, otherPlug, asSrc);
}

void MeshFromStrandsNode::PreEvaluationDirtyPlug(const MPlug& plug)
{
    if (plug.attribute() == MapChannelCountAttribute)
    {
        mapChannelArraysSynced_ = false;
    }
}

MStatus MeshFromStrandsNode::compute(const MPlug& plug, MDataBlock& data)
{
    if (plug != OutputMeshAttribute)
    {
        return MS::kUnknownParameter;
    }
    const MStatus status =
        RunNodeCompute(thisMObject(), plug,
                       [&]
                       {
                           const std::string unusable =
                               FindUnusableInputValue(thisMObject(), OutputMeshAttribute, data);
                           if (!unusable.empty())
                           {
                               ZANTIV_LOG_WARNING("{}; the mesh keeps its last shape", unusable);
                               data.setClean(plug);
                               return MStatus(MS::kSuccess);
                           }
                           if (GetConnectedMaterialsCount() == static_cast<int>(GetConnectedGroupIds().size()))
                           {
                               return ComputeOutputMesh(data);
                           }
                           data.setClean(plug);
                           return MStatus(MS::kSuccess);
                       });
    const std::string command =
        std::string(GroupIdsProcedureName) + " " + ToMelStringLiteral(GetObjectName(thisMObject(), true).asChar());
    MGlobal::executeCommandOnIdle(command.c_str(), false);
    return status;
}

int MeshFromStrandsNode::GetConnectedMaterialsCount() const
{
    MPlug plug(thisMObject(), ShaderListAttribute);
    MIntArray indices;
    return static_cast<int>(plug.getExistingArrayAttributeIndices(indices));
}

std::vector<int> MeshFromStrandsNode::GetConnectedGroupIds() const
{
    MPlug plug(thisMObject(), GroupIdsAttribute);
    MIntArray indices;
    plug.getExistingArrayAttributeIndices(indices);
    std::vector<int> connected;
    for (unsigned i = 0; i < indices.length(); ++i)
    {
        MPlugArray sources;
        plug.elementByLogicalIndex(unsigned(indices[i])).connectedTo(sources, true, false);
        if (sources.length() == 0)
        {
            continue;
        }
        if (sources.length() != 1)
        {
            RaiseAssertFailure<std::logic_error>("srcPlugs.length() == 1", "", ZANTIV_LOCATION);
        }
        connected.push_back(indices[i]);
    }
    std::sort(connected.begin(), connected.end());
    return connected;
}

void MeshFromStrandsNode::AssignMaterialsToFacesUsingTheGroupIds(const MObject& meshData,
                                                                 Span<const int> materialIndices) const
{
    const std::vector<int> groupIdsIndices = GetConnectedGroupIds();
    if (int(groupIdsIndices.size()) != GetConnectedMaterialsCount())
    {
        RaiseAssertFailure<std::logic_error>("int( groupIdsIndices.size() ) == GetConnectedMaterialsCount()", "",
                                             ZANTIV_LOCATION);
    }
    const int groups = static_cast<int>(groupIdsIndices.size());
    std::vector<MIntArray> faces(groupIdsIndices.size());
    for (int face = 0; face < materialIndices.size(); ++face)
    {
        const int material = materialIndices[face];
        // A face whose material has no group stays out of every group; only that face.
        if (material >= 0 && material < groups)
        {
            faces[std::size_t(material)].append(face);
        }
    }
    MFnGeometryData dataCreator(meshData);
    const MPlug plug(thisMObject(), GroupIdsAttribute);
    for (int j = 0; j < groups; ++j)
    {
        const unsigned groupId =
            unsigned(plug.elementByLogicalIndex(unsigned(groupIdsIndices[std::size_t(j)])).asInt());
        MFnSingleIndexedComponent component;
        const MObject faceComp = component.create(MFn::kMeshPolygonComponent);
        component.addElements(faces[std::size_t(j)]);
        if (!dataCreator.addObjectGroup(groupId))
        {
            RaiseAssertFailure<std::logic_error>("dataCreator.addObjectGroup( groupId )", "", ZANTIV_LOCATION);
        }
        if (!dataCreator.setObjectGroupComponent(groupId, faceComp))
        {
            RaiseAssertFailure<std::logic_error>("dataCreator.setObjectGroupComponent( groupId, faceComp )", "",
                                                 ZANTIV_LOCATION);
        }
    }
}

void MeshFromStrandsNode::SyncMapChannelArrays(MDataBlock& data)
{
    const int count = std::max(1, GetDataHandleValue<int>(data, MapChannelCountAttribute));
    const int selected = GetDataHandleValue<int>(data, SelectedMapChannelAttribute);
    if (unsigned(selected) >= unsigned(count))
    {
        MDataHandle handle = GetDataBlockOutputHandle(data, SelectedMapChannelAttribute);
        handle.setInt(count - 1);
        handle.setClean();
    }
    for (const MObject* attribute :
         {&MappingTypesAttribute, &UsePerStrandMappingAttribute, &CreateTextureAtlasAttribute,
          &OneTextureIslandPerStrandGroupAttribute, &BaseChannelsAttribute})
    {
        SetOutputIntArray(data, *attribute, Resized(GetOutputIntArray(data, *attribute), count, 0));
    }
    SetOutputFloatArray(data, MapCoordinateStretchesAttribute,
                        Resized(GetOutputFloatArray(data, MapCoordinateStretchesAttribute), count, 0.0f));
    mapChannelArraysSynced_ = true;
}

void MeshFromStrandsNode::UpdateDistributionMesh(MDataBlock& data)
{
    distributionMesh_ = GetDataBlockInputHandle(data, DistributionMeshAttribute).asMesh();
    distributionMeshView_.reset();
    if (distributionMeshAccess_ != nullptr)
    {
        ReleaseMeshAccess(distributionMeshAccess_);
    }
    if (!distributionMesh_.isNull())
    {
        distributionMeshAccess_ = OpenMeshAccess(distributionMesh_);
        distributionMeshView_.emplace(distributionMeshAccess_);
    }
}

std::string MeshFromStrandsNode::FindExcessiveCount(MDataBlock& data, const Hair& hair) const
{
    // Rings of cross-section vertices around every hair point, as the generator builds them (a proxy mesh's copies
    // are not counted: their size is the proxies'), and a quad face between each two rings.
    const int sideCount = std::max(1, GetDataHandleValue<int>(data, SideCountAttribute));
    const int channels = std::max(1, GetDataHandleValue<int>(data, MapChannelCountAttribute));
    const short meshType = GetDataHandleValue<short>(data, MeshTypeAttribute);
    double segments = double(sideCount);
    if (GetDataHandleValue<bool>(data, IsGuideMeshAttribute))
    {
        segments = 1.0;
    }
    else if (meshType == MeshFromHairGenerator::Cylindrical)
    {
        segments = std::max(2.0, double(sideCount) - 1.0);
    }
    else if (meshType == MeshFromHairGenerator::ProxyMesh)
    {
        segments = 0.0;
    }
    const double points = double(hair.GetVertexCount());
    const double vertices = points * (segments + 1.0);
    const double corners = points * (segments + 1.0) * 4.0;
    const auto reason = [&](double uvChannels) -> std::string
    {
        const double most = double(std::numeric_limits<int>::max());
        if (vertices > most || corners > most)
        {
            return fmt::format("would need {:.0f} mesh vertices and {:.0f} face corners, more than the {:.0f} a mesh "
                               "holds",
                               vertices, corners, most);
        }
        // A point and a normal per vertex, a vertex index per corner, and per channel a UV per vertex, a UV index
        // per corner and its settings.
        return ::Zantiv::Hirsuvel::CheckMemory(vertices * 24.0 + corners * 4.0 +
                                               uvChannels * (vertices * 8.0 + corners * 4.0 + 64.0));
    };
    if (std::string atOne = reason(1.0); !atOne.empty())
    {
        return ::Zantiv::Hirsuvel::DescribeExcess("sideCount", sideCount, atOne);
    }
    const std::string excess = reason(double(channels));
    return excess.empty() ? excess : ::Zantiv::Hirsuvel::DescribeExcess("mapChannelCount", channels, excess);
}

MStatus MeshFromStrandsNode::ComputeOutputMesh(MDataBlock& data)
{
    const auto* input =
        dynamic_cast<const HairData*>(GetDataBlockInputHandle(data, InputStrandsAttribute).asPluginData());
    if (input == nullptr || !input->GetHairPointer())
    {
        return MS::kFailure;
    }
    if (const std::string excess = FindExcessiveCount(data, *input->GetHairPointer()); !excess.empty())
    {
        WarnUnusableInputValue(thisMObject(), excess, "the mesh keeps its last shape");
        data.setClean(OutputMeshAttribute);
        return MS::kSuccess;
    }
    if (!mapChannelArraysSynced_)
    {
        SyncMapChannelArrays(data);
    }
    UpdateDistributionMesh(data);
    // The node's own copy carries the distribution mesh: the upstream hair is never written.
    Hair hair(*input->GetHairPointer());
    hair.SetDistributionMesh(distributionMeshView_ ? &*distributionMeshView_ : nullptr);
    const auto* settings = dynamic_cast<const RenderSettingsData*>(
        GetDataBlockInputHandle(data, InputRenderSettingsAttribute).asPluginData());
    if (settings != nullptr)
    {
        hair.ApplyWidthProperties(settings->GetProperties(), hair.GetDistributionMeshView());
    }

    MeshFromHairGenerator generator;
    generator.materialIdsToMesh = false;
    const short meshType = GetDataHandleValue<short>(data, MeshTypeAttribute);
    generator.SetMeshType(static_cast<MeshFromHairGenerator::MeshType>(meshType));
    generator.SetConformToSurface(static_cast<MeshFromHairGenerator::ConformToSurfaceType>(
        GetDataHandleValue<short>(data, ConformToSurfaceAttribute)));
    generator.useTangentsForNormals = GetDataHandleValue<bool>(data, TangentNormalsAttribute);
    generator.strandGroupPattern = GetStrandGroupPattern(data, StrandGroupAttribute, StrandGroupPatternAttribute);
    generator.randomSeed = GetDataHandleValue<int>(data, RandomSeedAttribute);
    generator.isGuideMesh = GetDataHandleValue<bool>(data, IsGuideMeshAttribute);
    const MPlug scatterPlug(thisMObject(), ShaderScatterMultiplierAttribute);
    const LockedPlug lockedScatterPlug(scatterPlug);
    const TextureMapSA scatterMap(&lockedScatterPlug);
    generator.shaderScatterMap =
        ::Zantiv::Hirsuvel::StrandMapSampler(scatterPlug.isConnected() ? &scatterMap : nullptr, false);
    generator.materialIdScatterChannel = GetChannelSelector(data, ScatterMaterialidChannelAttribute);
    generator.proxyScatterChannel = GetChannelSelector(data, ProxyScatterChannelAttribute);
    generator.useStrandGroupsForMaterialIds = GetDataHandleValue<bool>(data, UseStrandGroupsForMaterialIdsAttribute);

    const int sideCount = GetDataHandleValue<int>(data, SideCountAttribute);
    if (generator.isGuideMesh)
    {
        generator.SetCrossSection(1, false);
    }
    else if (meshType == MeshFromHairGenerator::Cylindrical)
    {
        generator.SetCrossSection(std::max(2, (sideCount != 0 ? sideCount : 1) - 1), true);
    }
    else if (meshType == MeshFromHairGenerator::Ribbon)
    {
        crossSectionFunction_.SetAttribute(thisMObject(), CrossSectionRampAttribute);
        crossSectionFunction_.CacheRamp();
        generator.crossSectionCurve = &crossSectionFunction_;
        generator.SetCrossSection(sideCount != 0 ? sideCount : 1, false);
    }

    ProxyMeshes proxies;
    MArrayDataHandle proxyElements = GetDataBlockInputArrayHandle(data, ProxyMeshesAttribute);
    for (const MObject& mesh : GetMeshArrayFromDataHandle(proxyElements, nullptr))
    {
        proxies.accesses.push_back(std::make_unique<MeshAccessHandle>(mesh, true));
        proxies.meshes.push_back(std::make_unique<PolygonMeshMaya>(proxies.accesses.back()->GetAccess()));
        generator.proxyMeshes.push_back(proxies.meshes.back().get());
    }

    const int channels = GetDataHandleValue<int>(data, MapChannelCountAttribute);
    generator.SetTextureChannelCount(channels);
    generator.MapChannelTypes(GetDataHandleIntArray(data, MappingTypesAttribute));
    const std::vector<bool> perStrand = ToBools(GetDataHandleIntArray(data, UsePerStrandMappingAttribute));
    const std::vector<bool> atlas = ToBools(GetDataHandleIntArray(data, CreateTextureAtlasAttribute));
    const std::vector<bool> islands = ToBools(GetDataHandleIntArray(data, OneTextureIslandPerStrandGroupAttribute));
    const std::vector<int> baseChannels = GetDataHandleIntArray(data, BaseChannelsAttribute);
    const std::vector<float> stretches = GetOutputFloatArray(data, MapCoordinateStretchesAttribute);
    for (std::size_t c = 0; c < generator.textureChannels.size(); ++c)
    {
        auto& channel = generator.textureChannels[c];
        channel.perStrandMapping = c < perStrand.size() && perStrand[c];
        channel.createTextureAtlas = c < atlas.size() && atlas[c];
        channel.oneTextureIslandPerStrandGroup = c < islands.size() && islands[c];
        channel.baseChannel = c < baseChannels.size() ? baseChannels[c] : 0;
        channel.coordinateStretch = c < stretches.size() ? stretches[c] : 0.0f;
    }
    generator.inheritRotation = GetDataHandleValue<bool>(data, ProxyInheritRotationAttribute);
    generator.inheritShape = GetDataHandleValue<bool>(data, ProxyInheritShapeAttribute);
    generator.inheritWidth = GetDataHandleValue<bool>(data, ProxyInheritWidthAttribute);
    const int materials = GetConnectedMaterialsCount();
    if (materials >= 1)
    {
        generator.materialCount = materials;
    }
    generator.randomMaterialIds = true;
    generator.SetIsUniformScale(GetDataHandleValue<bool>(data, ProxyIsUniformScaleAttribute));
    generator.SetInput(&hair, settings != nullptr ? &settings->GetProperties() : nullptr);
    generator.Prepare();

    MStatus status;
    MFnMeshData meshDataFn;
    const MObject meshData = meshDataFn.create(&status);
    HV_RETURN_ON_FAILURE(status, "status");
    MFnMesh meshFn;
    meshFn.create(0, 0, MPointArray(), MIntArray(), MIntArray(), meshData);
    generator.ignoreHiddenStrands = GetDataHandleValue<bool>(data, IgnoreHiddenStrandsAttribute);

    std::vector<bool> selection;
    bool selectionWritten = false;
    {
        MeshAccessHandle output(meshData, false);
        PolygonMeshMaya outputMesh(output.GetAccess());
        if (meshType == MeshFromHairGenerator::ProxyMesh)
        {
            generator.GenerateProxyMesh(hair, outputMesh, hair.GetDistributionMeshView(), nullptr);
        }
        else
        {
            generator.GenerateStrandMeshes(outputMesh, hair.GetDistributionMeshView(), nullptr, nullptr);
            selectionWritten = output.GetAccess()->HasVertexFlags();
            selection = output.GetAccess()->GetVertexFlags();
        }
    }
    const std::vector<int> materialIndices(generator.GetMaterialIds().begin(), generator.GetMaterialIds().end());
    AssignMaterialsToFacesUsingTheGroupIds(meshData, MakeSpan(materialIndices));
    MDataHandle outputHandle = GetDataBlockOutputHandle(data, OutputMeshAttribute);
    outputHandle.set(meshData);
    outputHandle.setClean();
    if (selectionWritten)
    {
        std::vector<int> selected;
        for (std::size_t v = 0; v < selection.size(); ++v)
        {
            if (selection[v])
            {
                selected.push_back(static_cast<int>(v));
            }
        }
        SetPlugArrayValue(MPlug(thisMObject(), SelectedVerticesAttribute), selected);
    }
    return MS::kSuccess;
}

namespace
{

/// HvMeshFromStrandsGenerateGroupIds "node".
MStatus GenerateGroupIdsProcedure(const MArgList& arguments)
{
    MStatus status;
    const MString name = arguments.length() >= 1 ? arguments.asString(0, &status) : MString();
    const MObject object = status && name.length() > 0 ? GetDepNodeByName(name.asChar()) : MObject();
    const auto* node =
        object.isNull() ? nullptr : dynamic_cast<const MeshFromStrandsNode*>(MFnDependencyNode(object).userNode());
    if (node == nullptr)
    {
        return MStatus(MS::kInvalidParameter, "HvMeshFromStrandsGenerateGroupIds: expects a mesh-from-strands node");
    }
    const int materials = node->GetConnectedMaterialsCount();
    std::vector<int> connected = node->GetConnectedGroupIds();
    if (materials == static_cast<int>(connected.size()))
    {
        return MS::kSuccess;
    }
    const MPlug groupIds(object, MeshFromStrandsNode::GroupIdsAttribute);
    MDGModifier modifier;
    while (static_cast<int>(connected.size()) > materials)
    {
        const MPlug element = groupIds.elementByLogicalIndex(unsigned(connected.back()));
        MPlugArray sources;
        element.connectedTo(sources, true, false);
        modifier.disconnect(sources[0], element);
        connected.pop_back();
    }
    int nextId = 1;
    for (int index : connected)
    {
        nextId = std::max(nextId, groupIds.elementByLogicalIndex(unsigned(index)).asInt() + 1);
    }
    std::vector<MObject> created;
    for (int missing = materials - static_cast<int>(connected.size()); missing > 0; --missing)
    {
        created.push_back(modifier.createNode("groupId", &status));
        if (!status)
        {
            return status;
        }
    }
    status = modifier.doIt();
    if (!status || created.empty())
    {
        return status;
    }
    MDGModifier connections;
    unsigned logical = connected.empty() ? 0 : unsigned(connected.back()) + 1;
    for (const MObject& groupId : created)
    {
        const MPlug source = MFnDependencyNode(groupId).findPlug("groupId", false);
        connections.newPlugValueInt(source, nextId++);
        connections.connect(source, groupIds.elementByLogicalIndex(logical++));
    }
    return connections.doIt();
}

} // namespace

void RegisterMeshFromStrandsProcedures()
{
    MHostDeregisterMelProcedure(MeshFromStrandsNode::GroupIdsProcedureName);
    MHostRegisterMelProcedure(MeshFromStrandsNode::GroupIdsProcedureName, &GenerateGroupIdsProcedure);
}

void DeregisterMeshFromStrandsProcedures()
{
    MHostDeregisterMelProcedure(MeshFromStrandsNode::GroupIdsProcedureName);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
