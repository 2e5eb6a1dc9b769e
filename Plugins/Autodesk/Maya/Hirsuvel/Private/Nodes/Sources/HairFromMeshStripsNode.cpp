#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/HairFromMeshStripsNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginScripts.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairDataAccess.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/InputValueCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/SharedData.h"

#include "NativeTools/Log.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnTypedAttribute.h>

#include <algorithm>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using Generator = ::Zantiv::Hirsuvel::HairFromMeshStripsGenerator;
using ::Zantiv::Hirsuvel::StrandTransform;

MObject HairFromMeshStripsNode::InputStackAttribute;
MObject HairFromMeshStripsNode::OutputStackAttribute;
MObject HairFromMeshStripsNode::InputMeshAttribute;
MObject HairFromMeshStripsNode::StripCountOverride;
MObject HairFromMeshStripsNode::StripDistributionMethodOverride;
MObject HairFromMeshStripsNode::StripVolumeOverride;
MObject HairFromMeshStripsNode::StripGroupOverride;
MObject HairFromMeshStripsNode::OutputHairAttribute;
MObject HairFromMeshStripsNode::DistributionMethodAttribute;
MObject HairFromMeshStripsNode::HairsPerStripCountAttribute;
MObject HairFromMeshStripsNode::ViewPercentageAttribute;
MObject HairFromMeshStripsNode::PointsPerStrandCountAttribute;
MObject HairFromMeshStripsNode::VolumeAttribute;
MObject HairFromMeshStripsNode::VolumeNormalBiasAttribute;
MObject HairFromMeshStripsNode::VolumeRampAttribute;
MObject HairFromMeshStripsNode::RandomSeedAttribute;
MObject HairFromMeshStripsNode::AddStripIdChannelAttribute;
MObject HairFromMeshStripsNode::InheritTextureCoordinatesFromStripsAttribute;
MObject HairFromMeshStripsNode::RootBoundaryIndicesAttribute;
MObject HairFromMeshStripsNode::IsUsingRenderCountAttribute;
MObject HairFromMeshStripsNode::UsePerStripStrandGroupsAttribute;

namespace
{

using SN = HairFromMeshStripsNode;

/// An array of unordered, hidden, unreadable elements, one per strip mesh.
AttributeRow PerStripRow(AttributeRow row)
{
    return row.Array().Hidden().NotReadable().Off(AttributeFlag::IndexMatters);
}

AttributeRow DistributionRow(MObject& handle, const char* handleText, const char* longName, const char* shortName)
{
    return EnumRow(handle, handleText, longName, shortName, short(Generator::Random),
                   {{"Vertex", short(Generator::PerVertex), "enumAttribute.addField( \"Vertex\" )"},
                    {"Uniform", short(Generator::Uniform), "enumAttribute.addField( \"Uniform\" )"},
                    {"Random", short(Generator::Random), "enumAttribute.addField( \"Random\" )"}});
}

/// The mesh to take strips from: the smooth preview of the element's source shape when it shows one (made in
/// memory), else the element's mesh.
MObject StripSourceMesh(const MObject& mesh, const MPlug& element)
{
    const MObject source = GetConnectedSourceNode(element);
    if (!mesh.hasFn(MFn::kMeshData) || source.isNull() || !source.hasFn(MFn::kMesh))
    {
        return mesh;
    }
    const MFnDependencyNode shape(source);
    const MPlug display = shape.findPlug("displaySmoothMesh", true);
    if (display.isNull() || display.asInt() <= 0)
    {
        return mesh;
    }
    MMeshSmoothOptions options;
    const MPlug level = shape.findPlug("smoothLevel", true);
    if (!level.isNull())
    {
        options.setDivisions(level.asInt());
    }
    MFnMeshData owner;
    MObject smoothData = owner.create();
    MStatus status;
    MFnMesh(mesh).generateSmoothMesh(smoothData, &options, &status);
    return status ? smoothData : mesh;
}

/// All hairs while rendering, else the viewport percentage.
float HairCountFraction(bool rendering, int viewPercentage)
{
    return rendering ? 1.0f : float(viewPercentage) / 100.0f;
}

bool IsChildOfRamp(const MPlug& plug, const MObject& ramp)
{
    if (plug.attribute() == ramp)
    {
        return true;
    }
    MPlug parent = plug.isChild() ? plug.parent() : plug;
    if (parent.isElement())
    {
        parent = parent.array();
    }
    return parent.attribute() == ramp;
}

} // namespace

