#include "Private/GuideEditing/GuidesDelta.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/GuideEditing/GuidesDeltaHash.h"
#include "Private/Hair/IHair.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <limits>

namespace Zantiv
{
namespace Hirsuvel
{

GuidesDelta::GuidesDelta()
{
    RebuildIndices();
}

GuidesDelta::GuidesDelta(const IHair& guides)
    : GuidesDelta()
{
    InitializeFromGuides(guides);
}

GuidesDelta::GuidesDelta(const GuidesDelta& other) = default;
GuidesDelta::GuidesDelta(GuidesDelta&& other) = default;
GuidesDelta& GuidesDelta::operator=(GuidesDelta&& other) = default;
GuidesDelta& GuidesDelta::operator=(const GuidesDelta& other)
{
    Assign(other, Part_All);
    return *this;
}
GuidesDelta::~GuidesDelta() = default;

namespace
{

void ReadIdSet(const IHair& guides, int count, bool (IHair::*read)(int, int, unsigned*) const, GuidesDelta::IdSet& out)
{
    out.clear();
    if (count <= 0)
    {
        return;
    }
    std::vector<unsigned> ids(static_cast<std::size_t>(count));
    if ((guides.*read)(0, count, ids.data()))
    {
        for (unsigned id : ids)
        {
            out.insert(int(id));
        }
    }
}

} // namespace

void GuidesDelta::InitializeFromGuides(const IHair& guides)
{
    ReadIdSet(guides, guides.GetSelectedStrandCount(), &IHair::GetSelectedStrandIds, selectedStrandIds_);
    ReadIdSet(guides, guides.GetHiddenStrandCount(), &IHair::GetHiddenStrandIds, hiddenStrandIds_);
    ReadIdSet(guides, guides.GetFrozenStrandCount(), &IHair::GetFrozenStrandIds, frozenStrandIds_);
    createdVertices_.clear();
    shapeChanges_.clear();
    vertexDataChanges_.clear();
    SetInitialCounts(guides);
}

void GuidesDelta::SetInitialCounts(const IHair& guides)
{
    initialStrandCount_ = guides.GetStrandCount();
    initialVertexCount_ = guides.GetVertexCount();
    SetInitialStrandChannelCount(guides.GetStrandChannelCount(IHair::StrandDataType::PerStrand));
    SetInitialVertexChannelCount(guides.GetStrandChannelCount(IHair::StrandDataType::PerVertex));
    RebuildIndices();
}

void GuidesDelta::SetInitialStrandCount(int count)
{
    initialStrandCount_ = count;
    RebuildIndices();
}

void GuidesDelta::SetInitialStrandChannelCount(int count)
{
    initialStrandChannelCount_ = std::max(count, 0);
    deletedStrandChannels_.resize(std::size_t(initialStrandChannelCount_), false);
    strandChannelRenames_.resize(std::size_t(initialStrandChannelCount_));
}

void GuidesDelta::SetInitialVertexChannelCount(int count)
{
    initialVertexChannelCount_ = std::max(count, 0);
    deletedVertexChannels_.resize(std::size_t(initialVertexChannelCount_), false);
    vertexChannelRenames_.resize(std::size_t(initialVertexChannelCount_));
}

int GuidesDelta::GetOutputGuideCount() const
{
    // Stored counts may be as large as an int holds: the sum is taken in 64 bits and a count beyond an int is the
    // largest one.
    const std::int64_t result =
        std::int64_t(initialStrandCount_) + std::int64_t(createdRoots_.size()) - std::int64_t(deletedStrandIds_.size());
    if (!ZANTIV_CHECK(result >= 0))
    {
        return 0;
    }
    return int(std::min<std::int64_t>(result, std::numeric_limits<int>::max()));
}

bool GuidesDelta::HasTopologyChanges() const
{
    return !deletedStrandIds_.empty() || !createdRoots_.empty() || !createdVertices_.empty();
}

void GuidesDelta::CreateStrandChannel(const wchar_t* name, bool perVertex)
{
    if (name == nullptr || wcslen(name) >= std::size_t(StrandChannelName::MaximumNameLength))
    {
        ReportCheckFailure(ZANTIV_LOCATION, "wcslen( name ) < StrandChannelName::MaximumNameLength", nullptr);
        return;
    }
    CreatedChannel channel{StrandChannelName::FromWide(name)};
    (perVertex ? createdVertexChannels_ : createdStrandChannels_).push_back(channel);
}

void GuidesDelta::DeleteStrandChannels(const BitSet& channels, bool perStrand)
{
    const int initial = perStrand ? initialStrandChannelCount_ : initialVertexChannelCount_;
    std::vector<CreatedChannel>& created = perStrand ? createdStrandChannels_ : createdVertexChannels_;
    BitSet& deleted = perStrand ? deletedStrandChannels_ : deletedVertexChannels_;
    std::vector<ChannelRename>& renames = perStrand ? strandChannelRenames_ : vertexChannelRenames_;
    const int bitCount = int(channels.size());
    for (int j = bitCount - 1; j >= initial; --j)
    {
        if (!channels[std::size_t(j)])
        {
            continue;
        }
        const int index = j - initial;
        if (index < int(created.size()))
        {
            created.erase(created.begin() + index);
        }
        else
        {
            ZANTIV_LOG_WARNING("Deleted channel index {} is too big, only have {} channels", index, created.size());
        }
    }
    deleted.resize(std::size_t(initial), false);
    for (int j = 0; j < std::min(bitCount, initial); ++j)
    {
        if (channels[std::size_t(j)])
        {
            deleted[std::size_t(j)] = true;
        }
    }
    for (int j = bitCount - 1; j >= 0; --j)
    {
        if (!channels[std::size_t(j)])
        {
            continue;
        }
        if (j < int(renames.size()))
        {
            renames.erase(renames.begin() + j);
        }
        if (perStrand)
        {
            for (auto& entry : strandData_)
            {
                entry.second.erase(j);
            }
        }
        else
        {
            for (VertexDataChange& change : vertexDataChanges_)
            {
                change.DeleteChannel(j);
            }
        }
    }
}

void GuidesDelta::RebuildIndices()
{
    rootModificationIndices_.clear();
    shapeChangeIndices_.clear();
    vertexDataChangeIndices_.clear();
    for (std::size_t k = 0; k < rootModifications_.size(); ++k)
    {
        rootModificationIndices_[rootModifications_[k].strandId] = int(k);
    }
    for (std::size_t k = 0; k < shapeChanges_.size(); ++k)
    {
        shapeChangeIndices_[shapeChanges_[k].strandId] = int(k);
    }
    for (std::size_t k = 0; k < vertexDataChanges_.size(); ++k)
    {
        vertexDataChangeIndices_[vertexDataChanges_[k].strandId] = int(k);
    }
}

void GuidesDelta::Assign(const GuidesDelta& other, unsigned parts)
{
    if (&other == this)
    {
        return;
    }
    initialStrandCount_ = other.initialStrandCount_;
    initialVertexCount_ = other.initialVertexCount_;
    initialStrandChannelCount_ = other.initialStrandChannelCount_;
    initialVertexChannelCount_ = other.initialVertexChannelCount_;
    cachedRootPositions_ = other.cachedRootPositions_;
    cachedStrandGroups_ = other.cachedStrandGroups_;
    cachedChangedStrandPoints_ = other.cachedChangedStrandPoints_;
    cacheDirty_ = other.cacheDirty_;
    auto has = [parts](unsigned bit) { return (parts & bit) != 0; };
    if (has(Part_AssignRootModifications))
    {
        rootModifications_ = other.rootModifications_;
    }
    if (has(Part_CreatedRoots))
    {
        createdRoots_ = other.createdRoots_;
    }
    if (has(Part_DeletedStrands))
    {
        deletedStrandIds_ = other.deletedStrandIds_;
    }
    if (has(Part_ShapeChanges))
    {
        shapeChanges_ = other.shapeChanges_;
    }
    if (has(Part_VertexDataChanges))
    {
        vertexDataChanges_ = other.vertexDataChanges_;
    }
    if (has(Part_StrandData))
    {
        strandData_ = other.strandData_;
    }
    if (has(Part_CreatedVertices))
    {
        createdVertices_ = other.createdVertices_;
    }
    if (has(Part_CreatedVertexChannels))
    {
        createdVertexChannels_ = other.createdVertexChannels_;
    }
    if (has(Part_CreatedStrandChannels))
    {
        createdStrandChannels_ = other.createdStrandChannels_;
    }
    if (has(Part_DeletedVertexChannels))
    {
        deletedVertexChannels_ = other.deletedVertexChannels_;
    }
    if (has(Part_DeletedStrandChannels))
    {
        deletedStrandChannels_ = other.deletedStrandChannels_;
    }
    if (has(Part_StrandChannelRenames))
    {
        strandChannelRenames_ = other.strandChannelRenames_;
    }
    if (has(Part_RotationChanges))
    {
        strandRotationChanges_ = other.strandRotationChanges_;
    }
    if (has(Part_StrandGroupChanges))
    {
        strandGroupChanges_ = other.strandGroupChanges_;
    }
    if (has(Part_VertexChannelRenames))
    {
        vertexChannelRenames_ = other.vertexChannelRenames_;
    }
    selectionChanged_ = other.selectionChanged_;
    selectedStrandIds_ = other.selectedStrandIds_;
    hiddenChanged_ = other.hiddenChanged_;
    hiddenStrandIds_ = other.hiddenStrandIds_;
    frozenChanged_ = other.frozenChanged_;
    frozenStrandIds_ = other.frozenStrandIds_;
    if (has(Part_AssignRootModifications) || has(Part_VertexDataChanges) || has(Part_ShapeChanges) ||
        has(Part_DeletedStrands))
    {
        RebuildIndices();
    }
}

std::uint32_t GuidesDelta::GenerateStrandId(const CreatedRoot& root, std::unordered_map<std::uint32_t, int>& idCounts)
{
    std::uint64_t seed = 0;
    CombineIdHash(seed, root.position.faceIndex);
    CombineIdHash(seed, int(std::round(double(root.position.barycentricCoordinate[0]) * 100000.0)));
    CombineIdHash(seed, int(std::round(double(root.position.barycentricCoordinate[1]) * 100000.0)));
    const std::uint32_t key = std::uint32_t(seed);
    const auto found = idCounts.find(key);
    if (found == idCounts.end())
    {
        idCounts[key] = 1;
        return key;
    }
    const std::uint32_t id = std::uint32_t(seed + std::uint64_t(found->second));
    ++found->second;
    return id;
}

void GuidesDelta::UpgradeCreatedRootIds()
{
    if (version_ > 6)
    {
        return;
    }
    std::unordered_map<std::uint32_t, int> idCounts;
    std::unordered_map<int, int> renamed;
    for (const CreatedRoot& root : createdRoots_)
    {
        std::uint64_t seed = 0;
        std::uint32_t bits[2];
        std::memcpy(&bits[0], &root.position.barycentricCoordinate[0], sizeof(float));
        std::memcpy(&bits[1], &root.position.barycentricCoordinate[1], sizeof(float));
        CombineIdHash(seed, root.position.faceIndex);
        CombineIdHash(seed, int(bits[0]));
        CombineIdHash(seed, int(bits[1]));
        renamed[int(std::uint32_t(seed))] = int(GenerateStrandId(root, idCounts));
    }
    auto rename = [&renamed](int id)
    {
        const auto found = renamed.find(id);
        return found != renamed.end() ? found->second : id;
    };
    for (GuideShapeChange& change : shapeChanges_)
    {
        change.strandId = rename(change.strandId);
    }
    std::unordered_map<int, int> groups;
    for (const auto& entry : strandGroupChanges_)
    {
        groups[rename(entry.first)] = entry.second;
    }
    strandGroupChanges_ = std::move(groups);
    IdSet deleted;
    for (int id : deletedStrandIds_)
    {
        deleted.insert(rename(id));
    }
    deletedStrandIds_ = std::move(deleted);
}

const GuidesDelta::GuideShapeChange* GuidesDelta::FindShapeChange(int strandId) const
{
    const auto found = shapeChangeIndices_.find(strandId);
    return found != shapeChangeIndices_.end() ? &shapeChanges_[std::size_t(found->second)] : nullptr;
}

const GuidesDelta::RootModification* GuidesDelta::FindRootModification(int strandId) const
{
    const auto found = rootModificationIndices_.find(strandId);
    return found != rootModificationIndices_.end() ? &rootModifications_[std::size_t(found->second)] : nullptr;
}

namespace
{

bool SameName(const StrandChannelName& a, const StrandChannelName& b)
{
    return std::memcmp(a.characters, b.characters, sizeof(a.characters)) == 0;
}

bool SameRoots(const MeshSurfacePosition& a, const MeshSurfacePosition& b)
{
    return a.faceIndex == b.faceIndex && a.barycentricCoordinate == b.barycentricCoordinate;
}

} // namespace

namespace
{
// Clear bits are no records: two sets may differ in how many of them they hold.
bool SameBits(const GuidesDelta::BitSet& a, const GuidesDelta::BitSet& b)
{
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    {
        if ((i < a.size() && a[i]) != (i < b.size() && b[i]))
        {
            return false;
        }
    }
    return true;
}
} // namespace

bool GuidesDelta::HasSameRecords(const GuidesDelta& other) const
{
    // Entries that are not set are no records: the tables may differ in how many of them they hold.
    auto sameRenames = [](const std::vector<ChannelRename>& a, const std::vector<ChannelRename>& b)
    {
        const ChannelRename unset;
        for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i)
        {
            const ChannelRename& x = i < a.size() ? a[i] : unset;
            const ChannelRename& y = i < b.size() ? b[i] : unset;
            if (x.isSet != y.isSet || (x.isSet && !SameName(x.name, y.name)))
            {
                return false;
            }
        }
        return true;
    };
    // A set is recorded only when it was changed; otherwise it holds what the guides had, which nothing applies.
    auto sameSet = [](bool changed, const IdSet& ids, bool otherChanged, const IdSet& otherIds)
    { return changed == otherChanged && (!changed || ids == otherIds); };
    auto sameChannels = [](const std::vector<CreatedChannel>& a, const std::vector<CreatedChannel>& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const CreatedChannel& x, const CreatedChannel& y) { return SameName(x.name, y.name); });
    };
    const bool sameShapes = std::equal(
        shapeChanges_.begin(), shapeChanges_.end(), other.shapeChanges_.begin(), other.shapeChanges_.end(),
        [](const GuideShapeChange& a, const GuideShapeChange& b)
        { return a.strandId == b.strandId && a.offsets == b.offsets && SameRoots(a.rootPosition, b.rootPosition); });
    const bool sameRootModifications =
        std::equal(rootModifications_.begin(), rootModifications_.end(), other.rootModifications_.begin(),
                   other.rootModifications_.end(),
                   [](const RootModification& a, const RootModification& b)
                   {
                       return a.strandId == b.strandId && a.hasBarycentricCoordinate == b.hasBarycentricCoordinate &&
                              a.barycentricCoordinate == b.barycentricCoordinate && a.hasFaceIndex == b.hasFaceIndex &&
                              a.faceIndex == b.faceIndex && a.rotationChange == b.rotationChange;
                   });
    const bool sameCreatedRoots = std::equal(
        createdRoots_.begin(), createdRoots_.end(), other.createdRoots_.begin(), other.createdRoots_.end(),
        [](const CreatedRoot& a, const CreatedRoot& b) {
            return SameRoots(a.position, b.position) && a.firstVertex == b.firstVertex && a.pointCount == b.pointCount;
        });
    const bool sameVertexData = std::equal(vertexDataChanges_.begin(), vertexDataChanges_.end(),
                                           other.vertexDataChanges_.begin(), other.vertexDataChanges_.end(),
                                           [](const VertexDataChange& a, const VertexDataChange& b)
                                           { return a.strandId == b.strandId && a.channels == b.channels; });
    return sameShapes && sameRootModifications && sameCreatedRoots && sameVertexData &&
           createdVertices_ == other.createdVertices_ && deletedStrandIds_ == other.deletedStrandIds_ &&
           sameSet(selectionChanged_, selectedStrandIds_, other.selectionChanged_, other.selectedStrandIds_) &&
           sameSet(hiddenChanged_, hiddenStrandIds_, other.hiddenChanged_, other.hiddenStrandIds_) &&
           sameSet(frozenChanged_, frozenStrandIds_, other.frozenChanged_, other.frozenStrandIds_) &&
           sameChannels(createdStrandChannels_, other.createdStrandChannels_) &&
           sameChannels(createdVertexChannels_, other.createdVertexChannels_) &&
           SameBits(deletedStrandChannels_, other.deletedStrandChannels_) &&
           SameBits(deletedVertexChannels_, other.deletedVertexChannels_) &&
           sameRenames(strandChannelRenames_, other.strandChannelRenames_) &&
           sameRenames(vertexChannelRenames_, other.vertexChannelRenames_) &&
           strandRotationChanges_ == other.strandRotationChanges_ && strandData_ == other.strandData_ &&
           strandGroupChanges_ == other.strandGroupChanges_ && legacyStrandData_ == other.legacyStrandData_ &&
           initialStrandChannelCount_ == other.initialStrandChannelCount_ &&
           initialVertexChannelCount_ == other.initialVertexChannelCount_;
}

