// The guides-from-mesh node: its life cycle, dirty handling, mesh connection and compute.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/GuidesFromMeshNode.h"

#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairDataAccess.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TriangleMeshAccess.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/InputValueCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaArrayDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Private/Operators/Generators/GuidesFromMeshGenerator.h"

#include <maya/MFileIO.h>
#include <maya/MFnMesh.h>
#include <maya/MNodeMessage.h>
#include <maya/MStringArray.h>
#include <maya/MViewport2Renderer.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::GuidesFromMeshGenerator;

namespace
{

constexpr int MeshNameBlindDataId = 88880;

bool IsReadingFile()
{
    return MFileIO::isOpeningFile() || MFileIO::isImportingFile() || MFileIO::isReferencingFile();
}

/// The attributes whose change makes new roots, unless roots are remembered (detachRoots always).
bool IsRootAttribute(const MObject& attribute)
{
    for (const MObject* root :
         {&GuidesFromMeshNode::RootGenerationMethod, &GuidesFromMeshNode::InputFaceIndicesAttribute,
          &GuidesFromMeshNode::GuideCount, &GuidesFromMeshNode::RandomSeed, &GuidesFromMeshNode::UseMaterialID,
          &GuidesFromMeshNode::MaterialID, &GuidesFromMeshNode::UseSubSelection, &GuidesFromMeshNode::UseFaceInclude,
          &GuidesFromMeshNode::DistributionChannel, &GuidesFromMeshNode::DistributionMap,
          &GuidesFromMeshNode::DetachAttribute, &GuidesFromMeshNode::ForceSequentialStrandIdsAttribute})
    {
        if (attribute == *root)
        {
            return true;
        }
    }
    return false;
}

} // namespace

void* GuidesFromMeshNode::Create()
{
    return new GuidesFromMeshNode();
}

GuidesFromMeshNode::GuidesFromMeshNode() = default;

GuidesFromMeshNode::~GuidesFromMeshNode()
{
    meshNameCallback_.Remove();
}

void GuidesFromMeshNode::postConstructor()
{
    const MObject node = thisMObject();
    distributionMapPlug_ = std::make_unique<LockedPlug>(MPlug(node, DistributionMap));
    displacementMapPlug_ = std::make_unique<LockedPlug>(MPlug(node, DisplacementMap));
    distributionMap_ = std::make_unique<TextureMapSA>(distributionMapPlug_.get());
    if (!IsReadingFile())
    {
        SetPlugValue<short>(node, RootGenerationMethod, short(GuidesFromMeshGenerator::Even));
    }
    stackNodeDeletedCallback_.Register(node);
    if (!IsReadingFile())
    {
        SetPlugValue<int>(node, HirsuvelVersionAttribute, CurrentVersion);
        isVersionChecked_ = true;
    }
    GetOrAddActiveComponent({OutputGuidesAttribute});
}

void GuidesFromMeshNode::PreEvaluationDirtyPlug(const MPlug& plug)
{
    const MObject attribute = plug.attribute();
    if (attribute == InputMeshAttribute)
    {
        meshCacher_.Invalidate();
    }
    if (IsRootAttribute(attribute))
    {
        MDataBlock block = forceCache();
        const bool remember = GetDataBlockOutputHandle(block, RememberRootPositionsAttribute).asBool();
        if (!remember || attribute == DetachAttribute)
        {
            areRootsValid_ = false;
        }
    }
    else if (attribute == RememberRootPositionsAttribute)
    {
        areRootsValid_ = false;
        hasRememberRootsChanged_ = true;
    }
    if (!areRootsValid_)
    {
        MHWRender::MRenderer::setGeometryDrawDirty(thisMObject(), true);
    }
}

MStatus GuidesFromMeshNode::setDependentsDirty(const MPlug& plug, MPlugArray& affected)
{
    PreEvaluationDirtyPlug(plug);
    if (!areRootsValid_)
    {
        affected.append(MPlug(thisMObject(), OutputGuidesAttribute));
    }
    return MPxNode::setDependentsDirty(plug, affected);
}

