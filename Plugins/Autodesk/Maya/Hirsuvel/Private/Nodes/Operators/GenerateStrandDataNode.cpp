// The generate-strand-data node: its attributes, the inputs it gathers for the core generator and the mirroring of
// frozen values into hidden attributes.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/GenerateStrandDataNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackQueries.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaTransforms.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include "NativeTools/StringTools.h"

#include <maya/MTime.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MObject GenerateStrandDataNode::CurrentTimeAttribute;
MObject GenerateStrandDataNode::StrandGroupAttribute;
MObject GenerateStrandDataNode::StrandGroupPatternAttribute;
MObject GenerateStrandDataNode::RandomSeedAttribute;
MObject GenerateStrandDataNode::TargetChannelAttribute;
MObject GenerateStrandDataNode::CreateNewChannelAttribute;
MObject GenerateStrandDataNode::NewChannelNameAttribute;
MObject GenerateStrandDataNode::NewChannelTypeAttribute;
MObject GenerateStrandDataNode::GenerationMethodAttribute;
MObject GenerateStrandDataNode::TargetDataAttribute;
MObject GenerateStrandDataNode::UseSourceValueRangeAttribute;
MObject GenerateStrandDataNode::MinimumSourceValueAttribute;
MObject GenerateStrandDataNode::MaximumSourceValueAttribute;
MObject GenerateStrandDataNode::UseTargetValueRangeAttribute;
MObject GenerateStrandDataNode::MinimumTargetValueAttribute;
MObject GenerateStrandDataNode::MaximumTargetValueAttribute;
MObject GenerateStrandDataNode::SceneObjectsAttribute;
MObject GenerateStrandDataNode::SceneMeshesAttribute;
MObject GenerateStrandDataNode::PreviousValueMultiplierAttribute;
MObject GenerateStrandDataNode::CurrentValueMultiplierAttribute;
MObject GenerateStrandDataNode::IsStoringValuesAttribute;
MObject GenerateStrandDataNode::StoredValuesAttribute;
MObject GenerateStrandDataNode::SampleValueCountAttribute;
MObject GenerateStrandDataNode::SeExprStringAttribute;
MObject GenerateStrandDataNode::StoredValueStrandIdsAttribute;
MObject GenerateStrandDataNode::StoredValueFirstVertexIndicesAttribute;
MObject GenerateStrandDataNode::TextureMapAttribute;
MObject GenerateStrandDataNode::TargetChannelIndexAttribute;
StrandsOperatorNode::StrandsPorts GenerateStrandDataNode::Ports;
std::map<std::int32_t, MObject> GenerateStrandDataNode::ParameterMap;

namespace
{

using G = ::Zantiv::Hirsuvel::GuideDataGenerator;

std::vector<EnumField> GenerationMethodFields()
{
    return {
        HV_ENUM_FIELD("Constant", G::GenerationMethod_Constant),
        HV_ENUM_FIELD("Expression", G::GenerationMethod_SeExpr),
        HV_ENUM_FIELD("Random", G::GenerationMethod_Random),
        HV_ENUM_FIELD("Index", G::GenerationMethod_Index),
        HV_ENUM_FIELD("Strand Length", G::GenerationMethod_StrandLength),
        HV_ENUM_FIELD("Strand Curviness", G::GenerationMethod_StrandCurviness),
        HV_ENUM_FIELD("Distance to Object(s)", G::GenerationMethod_StrandDistanceToObject),
        HV_ENUM_FIELD("Is Inside Object(s)", G::GenerationMethod_IsInsideObject),
        HV_ENUM_FIELD("World Space Position", G::GenerationMethod_WorldSpacePosition),
        HV_ENUM_FIELD("Object Space Position", G::GenerationMethod_ObjectSpacePosition),
        HV_ENUM_FIELD("Texture Map", G::GenerationMethod_TextureMap),
    };
}

std::vector<EnumField> TargetDataFields()
{
    return {
        HV_ENUM_FIELD("Existing Channel", G::TargetDataType_ExistingStrandDataChannel),
        HV_ENUM_FIELD("New Channel", G::TargetDataType_NewStrandDataChannel),
        HV_ENUM_FIELD("Strand Groups", G::TargetDataType_StrandGroups),
        HV_ENUM_FIELD("Strand Ids", G::TargetDataType_StrandIds),
        HV_ENUM_FIELD("Widths", G::TargetDataType_Widths),
        HV_ENUM_FIELD("Texture Coordinates", G::TargetDataType_TextureCoordinates),
        HV_ENUM_FIELD("Strand Rotations", G::TargetDataType_StrandRotations),
    };
}

/// A value of the source or target range, or a multiplier: soft limits from 0.
AttributeRow RangeValueRow(MObject& handle, const char* handleText, int index, const char* shortName, double softMax)
{
    return ParameterRow(handle, handleText, index, shortName).SoftRange(0.0, softMax);
}

/// A hidden array of the values the generator froze; the compute writes it, so it must not dirty the output.
AttributeRow StoredValuesRow(MObject& handle, const char* handleText, int index, const char* shortName)
{
    return ParameterRow(handle, handleText, index, shortName).Hidden().AffectsNothing();
}

} // namespace

