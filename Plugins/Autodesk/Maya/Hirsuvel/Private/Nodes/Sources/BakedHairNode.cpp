// The baked hair node.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/BakedHairNode.h"

#include "NativeTools/StringTools.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostSceneFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MayaMapUser.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/SharedData.h"

#include <maya/MFnIntArrayData.h>
#include <maya/MIntArray.h>
#include <maya/MPlugArray.h>

#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MObject BakedHairNode::InputStackAttribute;
MObject BakedHairNode::OutputStackAttribute;
MObject BakedHairNode::InputRenderHairAttribute;
MObject BakedHairNode::OutputHairAttribute;
MObject BakedHairNode::DisplayFractionAttribute;
MObject BakedHairNode::SourceFilePathAttributes[SourcePathCount];
MObject BakedHairNode::WasFileLoadedAttribute;
MObject BakedHairNode::EvalRenderGeometryAttribute;
MObject BakedHairNode::IsolatedStrandIdsAttribute;
MObject BakedHairNode::IsolatedVisibilityRateAttribute;
MObject BakedHairNode::CulledVisibilityRateAttribute;
MObject BakedHairNode::DisplacementMultiplierAttribute;
GroundStrandsPorts BakedHairNode::GroundPorts;

namespace
{

bool IsSourcePath(const MPlug& plug)
{
    for (const MObject& attribute : BakedHairNode::SourceFilePathAttributes)
    {
        if (plug == attribute)
        {
            return true;
        }
    }
    return false;
}

} // namespace

BakedHairNode::BakedHairNode()
    : MayaRenderRepresentable("outputHair")
{
}

BakedHairNode::~BakedHairNode() = default;

void* BakedHairNode::Create()
{
    InstallRenderCallbacks();
    return new BakedHairNode();
}

namespace
{

/// A hidden rate from 0 to 1 at which strands are shown; read when drawing, so it dirties nothing.
AttributeRow VisibilityRateRow(MObject& handle, const char* handleText, const char* longName, const char* shortName,
                               double value)
{
    return NumericRow(handle, handleText, longName, shortName, MFnNumericData::kFloat, value)
        .Range(0.0, 1.0)
        .Hidden()
        .AffectsNothing();
}

} // namespace

const AttributeTable BakedHairNode::Attributes = {
    {
        InputStackRow(HV_HANDLE(InputStackAttribute)).AffectsNothing(),
        OutputStackRow(HV_HANDLE(OutputStackAttribute)).AffectsNothing(),
        InputHairRow(HV_HANDLE(InputRenderHairAttribute), true, "inputRenderHair", "inrh").AffectsNothing(),
        OutputHairRow(HV_HANDLE(OutputHairAttribute)).AffectsNothing(),
        NumericRow(HV_HANDLE(DisplayFractionAttribute), "displayFraction", "df", MFnNumericData::kFloat, 0.1)
            .Range(0.0, 1.0)
            .Keyable(),
        BakedHairFiles::PathRow(HV_HANDLE(SourceFilePathAttributes[0]), "sourceFilePath", "sfp"),
        BakedHairFiles::PathRow(HV_HANDLE(SourceFilePathAttributes[1]), "sourceFilePath2", "sfp2"),
        BakedHairFiles::PathRow(HV_HANDLE(SourceFilePathAttributes[2]), "sourceFilePath3", "sfp3"),
        BakedHairFiles::PathRow(HV_HANDLE(SourceFilePathAttributes[3]), "sourceFilePath4", "sfp4"),
        BakedHairFiles::PathRow(HV_HANDLE(SourceFilePathAttributes[4]), "sourceFilePath5", "sfp5"),
        BakedHairFiles::WasLoadedRow(HV_HANDLE(WasFileLoadedAttribute)),
        SwitchRow(HV_HANDLE(EvalRenderGeometryAttribute), "evalRenderGeometry", "re_geo", false)
            .NotStorable()
            .Hidden()
            .On(AttributeFlag::Internal),
        TypedRow(HV_HANDLE(IsolatedStrandIdsAttribute), "isolatedStrandIds", "iso_ids", MFnData::kIntArray)
            .Hidden()
            .On(AttributeFlag::Internal),
        VisibilityRateRow(HV_HANDLE(IsolatedVisibilityRateAttribute), "isolatedVisibilityRate", "iso_ivr", 1.0),
        VisibilityRateRow(HV_HANDLE(CulledVisibilityRateAttribute), "culledVisibilityRate", "iso_cvr", 0.0),
        ColourRow(HV_HANDLE(DisplacementMultiplierAttribute), "displacementMultiplier", "dsmp").Keyable(),
    },
    nullptr,
    {&OutputHairAttribute}};