MStatus GuidesFromMeshNode::connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSource)
{
    if (plug == MPlug(thisMObject(), InputMeshAttribute))
    {
        MObject mesh = otherPlug.node();
        const MObject node = thisMObject();
        SetPlugValue<MString>(node, InputMeshName, GetObjectName(mesh, false));
        auto rename = [node](MObject& renamed)
        { SetPlugValue<MString>(node, InputMeshName, GetObjectName(renamed, false)); };
        const MCallbackId id = MNodeMessage::addNameChangedCallback(
            mesh, static_cast<void (*)(MObject&, const MString&, void*)>(&InvokeScopedCallback), &meshNameCallback_);
        meshNameCallback_.Replace(rename, id);
        FixMeshQuadSplit(mesh);
    }
    return MPxNode::connectionMade(plug, otherPlug, asSource);
}

MStatus GuidesFromMeshNode::connectionBroken(const MPlug& plug, const MPlug& otherPlug, bool asSource)
{
    if (plug == MPlug(thisMObject(), InputMeshAttribute))
    {
        SetPlugValue<MString>(thisMObject(), InputMeshName, MString());
        meshNameCallback_.Remove();
    }
    return MPxNode::connectionBroken(plug, otherPlug, asSource);
}

MStatus GuidesFromMeshNode::compute(const MPlug& plug, MDataBlock& block)
{
    if (plug != OutputGuidesAttribute)
    {
        return MS::kUnknownParameter;
    }
    MStatus status;
    return RunTimedNodeCompute(thisMObject(), plug,
                               [&](ComputeProfileScope& scope)
                               {
                                   const MStatus result = computeOutputGuides(status, plug, block);
                                   RecordComputeTime(*this, "outputGuides", scope.Stop());
                                   return result;
                               });
}

MStatus GuidesFromMeshNode::computeOutputGuides(MStatus& status, const MPlug& plug, MDataBlock& block)
{
    CheckSceneVersion(block);
    if (!UpdateMeshAccess(block))
    {
        return status = MS::kInvalidParameter;
    }
    MeshAccessPointer& meshAccess = meshCacher_.GetAccess();

    const MString meshName = GetDataBlockInputHandle(block, InputMeshName).asString();
    const RootCacheDecision roots = PrepareRootCache(block);
    if (roots.mode == RootCacheMode::Detached)
    {
        return status = MS::kSuccess;
    }
    const int polygonCount = GetPolygonCount(meshAccess);
    const int vertexCount = GetVertexCount(meshAccess);
    if (polygonCount != meshPolygonCount_ || vertexCount != meshVertexCount_)
    {
        areRootsValid_ = false;
    }
    meshPolygonCount_ = polygonCount;
    meshVertexCount_ = vertexCount;
    status = StampMeshName(meshName);
    if (!status)
    {
        return status;
    }
    if (generator_ == nullptr)
    {
        CreateGeneratorAndOutput(block);
    }
    Hair* hair = GetOutputHair(block);
    if (hair == nullptr)
    {
        return status = MS::kFailure;
    }
    hair->SetDistributionMesh(&meshView_);
    generator_->guides_ = hair;
    generator_->SetDistributionMesh(&meshView_);
    // The values are judged before any reaches the guides, which keep their last shape when one cannot be used.
    const bool rootsToMake = !areRootsValid_ && !roots.remember;
    if (rootsToMake)
    {
        ApplyRootSettings(block);
    }
    if (!AreInputValuesUsable(block, rootsToMake))
    {
        block.setClean(plug);
        return status = MS::kSuccess;
    }
    ApplyStrandSettings(block, *hair);
    if (!areRootsValid_)
    {
        if (roots.remember)
        {
            LoadRememberedRoots(block, *hair);
        }
        else
        {
            GenerateRoots(block);
        }
        areRootsValid_ = true;
    }
    generator_->UpdateState();
    if (roots.mode == RootCacheMode::Reattach)
    {
        ReattachRootRotations(block, *hair, roots.remember);
    }
    else if (roots.mode == RootCacheMode::Detach)
    {
        DetachRoots(block, *hair);
    }
    block.setClean(plug);
    return status = MS::kSuccess;
}