const AttributeTable GenerateStrandDataNode::Attributes = {
    {
        TimeRow(HV_HANDLE(CurrentTimeAttribute), "currentTime", "ctm"),
        ParameterRow(HV_HANDLE(StrandGroupAttribute), G::Parameter_StrandGroup, "sg").Min(0.0).SoftMax(10.0),
        ParameterRow(HV_HANDLE(StrandGroupPatternAttribute), G::Parameter_StrandGroupPattern, "sgp"),
        ParameterRow(HV_HANDLE(RandomSeedAttribute), G::Parameter_RandomSeed, "rs").Min(1.0).SoftMax(100.0),
        ChannelRow(HV_HANDLE(TargetChannelAttribute), "targetChannel", "tchan"),
        SwitchRow(HV_HANDLE(CreateNewChannelAttribute), "createNewChannel", "cnc", false),
        ParameterRow(HV_HANDLE(NewChannelNameAttribute), G::Parameter_NewChannelName, "ncn"),
        EnumRow(HV_HANDLE(NewChannelTypeAttribute), "newChannelType", "nct", 0,
                NumberedFields({"Per-Strand", "Per-Vertex"}))
            .Keyable()
            .Parameter(G::Parameter_NewChannelType),
        EnumRow(HV_HANDLE(GenerationMethodAttribute), "generationMethod", "gm", G::GenerationMethod_Constant,
                GenerationMethodFields())
            .Keyable()
            .Parameter(G::Parameter_GenerationMethod),
        EnumRow(HV_HANDLE(TargetDataAttribute), "targetData", "td", G::TargetDataType_NewStrandDataChannel,
                TargetDataFields())
            .Keyable()
            .Parameter(G::Parameter_TargetData),
        ParameterRow(HV_HANDLE(UseSourceValueRangeAttribute), G::Parameter_UseSourceValueRange, "usvr"),
        RangeValueRow(HV_HANDLE(MinimumSourceValueAttribute), G::Parameter_MinimumSourceValue, "mnsv", 100.0),
        RangeValueRow(HV_HANDLE(MaximumSourceValueAttribute), G::Parameter_MaximumSourceValue, "mxsv", 100.0),
        ParameterRow(HV_HANDLE(UseTargetValueRangeAttribute), G::Parameter_UseTargetValueRange, "utvr"),
        RangeValueRow(HV_HANDLE(MinimumTargetValueAttribute), G::Parameter_MinimumTargetValue, "mntv", 100.0),
        RangeValueRow(HV_HANDLE(MaximumTargetValueAttribute), G::Parameter_MaximumTargetValue, "mxtv", 100.0),
        MatrixRow(HV_HANDLE(SceneObjectsAttribute), "sceneObjects", "so").Array().On(AttributeFlag::ArrayDataBuilder),
        TypedRow(HV_HANDLE(SceneMeshesAttribute), "sceneMeshes", "sm", MFnData::kMesh)
            .Array()
            .Off(AttributeFlag::IndexMatters),
        RangeValueRow(HV_HANDLE(PreviousValueMultiplierAttribute), G::Parameter_PreviousValueMultiplier, "pvm", 1.0),
        RangeValueRow(HV_HANDLE(CurrentValueMultiplierAttribute), G::Parameter_CurrentValueMultiplier, "cvm", 1.0),
        ParameterRow(HV_HANDLE(IsStoringValuesAttribute), G::Parameter_IsStoringValues, "isv"),
        StoredValuesRow(HV_HANDLE(StoredValuesAttribute), G::Parameter_StoredValues, "sv"),
        ParameterRow(HV_HANDLE(SampleValueCountAttribute), G::Parameter_SampleValueCount, "svc")
            .Keyable()
            .Range(1.0, 10.0),
        ParameterRow(HV_HANDLE(SeExprStringAttribute), G::Parameter_SeExprValue, "ses")
            .Keyable()
            .DefaultData(StringData("")),
        StoredValuesRow(HV_HANDLE(StoredValueStrandIdsAttribute), G::Parameter_StoredValueStrandIds, "svsid"),
        StoredValuesRow(HV_HANDLE(StoredValueFirstVertexIndicesAttribute), G::Parameter_StoredValueFirstVertexIndices,
                        "svfvi"),
        MapRow(HV_HANDLE(TextureMapAttribute), "textureMultiplier", "tmp"),
        ParameterRow(HV_HANDLE(TargetChannelIndexAttribute), G::Parameter_TargetChannelIndex, "tci")
            .Min(0.0)
            .SoftMax(10.0),
    },
    &G::GetDefinition()};

void GenerateStrandDataNode::postConstructor()
{
    readFromFile_ = IsReadingFile();
    OperatorNode::postConstructor();
}

void GenerateStrandDataNode::PreEvaluationDirtyPlug(const MPlug& plug)
{
    if (plug.attribute() == SceneMeshesAttribute)
    {
        meshCache_.clear();
        meshCacheBuilt_ = false;
    }
    DirectionPlaneOperatorNode::PreEvaluationDirtyPlug(plug);
}