MStatus BakedHairNode::Initialize()
{
    const MStatus status = AddAttributeTable(Attributes, nullptr);
    return status ? GroundStrandsPorts::Initialize(GroundPorts, OutputHairAttribute) : status;
}

MStatus BakedHairNode::compute(const MPlug& plug, MDataBlock& block)
{
    if (loading_)
    {
        return MS::kSuccess; // the compute that is loading the files sets wasFileLoaded
    }
    if (plug != OutputHairAttribute)
    {
        return MS::kUnknownParameter;
    }
    return RunNodeCompute(thisMObject(), plug,
                          [&]
                          {
                              if (!LoadSourceFiles(block))
                              {
                                  return MStatus(MS::kSuccess);
                              }
                              const MDataHandle input = GetDataBlockInputHandle(block, InputRenderHairAttribute);
                              auto* stored = dynamic_cast<HairData*>(input.asPluginData());
                              if (stored == nullptr || stored->GetHairPointer() == nullptr)
                              {
                                  return MStatus(MS::kSuccess);
                              }
                              const auto map = BindDisplacementMap(block);
                              const std::shared_ptr<Hair> source = PrepareSource(block, stored->GetHairPointer(), map);
                              ReadDisplaySettings(block);
                              if (display_.IsFullOutput(IsRendering()))
                              {
                                  fullOutput_ = true;
                                  if (source == stored->GetHairPointer() && map == nullptr && IsGroundingDataEmpty())
                                  {
                                      // Nothing would change the stored hair: it goes out as it is.
                                      SetDataBlockOutputData(block, OutputHairAttribute, stored);
                                      return MStatus(MS::kSuccess);
                                  }
                                  const auto output = SharedData<HairData>::CreateNew(HairDataTypeId());
                                  output->SetHairContents(*source);
                                  output->GetHairPointer()->SetRootOffsetMap(map);
                                  SetDataBlockOutputData(block, OutputHairAttribute, output);
                                  return ApplyGrounding(block, *output->GetHairPointer());
                              }
                              const auto output = SharedData<HairData>::CreateNew(HairDataTypeId());
                              Hair& shown = *output->GetHairPointer();
                              shown.SetRootOffsetMap(map);
                              shown.rootOffsetInvert_ = source->rootOffsetInvert_;
                              shown.rootOffsetScale_ = source->rootOffsetScale_;
                              shown.rootOffsetChannel_ = source->rootOffsetChannel_;
                              display_.CopyShownStrands(*source, shown, shown.GetDistributionMeshView());
                              // Isolated strands force the fraction to 1 but are not the complete hair.
                              fullOutput_ = false;
                              SetDataBlockOutputData(block, OutputHairAttribute, output);
                              return ApplyGrounding(block, shown);
                          });
}

bool BakedHairNode::LoadSourceFiles(MDataBlock& block)
{
    if (GetDataHandleValue<bool>(block, WasFileLoadedAttribute))
    {
        return true;
    }
    std::vector<std::wstring> paths;
    for (const MObject& attribute : SourceFilePathAttributes)
    {
        paths.push_back(FromUtf8(GetDataBlockInputHandle(block, attribute).asString().asChar()));
    }
    if (paths.front().empty())
    {
        return true;
    }
    const std::shared_ptr<Hair> loaded = files_.Load(paths);
    if (loaded == nullptr)
    {
        return false;
    }
    const auto stored = SharedData<HairData>::CreateNew(HairDataTypeId());
    stored->SetHair(loaded);
    SetDataBlockOutputData(block, InputRenderHairAttribute, stored);
    grounded_.reset();
    BakedHairFiles::MarkLoaded(thisMObject(), WasFileLoadedAttribute, loading_);
    return true;
}