void GuidesFromMeshNode::CheckSceneVersion(MDataBlock& block)
{
    if (isVersionChecked_)
    {
        return;
    }
    const MPlug plug = GetPlug(HirsuvelVersionAttribute);
    int version = 0;
    ZANTIV_CHECK_MSTATUS_TEXT(plug.getValue(version), "plug.getValue( result )");
    if (version < FirstV2Version)
    {
        MDataHandle sequential = GetDataBlockOutputHandle(block, ForceSequentialStrandIdsAttribute);
        sequential.set(true);
        sequential.setClean();
        ZANTIV_LOG_WARNING("This scene was saved in Hirsuvel V1 and root generation is not fully compatible with V2. "
                           "Please resave in V1 with \"Remember Roots\" option on. \"Force Sequential Strand Ids\" "
                           "option was enabled in Guides From Mesh node, you can disable it manually to gain benefits "
                           "of V2 improvements.");
    }
    isVersionChecked_ = true;
}

bool GuidesFromMeshNode::UpdateMeshAccess(MDataBlock& block)
{
    if (!block.isClean(InputMeshAttribute))
    {
        meshCacher_.Invalidate();
    }
    const MeshAccessPointer previous = meshCacher_.GetAccess();
    // Roots are placed on the points many times over: the cache reads them once instead of one function-set call
    // each, and keeps them (and the normals the strand frames need) until the mesh input changes.
    if (!meshCacher_.UpdateCache(block, InputMeshAttribute))
    {
        ZANTIV_LOG_WARNING("No distribution mesh provided, cannot generate guides");
        return false;
    }
    if (meshCacher_.GetAccess() != previous)
    {
        meshView_ = PolygonMeshMaya(meshCacher_.GetAccess());
        isMeshStamped_ = false;
    }
    return true;
}

MStatus GuidesFromMeshNode::StampMeshName(const MString& meshName)
{
    if (isMeshStamped_ && meshName == stampedMeshName_)
    {
        return MS::kSuccess;
    }
    MStatus status;
    MFnMesh fnMesh(meshCacher_.GetMesh(), &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    if (!fnMesh.isBlindDataTypeUsed(MeshNameBlindDataId))
    {
        MStringArray longNames, shortNames, formatNames;
        longNames.append("dagName");
        shortNames.append("dn");
        formatNames.append("string");
        status = fnMesh.createBlindDataType(MeshNameBlindDataId, longNames, shortNames, formatNames);
        if (!ZANTIV_CHECK_MSTATUS_TEXT(status,
                                       "fnMesh.createBlindDataType( 88880, longNames, shortNames, formatNames )"))
        {
            return status;
        }
    }
    status = fnMesh.setStringBlindData(0, MFn::kMeshVertComponent, MeshNameBlindDataId, "dagName", meshName);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(
            status, "fnMesh.setStringBlindData( 0, MFn::kMeshVertComponent, 88880, \"dagName\", meshName )"))
    {
        return status;
    }
    MString gotName;
    status = fnMesh.getStringBlindData(0, MFn::kMeshVertComponent, MeshNameBlindDataId, "dagName", gotName);
    ZANTIV_CHECK_MSTATUS_TEXT(status,
                              "fnMesh.getStringBlindData( 0, MFn::kMeshVertComponent, 88880, \"dagName\", gotName )");
    isMeshStamped_ = bool(status);
    stampedMeshName_ = meshName;
    return status;
}

void GuidesFromMeshNode::CreateGeneratorAndOutput(MDataBlock& block)
{
    const SharedData<GuidesData> data = SharedData<GuidesData>::CreateNew(GetMTypeId<GuidesData>());
    SetDataBlockOutputData(block, OutputGuidesAttribute, data);
    Hair* hair = GetOutputHair(block);
    hair->SetDistributionMesh(&meshView_);
    generator_ = std::make_unique<GuidesFromMeshGenerator>(hair);
}