void* HairFromMeshStripsNode::Create()
{
    InstallRenderCallbacks();
    return new HairFromMeshStripsNode();
}

const AttributeTable HairFromMeshStripsNode::Attributes = {
    {
        InputStackRow(HV_HANDLE(InputStackAttribute)).AffectsNothing(),
        OutputStackRow(HV_HANDLE(OutputStackAttribute)).AffectsNothing(),
        PerStripRow(TypedRow(HV_HANDLE(InputMeshAttribute), "inputMesh", "im", MFnData::kMesh)),
        PerStripRow(NumericRow(HV_HANDLE(StripCountOverride), "stripCountOverride", "sco", MFnNumericData::kInt, 100.0)
                        .Min(1.0)
                        .SoftMax(1000.0)),
        PerStripRow(
            DistributionRow(HV_HANDLE(StripDistributionMethodOverride), "stripDistributionMethodOverride", "sdo")),
        PerStripRow(
            NumericRow(HV_HANDLE(StripVolumeOverride), "stripVolumeOverride", "svo", MFnNumericData::kFloat, 0.0)
                .Min(0.0)
                .SoftMax(100.0)),
        PerStripRow(NumericRow(HV_HANDLE(StripGroupOverride), "stripGroupOverride", "sgo", MFnNumericData::kInt, 0.0)
                        .Min(0.0)
                        .SoftMax(100.0)),
        OutputHairRow(HV_HANDLE(OutputHairAttribute)).AffectsNothing(),
        DistributionRow(HV_HANDLE(DistributionMethodAttribute), "distribution", "d").Keyable(),
        NumericRow(HV_HANDLE(HairsPerStripCountAttribute), "hairsPerStrip", "hc", MFnNumericData::kInt, 100.0)
            .Keyable()
            .Min(1.0)
            .SoftMax(1000.0),
        NumericRow(HV_HANDLE(ViewPercentageAttribute), "viewPercentage", "vp", MFnNumericData::kInt, 10.0)
            .Range(0.0, 100.0),
        NumericRow(HV_HANDLE(PointsPerStrandCountAttribute), "pointsPerStrand", "pc", MFnNumericData::kInt, 5.0)
            .Keyable()
            .Min(2.0)
            .SoftMax(50.0),
        NumericRow(HV_HANDLE(VolumeAttribute), "volume", "v", MFnNumericData::kFloat, 0.0)
            .Keyable()
            .Min(0.0)
            .SoftMax(100.0),
        NumericRow(HV_HANDLE(VolumeNormalBiasAttribute), "volumeNormalBias", "vnb", MFnNumericData::kFloat, 0.0)
            .Keyable()
            .Range(-1.0, 1.0),
        CurveRampRow(HV_HANDLE(VolumeRampAttribute), "volumeRamp", "vr"),
        NumericRow(HV_HANDLE(RandomSeedAttribute), "randomSeed", "rs", MFnNumericData::kInt, 1.0)
            .Keyable()
            .Min(1.0)
            .SoftMax(100.0),
        SwitchRow(HV_HANDLE(AddStripIdChannelAttribute), "addStripIdChannel", "asidc", false).Keyable(),
        SwitchRow(HV_HANDLE(InheritTextureCoordinatesFromStripsAttribute), "inheritTextureCoordinatesFromStrips", "itc",
                  true)
            .Keyable(),
        TypedRow(HV_HANDLE(RootBoundaryIndicesAttribute), "rootBoundaryIndices", "rbi", MFnData::kIntArray).Hidden(),
        SwitchRow(HV_HANDLE(IsUsingRenderCountAttribute), "isUsingRenderCount", "iurc", false).Hidden(),
        SwitchRow(HV_HANDLE(UsePerStripStrandGroupsAttribute), "usePerStripStrandGroups", "ussg", false),
    },
    nullptr,
    {&OutputHairAttribute}};

MStatus HairFromMeshStripsNode::Initialize()
{
    return AddAttributeTable(Attributes, nullptr);
}

void HairFromMeshStripsNode::postConstructor()
{
    volumeProfile_.SetAttribute(thisMObject(), VolumeRampAttribute);
    if (!IsReadingFile())
    {
        volumeProfile_.InitializeFalloff(false);
    }
    overridesDirty_ = true;
    MPxNode::postConstructor();
}

