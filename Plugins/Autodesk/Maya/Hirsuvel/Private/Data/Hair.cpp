// The Maya layer's hair object: life cycle, instance numbers, assignment and the older interface.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"

#include "NativeTools/Assert.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairRegistry.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Private/Mesh/IPolygonMeshSA.h"

#include <algorithm>
#include <atomic>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

std::uint64_t NextInstanceNumber()
{
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1) + 1;
}

/// A hair's own view of its distribution mesh: the mesh adapter over the access, with a reference on the access.
class HairMeshView final : public PolygonMeshMaya
{
public:
    explicit HairMeshView(const ::Zantiv::Plugins::PolygonMeshSA& view)
        : PolygonMeshMaya(view.GetAccess())
        , accessReference_(view.GetAccessHandle())
    {
    }

private:
    std::shared_ptr<void> accessReference_;
};

} // namespace

Hair::Hair()
    : instanceNumber_(NextInstanceNumber())
{
    registered_ = RegisterHair(this);
}

Hair::Hair(const Hair& other)
{
    Assign(other);
    instanceNumber_ = NextInstanceNumber();
    registered_ = RegisterHair(this);
}

Hair::Hair(Hair&& other)
{
    Assign(other);
    guides_ = std::move(other.guides_);
    selectedStrandFlags_ = std::move(other.selectedStrandFlags_);
    visibleStrandFlags_ = std::move(other.visibleStrandFlags_);
    unfrozenStrandFlags_ = std::move(other.unfrozenStrandFlags_);
    instanceNumber_ = other.instanceNumber_;
    registered_ = RegisterHair(this);
    other.instanceNumber_ = NextInstanceNumber();
    other.rootDataHash_ = 0;
}

Hair::~Hair()
{
    if (registered_)
    {
        UnregisterHair(this);
    }
    instanceNumber_ = 0;
}

void Hair::Assign(const Hair& other)
{
    if (&other == this)
    {
        return;
    }
    CommonHair::CopyFrom(static_cast<const IHair&>(other), true, true, true, true, true);
    usesGlobalStrandPointCount_ = other.usesGlobalStrandPointCount_;
    SetUsesVertexLookupTable(other.usesVertexLookupTable_);
    SetRootOffsetMap(other.GetRootOffsetMapOwner());
    rootOffsetMap_ = other.rootOffsetMap_;
    rootOffsetInvert_ = other.rootOffsetInvert_;
    rootOffsetScale_ = other.rootOffsetScale_;
    rootOffsetChannel_ = other.rootOffsetChannel_;
    rootOffsetBase_ = other.rootOffsetBase_;
    meshReferences_ = other.meshReferences_;
    guides_ = other.guides_;
    rootDataHash_ = other.rootDataHash_;
    selectedStrandFlags_ = other.selectedStrandFlags_;
    visibleStrandFlags_ = other.visibleStrandFlags_;
    unfrozenStrandFlags_ = other.unfrozenStrandFlags_;
    displayFlags_ = other.displayFlags_;
    guidesWidth_ = other.guidesWidth_;
}

void Hair::InitializeAsGuides()
{
    SetHasSurfaceDependency(true);
    SetHasStrandToObjectTransforms(true);
    SetUsesStrandTopology(true);
    SetUsesVertexLookupTable(true);
    SetRootDataCount(1);
    const StrandChannelName name = StrandChannelName::FromText(u"Selection");
    SetStrandChannelNames(StrandDataType::PerStrand, 0, 1, &name);
}

// IHair ---------------------------------------------------------------------------------------------------------

Zantiv::Hirsuvel::HairBaseSA* Hair::CreateNew() const
{
    return new Hair();
}

void Hair::CopyFrom(const IHair& source, bool copyVertices, bool copyTopology, bool copySelection,
                    bool copyTextureCoordinates, bool copyChannels)
{
    CommonHair::CopyFrom(source, copyVertices, copyTopology, copySelection, copyTextureCoordinates, copyChannels);
    rootDataHash_ = 0;
}

void Hair::SetStrandCount(int count)
{
    CommonHair::SetStrandCount(count);
    rootDataHash_ = 0;
}

void Hair::SetStrandChannelCount(StrandDataType type, int count)
{
    CommonHair::SetStrandChannelCount(type, count);
    rootDataHash_ = 0;
}

bool Hair::SetStrandChannelData(StrandDataType type, int channel, int firstElement, int count, const float* values)
{
    rootDataHash_ = 0;
    return CommonHair::SetStrandChannelData(type, channel, firstElement, count, values);
}

bool Hair::DeleteStrandChannels(StrandDataType type, const int* channelIndices, int count)
{
    rootDataHash_ = 0;
    return CommonHair::DeleteStrandChannels(type, channelIndices, count);
}

bool Hair::DeleteStrands(const unsigned* values, int count)
{
    rootDataHash_ = 0;
    return CommonHair::DeleteStrands(values, count);
}

bool Hair::Load(IChunkInputStream& stream)
{
    rootDataHash_ = 0;
    return CommonHair::Load(stream);
}