std::shared_ptr<::Zantiv::Hirsuvel::ITextureMapSA> BakedHairNode::BindDisplacementMap(MDataBlock& block)
{
    const auto binding =
        std::make_shared<MayaMapUser>(block, thisMObject(), DisplacementMultiplierAttribute, MObject::kNullObj);
    if (!binding->IsMapped() || binding->GetMap() == nullptr)
    {
        return nullptr;
    }
    // Shares ownership of the binding: hair put out before keeps sampling through it after the next compute.
    return std::shared_ptr<::Zantiv::Hirsuvel::ITextureMapSA>(binding, const_cast<TextureMapSA*>(binding->GetMap()));
}

std::shared_ptr<Hair> BakedHairNode::PrepareSource(MDataBlock& block, const std::shared_ptr<Hair>& stored,
                                                   const std::shared_ptr<::Zantiv::Hirsuvel::ITextureMapSA>& map)
{
    if (!IsGroundingDataEmpty())
    {
        return grounded_ != nullptr ? grounded_ : stored;
    }
    grounded_.reset();
    if (!UpdateCacheAtRest(GetPlug(GroundPorts.DistributionMeshAttribute)))
    {
        return stored;
    }
    auto copy = std::make_shared<Hair>();
    copy->Assign(*stored);
    copy->SetRootOffsetMap(map);
    const MeshAccessPointer access = GetAccess();
    restMesh_ = IsMeshAccessValid(access) ? std::make_unique<PolygonMeshMaya>(access) : nullptr;
    copy->UpdateStrandTransformationsFromDistributionMesh(restMesh_.get(), 0, -1, true, true);
    ComputeGrounding(block, *copy);
    Invalidate();
    if (!IsGroundingDataEmpty())
    {
        grounded_ = copy;
    }
    return copy;
}

void BakedHairNode::ReadDisplaySettings(MDataBlock& block)
{
    display_.displayFraction = GetDataHandleValue<float>(block, DisplayFractionAttribute);
    display_.isolatedVisibilityRate = GetDataHandleValue<float>(block, IsolatedVisibilityRateAttribute);
    display_.culledVisibilityRate = GetDataHandleValue<float>(block, CulledVisibilityRateAttribute);
}

bool BakedHairNode::getInternalValue(const MPlug& plug, MDataHandle& handle)
{
    if (plug == IsolatedStrandIdsAttribute)
    {
        const auto& ids = display_.isolated.isolatedStrandIds;
        handle.set(ids.empty() ? MObject::kNullObj : CreateIntArrayData(std::vector<int>(ids.begin(), ids.end())));
        return true;
    }
    if (plug == EvalRenderGeometryAttribute)
    {
        handle.set(fullOutput_);
        return true;
    }
    return MPxNode::getInternalValue(plug, handle);
}

bool BakedHairNode::setInternalValue(const MPlug& plug, const MDataHandle& handle)
{
    if (plug == IsolatedStrandIdsAttribute)
    {
        auto& ids = display_.isolated.isolatedStrandIds;
        ids.clear();
        const MIntArray values = MFnIntArrayData(handle.data()).array();
        for (unsigned i = 0; i < values.length(); ++i)
        {
            ids.insert(std::uint32_t(values[i]));
        }
        return true;
    }
    if (plug == EvalRenderGeometryAttribute)
    {
        display_.fullGeometryRequest = handle.asBool();
        return true;
    }
    if (IsSourcePath(plug))
    {
        files_.Forget();
        SetPlugValue<bool>(thisMObject(), WasFileLoadedAttribute, false);
    }
    return MPxNode::setInternalValue(plug, handle);
}

MStatus BakedHairNode::setDependentsDirty(const MPlug& plug, MPlugArray& affected)
{
    if ((plug == IsolatedVisibilityRateAttribute || plug == CulledVisibilityRateAttribute) &&
        !display_.isolated.isolatedStrandIds.empty())
    {
        affected.append(MPlug(thisMObject(), OutputHairAttribute));
    }
    return GroundStrandsNodeBase::setDependentsDirty(plug, affected);
}

MStatus BakedHairNode::shouldSave(const MPlug& plug, bool& isSaving)
{
    if (plug == InputRenderHairAttribute &&
        GetAttributeValue<MString>(thisMObject(), SourceFilePathAttributes[0]).length() != 0)
    {
        isSaving = false;
        return MS::kSuccess;
    }
    return MPxNode::shouldSave(plug, isSaving);
}

std::string BakedHairNode::GetOperatorName() const
{
    return "BakedHair";
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