bool HairFromMeshStripsNode::IsRendering(bool rendering, bool dirty)
{
    SetPlugValue<bool>(thisMObject(), IsUsingRenderCountAttribute, rendering);
    return RenderRepresentable::IsRendering(rendering, dirty);
}

std::vector<bool> HairFromMeshStripsNode::GetSubSelection(int) const
{
    return generator_.GetStripSelection();
}

void HairFromMeshStripsNode::SetSubSelection(int, const std::vector<bool>& selection)
{
    if (&selection != &generator_.GetStripSelection())
    {
        generator_.SetStripSelection(selection);
    }
}

void HairFromMeshStripsNode::PrepareGeneratorMeshes(MDataBlock& data)
{
    MArrayDataHandle array = GetDataBlockInputArrayHandle(data, InputMeshAttribute);
    const MPlug plug(thisMObject(), InputMeshAttribute);
    generator_.inputMeshes.clear();
    generator_.inputMeshes.reserve(array.elementCount());
    for (unsigned i = 0; i < array.elementCount(); ++i)
    {
        if (!array.jumpToArrayElement(i))
        {
            continue;
        }
        MStatus status;
        const MDataHandle element = array.inputValue(&status);
        if (!status)
        {
            continue;
        }
        const MObject mesh = StripSourceMesh(element.asMeshTransformed(), plug.elementByPhysicalIndex(i));
        ::Zantiv::Hirsuvel::StripInputMesh record;
        if (mesh.isNull() || !GetCommonValue(mesh, record.mesh, true, true, true, false, false))
        {
            continue;
        }
        record.meshId = std::int32_t(i);
        record.transform = StrandTransform::Identity();
        generator_.inputMeshes.push_back(std::move(record));
    }
}

void HairFromMeshStripsNode::SetGeneratorParameters(MDataBlock& data)
{
    generator_.SetInt(Generator::Distribution, GetDataHandleValue<short>(data, DistributionMethodAttribute));
    generator_.SetInt(Generator::HairsPerStrip, GetDataHandleValue<int>(data, HairsPerStripCountAttribute));
    generator_.SetStrandCountFraction(
        HairCountFraction(RenderRepresentable::IsRendering(), GetDataHandleValue<int>(data, ViewPercentageAttribute)));
    generator_.SetInt(Generator::PointsPerStrand, GetDataHandleValue<int>(data, PointsPerStrandCountAttribute));
    generator_.SetFloat(Generator::Volume, GetDataHandleValue<float>(data, VolumeAttribute));
    generator_.SetFloat(Generator::VolumeNormalBias, GetDataHandleValue<float>(data, VolumeNormalBiasAttribute));
    generator_.SetInt(Generator::RandomSeed, GetDataHandleValue<int>(data, RandomSeedAttribute));
    generator_.SetBool(Generator::InheritTextureCoordinatesFromStrips,
                       GetDataHandleValue<bool>(data, InheritTextureCoordinatesFromStripsAttribute));
    generator_.SetBool(Generator::AddStripIdChannel, GetDataHandleValue<bool>(data, AddStripIdChannelAttribute));
    generator_.SetUsePerStripStrandGroups(GetDataHandleValue<bool>(data, UsePerStripStrandGroupsAttribute));
    volumeProfile_.SetAttribute(thisMObject(), VolumeRampAttribute);
    volumeProfile_.CacheRamp();
    generator_.volumeRamp = &volumeProfile_;
    generator_.orientationsChanged = false;
    generator_.orientations = GetDataHandleIntArray(data, RootBoundaryIndicesAttribute);
}

