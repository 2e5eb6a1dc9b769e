// The baked guides node.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/BakedGuidesNode.h"

#include "NativeTools/StringTools.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/SharedData.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MObject BakedGuidesNode::InputStackAttribute;
MObject BakedGuidesNode::OutputStackAttribute;
MObject BakedGuidesNode::InputGuidesAttribute;
MObject BakedGuidesNode::DistributionMeshAttribute;
MObject BakedGuidesNode::TopologyBasedOrientationAttribute;
MObject BakedGuidesNode::SourceFilePathAttribute;
MObject BakedGuidesNode::WasFileLoadedAttribute;
MObject BakedGuidesNode::OutputGuidesAttribute;

void* BakedGuidesNode::Create()
{
    return new BakedGuidesNode();
}

const AttributeTable BakedGuidesNode::Attributes = {
    {
        InputStackRow(HV_HANDLE(InputStackAttribute)).AffectsNothing(),
        OutputStackRow(HV_HANDLE(OutputStackAttribute)).AffectsNothing(),
        InputGuidesRow(HV_HANDLE(InputGuidesAttribute), true).AffectsNothing(),
        DistributionMeshRow(HV_HANDLE(DistributionMeshAttribute)),
        SwitchRow(HV_HANDLE(TopologyBasedOrientationAttribute), "topologyBasedOrientation", "tbo", true).Keyable(),
        BakedHairFiles::PathRow(HV_HANDLE(SourceFilePathAttribute), "sourceFilePath", "sfp"),
        BakedHairFiles::WasLoadedRow(HV_HANDLE(WasFileLoadedAttribute)),
        OutputGuidesRow(HV_HANDLE(OutputGuidesAttribute)).AffectsNothing(),
    },
    nullptr,
    {&OutputGuidesAttribute}};

MStatus BakedGuidesNode::Initialize()
{
    return AddAttributeTable(Attributes, nullptr);
}

MStatus BakedGuidesNode::compute(const MPlug& plug, MDataBlock& block)
{
    if (loading_)
    {
        return MS::kSuccess; // the compute that is loading the file sets wasFileLoaded
    }
    if (plug != OutputGuidesAttribute)
    {
        return MS::kUnknownParameter;
    }
    return RunNodeCompute(
        thisMObject(), plug,
        [&]
        {
            if (!LoadSourceFile(block))
            {
                return MStatus(MS::kSuccess);
            }
            const auto* stored =
                dynamic_cast<const HairData*>(GetDataBlockInputHandle(block, InputGuidesAttribute).asPluginData());
            if (stored == nullptr || stored->GetHairPointer() == nullptr)
            {
                return MStatus(MS::kSuccess);
            }
            // The stored guides stay as they are: the output is a copy sharing their arrays until written.
            const auto output = SharedData<GuidesData>::CreateNew(GuidesDataTypeId());
            output->SetHairContents(*stored->GetHairPointer());
            Hair& guides = *output->GetHairPointer();
            guides.SetUsesTopologyOrientation(GetDataHandleValue<bool>(block, TopologyBasedOrientationAttribute));
            const bool wasCached = IsCached();
            if (UpdateCache(block, DistributionMeshAttribute))
            {
                const PolygonMeshMaya* mesh = GetMeshAdapter(!wasCached);
                guides.SetDistributionMesh(const_cast<PolygonMeshMaya*>(mesh));
                guides.UpdateStrandTransformationsFromDistributionMesh(mesh, 0, -1, true, true);
            }
            SetDataBlockOutputData(block, OutputGuidesAttribute, output);
            return MStatus(MS::kSuccess);
        });
}

bool BakedGuidesNode::LoadSourceFile(MDataBlock& block)
{
    if (GetDataHandleValue<bool>(block, WasFileLoadedAttribute))
    {
        return true;
    }
    const MString path = GetDataBlockInputHandle(block, SourceFilePathAttribute).asString();
    if (path.length() == 0)
    {
        return true;
    }
    const std::shared_ptr<Hair> loaded = files_.Load({FromUtf8(path.asChar())});
    if (loaded == nullptr)
    {
        return false;
    }
    const auto stored = SharedData<GuidesData>::CreateNew(GuidesDataTypeId());
    stored->SetHairContents(*loaded);
    SetDataBlockOutputData(block, InputGuidesAttribute, stored);
    BakedHairFiles::MarkLoaded(thisMObject(), WasFileLoadedAttribute, loading_);
    return true;
}

const PolygonMeshMaya* BakedGuidesNode::GetMeshAdapter(bool reread)
{
    const MeshAccessPointer access = GetAccess();
    if (!IsMeshAccessValid(access))
    {
        return nullptr;
    }
    if (reread || meshAdapter_ == nullptr || meshAdapter_->GetAccess() != access)
    {
        // Guides put out before keep pointing at the previous adapter until they are replaced.
        previousMeshAdapter_ = std::move(meshAdapter_);
        meshAdapter_ = std::make_unique<PolygonMeshMaya>(access);
    }
    return meshAdapter_.get();
}

bool BakedGuidesNode::setInternalValue(const MPlug& plug, const MDataHandle& handle)
{
    if (plug == SourceFilePathAttribute)
    {
        files_.Forget();
        SetPlugValue<bool>(thisMObject(), WasFileLoadedAttribute, false);
    }
    return MPxNode::setInternalValue(plug, handle);
}

MStatus BakedGuidesNode::connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSource)
{
    if (plug == DistributionMeshAttribute)
    {
        FixMeshQuadSplit(otherPlug.node());
    }
    return MPxNode::connectionMade(plug, otherPlug, asSource);
}

MStatus BakedGuidesNode::shouldSave(const MPlug& plug, bool& isSaving)
{
    if (plug == InputGuidesAttribute &&
        GetAttributeValue<MString>(thisMObject(), SourceFilePathAttribute).length() != 0)
    {
        isSaving = false;
        return MS::kSuccess;
    }
    return MPxNode::shouldSave(plug, isSaving);
}

void BakedGuidesNode::PreEvaluationDirtyPlug(const MPlug& plug)
{
    if (plug == DistributionMeshAttribute)
    {
        Invalidate();
    }
}

std::string BakedGuidesNode::GetOperatorName() const
{
    return "BakedGuides";
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