Hair* GuidesFromMeshNode::GetOutputHair(MDataBlock& block) const
{
    HairData* data = GetOutputHairData(block, OutputGuidesAttribute);
    return data != nullptr ? data->GetHairPointer().get() : nullptr;
}

void GuidesFromMeshNode::ApplyStrandSettings(MDataBlock& block, Hair& hair)
{
    generator_->SetInt(GuidesFromMeshGenerator::Parameter_PointCount, GetDataHandleValue<int>(block, GuidePointCount));
    generator_->SetFloat(GuidesFromMeshGenerator::Parameter_Length, GetDataHandleValue<float>(block, GuideLength));
    generator_->SetFloat(GuidesFromMeshGenerator::Parameter_LengthRandomness,
                         GetDataHandleValue<float>(block, GuideLengthRandomness));
    hair.SetUsesTopologyOrientation(GetDataHandleValue<bool>(block, TopologyBasedOrientation));
    hair.rootOffsetScale_ = GetDataHandleValue<float>(block, DisplacementOffset);
    hair.rootOffsetChannel_ = unsigned(std::max(GetDataHandleValue<int>(block, DisplacementMapChannel), 0));
    hair.SetRootOffsetMap(MakeSharedTextureMap(new TextureMapSA(displacementMapPlug_.get())));
}

bool GuidesFromMeshNode::AreInputValuesUsable(MDataBlock& block, bool rootsToMake)
{
    std::string unusable = FindUnusableAttributeValue(thisMObject(), block);
    if (!unusable.empty())
    {
        ZANTIV_LOG_WARNING("{}; the guides keep their last shape", unusable);
        return false;
    }
    generator_->SetInt(GuidesFromMeshGenerator::Parameter_PointCount, GetDataHandleValue<int>(block, GuidePointCount));
    unusable = generator_->FindExcessiveCount(rootsToMake);
    if (!unusable.empty())
    {
        WarnUnusableInputValue(thisMObject(), unusable, "the guides keep their last shape");
        return false;
    }
    return true;
}

void GuidesFromMeshNode::ApplyRootSettings(MDataBlock& block)
{
    GuidesFromMeshGenerator& generator = *generator_;
    generator.SetGenerationMethod(
        GuidesFromMeshGenerator::RootGenerationMethod(GetDataHandleValue<short>(block, RootGenerationMethod)));
    generator.SetRootCount(std::uint32_t(std::max(GetDataHandleValue<int>(block, GuideCount), 0)));
    generator.SetRandomSeed(GetDataHandleValue<int>(block, RandomSeed));
    const auto materialId = std::uint16_t(GetDataHandleValue<short>(block, MaterialID));
    generator.SetMaterialFilter(GetDataHandleValue<bool>(block, UseMaterialID), materialId);
    generator.SetUseFaceSelection(GetDataHandleValue<bool>(block, UseSubSelection));
    const bool useFaceInclusionMask = GetDataHandleValue<bool>(block, UseFaceInclude);
    generator.SetUseFaceInclusionMask(useFaceInclusionMask);
    if (useFaceInclusionMask)
    {
        std::vector<bool> mask;
        GetFaceElementSelection(meshCacher_.GetAccess(), block, InputFaceIndicesAttribute, mask);
        generator.SetFaceInclusionMask(std::move(mask));
    }
    generator.SetDistributionChannel(MakeMeshValueSource(GetDataHandleValue<int>(block, DistributionChannel)));
    generator.SetDistributionMap(::Zantiv::Hirsuvel::StrandMapSampler(distributionMap_.get(), false));
    generator.SetForceSequentialStrandIds(GetDataBlockOutputHandle(block, ForceSequentialStrandIdsAttribute).asBool());
}

void GuidesFromMeshNode::GenerateRoots(MDataBlock& block)
{
    generator_->GenRoots();
    ClearRememberedRoots(block, false);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