MStatus HairFromMeshStripsNode::ReadOverrides(MDataBlock& data)
{
    const auto& outlines = generator_.GetStripOutlines();
    // Calls store(key, element) for each element that addresses a traced strip.
    const auto read = [&](const MObject& attribute, const char* name, const auto& store) -> MStatus
    {
        MStatus status;
        MArrayDataHandle array = data.inputArrayValue(attribute, &status);
        if (!CheckStatus(status, ZANTIV_LOCATION, "status"))
        {
            return status;
        }
        for (unsigned i = 0; i < array.elementCount(); ++i)
        {
            array.jumpToArrayElement(i);
            const unsigned strip = array.elementIndex();
            if (strip >= outlines.size())
            {
                ZANTIV_LOG_WARNING("The {} of strip {} is left out: there are {} strips", name, strip, outlines.size());
                continue;
            }
            store(outlines[strip].stripKey, array.inputValue());
        }
        return MS::kSuccess;
    };
    generator_.strandCountOverrides.clear();
    generator_.distributionOverrides.clear();
    generator_.volumeOverrides.clear();
    generator_.strandGroupOverrides.clear();
    MStatus status;
    if (!(status = read(StripCountOverride, "count override",
                        [&](std::uint64_t key, const MDataHandle& value)
                        { generator_.strandCountOverrides[key] = value.asInt(); })) ||
        !(status = read(StripDistributionMethodOverride, "distribution override",
                        [&](std::uint64_t key, const MDataHandle& value)
                        { generator_.distributionOverrides[key] = value.asShort(); })) ||
        !(status = read(StripVolumeOverride, "volume override",
                        [&](std::uint64_t key, const MDataHandle& value)
                        { generator_.volumeOverrides[key] = value.asFloat(); })))
    {
        return status;
    }
    const bool perStripGroups = GetDataHandleValue<bool>(data, UsePerStripStrandGroupsAttribute);
    bool anyGroup = false;
    if (!perStripGroups)
    {
        for (const auto& outline : outlines)
        {
            generator_.strandGroupOverrides[outline.stripKey] = 0;
        }
    }
    status = read(StripGroupOverride, "group override",
                  [&](std::uint64_t key, const MDataHandle& value)
                  {
                      if (!perStripGroups)
                      {
                          generator_.strandGroupOverrides[key] = value.asInt();
                          anyGroup = anyGroup || value.asInt() != 0;
                      }
                  });
    if (anyGroup)
    {
        generator_.SetUsePerStripStrandGroups(true);
    }
    return status;
}

MStatus HairFromMeshStripsNode::compute(const MPlug& plug, MDataBlock& data)
{
    if (plug != OutputHairAttribute)
    {
        return MS::kUnknownParameter;
    }
    return RunNodeCompute(thisMObject(), plug, [&] { return ComputeHair(data); });
}

MStatus HairFromMeshStripsNode::ComputeHair(MDataBlock& data)
{
    // The meshes are released on every way out.
    struct ReleaseMeshes
    {
        Generator& generator;
        ~ReleaseMeshes() { generator.inputMeshes.clear(); }
    } release{generator_};
    PrepareGeneratorMeshes(data);
    if (generator_.inputMeshes.empty())
    {
        return MS::kSuccess;
    }
    if (const std::string unusable = FindUnusableAttributeValue(thisMObject(), data); !unusable.empty())
    {
        ZANTIV_LOG_WARNING("{}; the hair keeps its last shape", unusable);
        data.setClean(OutputHairAttribute);
        return MS::kSuccess;
    }
    // A hair of the node's own, starting from what it generated last (which the generator may keep).
    const HairData* previous = GetOutputHairData(data, OutputHairAttribute);
    auto hair = previous != nullptr && previous->GetHairPointer() ? std::make_shared<Hair>(*previous->GetHairPointer())
                                                                  : std::make_shared<Hair>();
    if (previous == nullptr || !previous->GetHairPointer())
    {
        generator_.Invalidate(true, true);
    }
    hair->SetTextureCoordinateChannelCount(1);
    SetGeneratorParameters(data);
    generator_.TraceStrips(StrandTransform::Identity());
    UpdateStripSides();
    if (overridesDirty_)
    {
        const MStatus status = ReadOverrides(data);
        if (!status)
        {
            return status;
        }
        generator_.Invalidate(true, true);
        overridesDirty_ = false;
    }
    generator_.Generate(*hair, StrandTransform::Identity());
    if (!generator_.GetRefusal().empty())
    {
        WarnUnusableInputValue(thisMObject(), generator_.GetRefusal(), "the hair keeps its last shape");
    }
    KeepChosenRootBoundaries();
    SharedData<HairData> output = SharedData<HairData>::CreateNew(GetMTypeId<HairData>());
    output->SetHair(std::move(hair));
    SetDataBlockOutputData(data, OutputHairAttribute, output);
    if (generator_.orientationsChanged)
    {
        writingRootBoundaryIndices_ = true;
        SetPlugArrayValue(MPlug(thisMObject(), RootBoundaryIndicesAttribute), generator_.orientations);
        writingRootBoundaryIndices_ = false;
    }
    return MS::kSuccess;
}