// Shape offsets and vertex values ------------------------------------------------------------------------------------

void GuidesDelta::GuideShapeChange::AddOffsetsTo(Vector3* points, const float* weights, int n, float amount,
                                                 const IFunction<float, float>* ramp) const
{
    const int m = int(offsets.size());
    if (n < 2 || m < 2)
    {
        return;
    }
    for (int i = 1; i < n; ++i)
    {
        Vector3 offset;
        if (n == m)
        {
            offset = offsets[std::size_t(i)];
        }
        else
        {
            const float d = float(m - 1) * (float(i) / float(n));
            const int k = int(std::floor(d));
            const float f = d - float(k);
            const Vector3 lower = k > 0 ? offsets[std::size_t(k)] : Vector3(0.0f, 0.0f, 0.0f);
            offset = offsets[std::size_t(k) + 1u] * f + lower * (1.0f - f);
        }
        float w = weights != nullptr ? weights[i] : 1.0f;
        if (ramp != nullptr)
        {
            w *= ramp->Evaluate(float(i) / float(n - 1));
        }
        w *= amount;
        points[i] = points[i] + offset * w;
    }
}

void AddResampledValues(float* values, int n, const float* source, int m)
{
    if (m <= 0)
    {
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        float v = 0.0f;
        if (n == m)
        {
            v = source[i];
        }
        else
        {
            const float d = float(m - 1) * (float(i) / float(n));
            const int k = std::min(int(std::floor(d)), m - 1);
            const float f = d - float(k);
            const float lower = k > 0 ? source[k] : 0.0f;
            v = (k + 1 < m ? source[k + 1] : source[k]) * f + lower * (1.0f - f);
        }
        values[i] += v;
    }
}

void GuidesDelta::VertexDataChange::SetChannelValues(int channel, const float* values, int count)
{
    channels[channel].assign(values, values + std::max(count, 0));
}

bool GuidesDelta::VertexDataChange::DeleteChannel(int channel)
{
    const bool present = channels.erase(channel) != 0;
    std::unordered_map<int, std::vector<float>> moved;
    for (auto& entry : channels)
    {
        moved[entry.first > channel ? entry.first - 1 : entry.first] = std::move(entry.second);
    }
    channels = std::move(moved);
    return present;
}

void GuidesDelta::VertexDataChange::Merge(const VertexDataChange& later)
{
    for (const auto& entry : later.channels)
    {
        auto found = channels.find(entry.first);
        if (found == channels.end())
        {
            channels[entry.first] = entry.second;
            continue;
        }
        std::vector<float>& own = found->second;
        const int e = int(own.size());
        const int m = int(entry.second.size());
        if (e < m)
        {
            std::vector<float> result = entry.second;
            AddResampledValues(result.data(), m, own.data(), e);
            own = std::move(result);
        }
        else
        {
            AddResampledValues(own.data(), e, entry.second.data(), m);
        }
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