void GenerateStrandDataNode::UpdateMeshCache(MDataBlock& data, const MMatrix& hairToWorld)
{
    using G = GuideDataGenerator;
    std::int32_t method = G::GenerationMethod_Constant;
    GetInt(G::Parameter_GenerationMethod, method);
    const bool usesMeshes =
        method == G::GenerationMethod_StrandDistanceToObject || method == G::GenerationMethod_IsInsideObject;
    if (!usesMeshes || (meshCacheBuilt_ && meshCacheHairToWorld_ == hairToWorld))
    {
        return;
    }
    // Meshes go into the object space of the hair that ends the stack; the identity when there is none.
    MMatrix stackShapeToWorld;
    if (!GetStackShapeWorldMatrix(thisMObject(), stackShapeToWorld))
    {
        stackShapeToWorld = MMatrix();
    }
    const MMatrix worldToHair = stackShapeToWorld.inverse();
    MArrayDataHandle elements = GetDataBlockInputArrayHandle(data, SceneMeshesAttribute);
    std::vector<MMatrix> meshToWorld;
    const std::vector<MObject> meshes = GetMeshArrayFromDataHandle(elements, &meshToWorld);
    std::vector<G::WorldSpacePolygonMesh> cache(meshes.size());
    for (std::size_t i = 0; i < meshes.size(); ++i)
    {
        GetCommonValue(meshes[i], cache[i].mesh, true, true, true, false, false);
        cache[i].transform = ToXform3(meshToWorld[i] * worldToHair);
    }
    meshCache_.swap(cache);
    meshCacheBuilt_ = true;
    meshCacheHairToWorld_ = hairToWorld;
}

MStatus GenerateStrandDataNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    using G = GuideDataGenerator;
    const MTime time = MPlug(thisMObject(), CurrentTimeAttribute).asMTime();

    // A node read from a file takes its frozen values from the attributes; any other node keeps the generator's.
    const Core::ParameterIndexSet frozen = {G::Parameter_StoredValues, G::Parameter_StoredValueStrandIds,
                                            G::Parameter_StoredValueFirstVertexIndices};
    Core::ParameterContainer::CopyParameters(*this, generator_, G::GetDefinition(), nullptr,
                                             readFromFile_ ? nullptr : &frozen);
    // An empty pattern selects the strand group, as in the other stack nodes.
    const std::string pattern = GetStrandGroupPattern(data, StrandGroupAttribute, StrandGroupPatternAttribute);
    generator_.SetString(G::Parameter_StrandGroupPattern, ToWideString(pattern).c_str());

    MMatrix hairToWorld;
    if (!GetNodeTransform(thisMObject(), hairToWorld))
    {
        hairToWorld = MMatrix();
    }
    UpdateMeshCache(data, hairToWorld);
    generator_.SetWorldSpaceMeshes(meshCache_.data(), static_cast<int>(meshCache_.size()));

    const MeshValueSource channel = MakeMeshValueSource(GetDataHandleValue<int>(data, TargetChannelAttribute));
    generator_.targetChannel_ = {channel.type, channel.index};

    // The map lives until the end of this compute; the generator samples it only inside DoEvaluate.
    const PlugTextureMap map(thisMObject(), TextureMapAttribute);
    generator_.GetTextureMapSampler() = ::Zantiv::Hirsuvel::StrandMapSampler(map.Get(), false);

    // Expressions written for this node expect "frame" in milliseconds.
    const float milliseconds = static_cast<float>(time.asUnits(MTime::kMilliseconds));
    bool storedValuesChanged = false;
    const bool written = generator_.DoEvaluate(output, storedValuesChanged, ToXform3(hairToWorld), milliseconds);
    generator_.GetTextureMapSampler() = ::Zantiv::Hirsuvel::StrandMapSampler();
    generator_.SetWorldSpaceMeshes(nullptr, 0);
    if (storedValuesChanged)
    {
        WriteStoredValues();
    }
    data.setClean(CurrentTimeAttribute);
    return written ? MS::kSuccess : MS::kFailure;
}

void GenerateStrandDataNode::WriteStoredValues()
{
    using G = GuideDataGenerator;
    std::vector<float> values;
    std::vector<std::int32_t> ids;
    std::vector<std::int32_t> firstVertices;
    generator_.GetFloatArray(G::Parameter_StoredValues, values);
    generator_.GetIntArray(G::Parameter_StoredValueStrandIds, ids);
    generator_.GetIntArray(G::Parameter_StoredValueFirstVertexIndices, firstVertices);
    const MObject node = thisMObject();
    SetPlugArrayValue(MPlug(node, StoredValuesAttribute), MakeSpan(values));
    SetPlugArrayValue(MPlug(node, StoredValueStrandIdsAttribute), MakeSpan(ids));
    SetPlugArrayValue(MPlug(node, StoredValueFirstVertexIndicesAttribute), MakeSpan(firstVertices));
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