void HairFromMeshStripsNode::KeepChosenRootBoundaries()
{
    const std::vector<::Zantiv::Hirsuvel::MeshStrip>& strips = generator_.GetStrips();
    std::vector<std::int32_t>& boundaries = generator_.orientations;
    for (std::size_t e = 0; e < strips.size() && e < boundaries.size(); ++e)
    {
        if (boundaries[e] == -1 && strips[e].orientation >= 0)
        {
            boundaries[e] = strips[e].orientation;
            generator_.orientationsChanged = true;
        }
    }
}

void HairFromMeshStripsNode::UpdateStripSides()
{
    stripSides_.clear();
    const std::vector<::Zantiv::Hirsuvel::StripInputMesh>& meshes = generator_.inputMeshes;
    for (const ::Zantiv::Hirsuvel::MeshStrip& strip : generator_.GetStrips())
    {
        StripSides sides;
        if (strip.meshIndex >= 0 && std::size_t(strip.meshIndex) < meshes.size())
        {
            const ::Zantiv::Hirsuvel::StripInputMesh& input = meshes[std::size_t(strip.meshIndex)];
            const auto append = [&input](int vertex, std::vector<float>& side)
            {
                if (vertex < 0 || unsigned(vertex) >= input.mesh.GetVertexCount())
                {
                    return;
                }
                const auto point = input.transform.transformPoint(input.mesh.GetVertex(unsigned(vertex)));
                side.insert(side.end(), {point[0], point[1], point[2]});
            };
            for (const std::vector<int>& row : strip.rows)
            {
                if (!row.empty())
                {
                    append(row.front(), sides.first);
                    append(row.back(), sides.second);
                }
            }
        }
        stripSides_.push_back(std::move(sides));
    }
}

void HairFromMeshStripsNode::PreEvaluationDirtyPlug(const MPlug& plug)
{
    const MObject attribute = plug.attribute();
    for (const MObject* topology :
         {&InputMeshAttribute, &DistributionMethodAttribute, &HairsPerStripCountAttribute, &ViewPercentageAttribute,
          &PointsPerStrandCountAttribute, &RandomSeedAttribute, &StripCountOverride, &StripDistributionMethodOverride,
          &StripVolumeOverride, &StripGroupOverride, &IsUsingRenderCountAttribute, &UsePerStripStrandGroupsAttribute,
          &AddStripIdChannelAttribute})
    {
        if (attribute == *topology)
        {
            generator_.Invalidate(true, true);
            overridesDirty_ = overridesDirty_ || attribute == StripCountOverride ||
                              attribute == StripDistributionMethodOverride || attribute == StripVolumeOverride ||
                              attribute == StripGroupOverride;
            return;
        }
    }
    if (attribute == VolumeAttribute || attribute == VolumeNormalBiasAttribute ||
        attribute == InheritTextureCoordinatesFromStripsAttribute || IsChildOfRamp(plug, VolumeRampAttribute))
    {
        generator_.Invalidate(true, false);
    }
    else if (attribute == RootBoundaryIndicesAttribute && !writingRootBoundaryIndices_)
    {
        generator_.InvalidateStrips();
        generator_.ClearStripDirections();
    }
}

void HairFromMeshStripsNode::RotateSelectedStrips(unsigned mode, MDGModifier& modifier)
{
    const std::vector<bool>& selection = generator_.GetStripSelection();
    const bool anySelected = std::find(selection.begin(), selection.end(), true) != selection.end();
    MDataBlock data = forceCache();
    generator_.orientations = GetDataHandleIntArray(data, RootBoundaryIndicesAttribute);
    struct ReleaseMeshes
    {
        Generator& generator;
        ~ReleaseMeshes() { generator.inputMeshes.clear(); }
    } release{generator_};
    PrepareGeneratorMeshes(data);
    generator_.TraceStrips(StrandTransform::Identity());
    generator_.RotateStripOrientations(anySelected, int(mode));
    SetPlugArrayValue(MPlug(thisMObject(), RootBoundaryIndicesAttribute), generator_.orientations, &modifier);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