// Older interface -------------------------------------------------------------------------------------------------

void Hair::CopyFrom(const IHair__deprecated& other, bool copyVertices, bool copyStrands, bool copySelections,
                    bool copyChannels)
{
    const HairBase& source = dynamic_cast<const HairBase&>(other);
    SetUsesStrandTopology(source.UsesStrandTopology());
    SetUsesPerStrandTransformations(source.UsesPerStrandTransformations());
    SetKeepsSurfaceDependency(source.KeepsSurfaceDependency());
    SetKeepsGuideDependency(source.KeepsGuideDependency());
    SetUsesTopologyOrientation(source.UsesTopologyOrientation());
    SetUsesGlobalPerStrandPointCount(source.UsesGlobalPerStrandPointCount());
    HairBase::SetUsingPerStrandRotationAngles(source.IsUsingPerStrandRotationAngles());
    SetUsesVertexLookupTable(source.UsesVertexLookupTable());
    const auto* sourceHair = dynamic_cast<const Hair*>(&source);
    if (copyStrands)
    {
        CopyDistributionMesh(source);
        meshReferences_ = sourceHair != nullptr ? sourceHair->meshReferences_ : decltype(meshReferences_)();
        guides_ = source.GetGuides();
        HairBaseSA::SetGlobalStrandPointCount(source.HairBaseSA::GetGlobalStrandPointCount());
    }
    SetUsesStrandIds(source.HasStrandIds());
    // The vertex part carries the bounding box with it.
    HairBase::CopyFrom(other, copyVertices, copyStrands, copySelections, copyChannels);
    if (copyVertices && sourceHair != nullptr)
    {
        textureCoordinates_.Assign(sourceHair->textureCoordinates_);
    }
    rootDataHash_ = 0;
}

float Hair::GetPerStrandRotationAngle(int strandIndex) const
{
    float angle = 0.0f;
    return GetPerStrandRotationAngles(strandIndex, 1, &angle) ? angle : 0.0f;
}

void Hair::SetPerStrandRotationAngle(int strandIndex, float angle)
{
    SetPerStrandRotationAngles(strandIndex, 1, &angle);
}

Zantiv::Plugins::Hirsuvel::IHair__deprecated* Hair::GetGuidesDeprecated()
{
    ZANTIV_FAIL("Function is deprecated");
    return guides_.get();
}

void Hair::SetGuidesDeprecated(IHair__deprecated* guides)
{
    ZANTIV_FAIL("Function is deprecated");
    if (guides == nullptr)
    {
        guides_.reset();
        return;
    }
    auto* owned = dynamic_cast<HairBase*>(guides);
    if (ZANTIV_CHECK(owned != nullptr))
    {
        guides_ = std::shared_ptr<HairBase>(owned);
    }
}

unsigned Hair::GetStrandPointCount(int strandIndex) const
{
    int count = 0;
    const bool read =
        strandIndex >= 0 && strandIndex < GetStrandCount() && GetStrandPointCounts(strandIndex, 1, &count);
    return read ? unsigned(count) : 0xFFFFFFFFu;
}

void Hair::SetVertexCount(int count, bool keepExisting)
{
    if (!keepExisting)
    {
        CommonHairSA::SetVertexCount(0);
    }
    CommonHairSA::SetVertexCount(count);
}

unsigned Hair::GetMappingChannelCount() const
{
    const int channels = GetTextureCoordinateChannelCount();
    if (channels > 0)
    {
        return unsigned(channels);
    }
    if (const IPolygonMeshSA* mesh = GetDistributionMeshView())
    {
        return unsigned(std::max(mesh->GetTextureCoordinateChannelCount(), 0));
    }
    return HasTextureCoordinates() ? 1u : 0u;
}

std::shared_ptr<Zantiv::Hirsuvel::IPolygonMeshSA> Hair::ShareDistributionMesh(const IPolygonMeshSA& mesh) const
{
    const auto* view = dynamic_cast<const ::Zantiv::Plugins::PolygonMeshSA*>(&mesh);
    return view != nullptr ? std::make_shared<HairMeshView>(*view) : nullptr;
}

bool Hair::UpdateDistributionMesh()
{
    const IPolygonMeshSA* mesh = GetDistributionMeshView();
    if (mesh == nullptr)
    {
        return false;
    }
    meshReferences_.push_back(mesh->GetAccessHandle());
    return true;
}

bool Hair::ReleaseDistributionMesh()
{
    if (GetDistributionMeshView() == nullptr)
    {
        return false;
    }
    if (!meshReferences_.empty())
    {
        meshReferences_.pop_back();
    }
    if (meshReferences_.empty())
    {
        SetDistributionMesh(nullptr);
    }
    return true;
}

int Hair::GetVertexIndex(int strandIndex, int pointIndex) const
{
    return int(GetFirstVertexIndex(strandIndex)) + pointIndex;
}

const MPoint& Hair::GetStrandPointReference(int strandIndex, int pointIndex) const
{
    return GetVertex__deprecated(GetVertexIndex(strandIndex, pointIndex));
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
