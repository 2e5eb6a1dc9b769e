// Applying a guide delta: created geometry first, then shape changes, root modifications and rotations by strand
// id, deletions, channels and their values, groups, names and the selection sets.
#include "Private/GuideEditing/GuidesDelta.h"

#include "NativeTools/Log.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/Hair/Utilities.h"
#include "Private/Reinterpolate.h"

#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

void WriteIdSet(IHair& guides, const GuidesDelta::IdSet& ids, bool (IHair::*write)(const unsigned*, int))
{
    std::vector<unsigned> values;
    values.reserve(ids.size());
    for (int id : ids)
    {
        values.push_back(unsigned(id));
    }
    (guides.*write)(values.data(), int(values.size()));
}

HairBaseSA* AsBase(IHair& guides)
{
    return dynamic_cast<HairBaseSA*>(&guides);
}

} // namespace

void GuidesDelta::Apply(IHair& guides, const IPolygonMeshSA* distributionMesh)
{
    const int strandCount = guides.GetStrandCount();
    if (!legacyStrandData_.empty() && strandCount > 0)
    {
        const std::size_t channels = legacyStrandData_.size() / std::size_t(strandCount);
        std::size_t next = 0;
        for (int j = 0; j < strandCount; ++j)
        {
            unsigned id = 0;
            IHair::GetStrandIds(guides, j, 1, &id);
            for (std::size_t i = 0; i < channels; ++i)
            {
                strandData_[int(id)][int(i)] = legacyStrandData_[next++];
            }
        }
    }
    guides.SetCoordinateSpace(CoordinateSpace_Strand);
    ApplyCreatedGeometry(guides, distributionMesh);
    ApplyShapeChanges(guides, distributionMesh);
    ApplyRootModifications(guides, distributionMesh);
    ApplyRotationChanges(guides, distributionMesh);
    if (!deletedStrandIds_.empty())
    {
        std::vector<unsigned> ids(deletedStrandIds_.begin(), deletedStrandIds_.end());
        guides.DeleteStrands(ids.data(), int(ids.size()));
    }
    if (!ApplyStrandData(guides))
    {
        ZANTIV_LOG_WARNING("Could not cleanly apply strand channel creation and modification");
    }
    // A group that cannot be stored is reported; the vertex data, names and sets still apply.
    if (!ApplyStrandGroups(guides))
    {
        ZANTIV_LOG_WARNING("Could not apply the strand groups of the guide edit");
    }
    ApplyStrandChannelCreationAndDeletion(guides, int(IHair::StrandDataType::PerVertex));
    if (guides.GetStrandChannelCount(IHair::StrandDataType::PerVertex) > 0)
    {
        for (const VertexDataChange& change : vertexDataChanges_)
        {
            change.Apply(guides);
        }
    }
    ApplyNamesAndSets(guides);
    if (editsVersion_ <= LastIndexedVersion)
    {
        if (HairBaseSA* base = AsBase(guides))
        {
            base->ConvertGroupsChannelToStrandGroups();
        }
    }
}

void GuidesDelta::ApplyCreatedGeometry(IHair& guides, const IPolygonMeshSA* mesh)
{
    const int strandsBefore = guides.GetStrandCount();
    const int verticesBefore = guides.GetVertexCount();
    if (!createdVertices_.empty())
    {
        if (guides.UsesStrandTopology())
        {
            guides.SetVertexCount(verticesBefore + int(createdVertices_.size()));
            guides.SetVertices(verticesBefore, int(createdVertices_.size()), createdVertices_.data(),
                               CoordinateSpace_Strand);
        }
        else if (!createdRoots_.empty())
        {
            const int p = createdRoots_.front().pointCount;
            guides.SetGlobalStrandPointCount(p);
            std::vector<Vector3> points;
            for (const CreatedRoot& root : createdRoots_)
            {
                const Span<const Vector3> own(createdVertices_.data() + root.firstVertex, root.pointCount);
                if (root.pointCount == p)
                {
                    points.insert(points.end(), own.begin(), own.end());
                }
                else
                {
                    std::vector<Vector3> resampled(std::size_t(std::max(p, 0)), Vector3(0.0f, 0.0f, 0.0f));
                    if (root.pointCount >= 2 && p >= 2)
                    {
                        Geometry::Reinterpolate(own, resampled, 0.0f, 1.0f);
                    }
                    points.insert(points.end(), resampled.begin(), resampled.end());
                }
            }
            const int at = guides.GetVertexCount();
            guides.SetVertexCount(at + int(points.size()));
            guides.SetVertices(at, int(points.size()), points.data(), CoordinateSpace_Strand);
        }
    }
    if (createdRoots_.empty())
    {
        return;
    }
    if (strandsBefore == 0)
    {
        guides.SetUsesStrandIds(true);
    }
    const int created = int(createdRoots_.size());
    guides.SetStrandCount(strandsBefore + created);
    if (guides.HasStrandToObjectTransforms())
    {
        const std::vector<StrandTransform> identities(std::size_t(created), StrandTransform::Identity());
        guides.SetStrandToObjectTransforms(strandsBefore, created, identities.data());
    }
    std::vector<MeshSurfacePosition> positions;
    std::vector<StrandTopology> topologies;
    std::unordered_map<std::uint32_t, int> idCounts;
    for (int k = 0; k < created; ++k)
    {
        const CreatedRoot& root = createdRoots_[std::size_t(k)];
        positions.push_back(root.position);
        topologies.push_back(StrandTopology{root.firstVertex + verticesBefore, root.pointCount});
        const unsigned id = GenerateStrandId(root, idCounts);
        if (guides.HasStrandIds())
        {
            guides.SetStrandIds(strandsBefore + k, 1, &id);
        }
    }
    if (guides.UsesStrandTopology())
    {
        guides.SetStrandTopologies(strandsBefore, created, topologies.data());
    }
    guides.SetSurfaceDependencies(strandsBefore, created, positions.data());
    if (mesh != nullptr)
    {
        if (HairBaseSA* base = AsBase(guides))
        {
            base->UpdateStrandTransformationsFromDistributionMesh(mesh, 0, -1, true, true);
        }
    }
    if (editsVersion_ <= LastIndexedVersion)
    {
        ConvertIndicesToIds(guides);
    }
}

void GuidesDelta::ConvertIndicesToIds(const IHair& guides)
{
    if (!guides.HasStrandIds() || strandIdsConverted_)
    {
        return;
    }
    const int count = guides.GetStrandCount();
    auto convert = [&](int value, bool& converted)
    {
        converted = value >= 0 && value < count;
        unsigned id = unsigned(value);
        if (converted)
        {
            IHair::GetStrandIds(guides, value, 1, &id);
        }
        return int(id);
    };
    IdSet deleted;
    for (int value : deletedStrandIds_)
    {
        bool converted = false;
        const int id = convert(value, converted);
        if (converted)
        {
            deleted.insert(id);
        }
    }
    deletedStrandIds_ = std::move(deleted);
    bool ignored = false;
    for (GuideShapeChange& change : shapeChanges_)
    {
        change.strandId = convert(change.strandId, ignored);
    }
    for (RootModification& modification : rootModifications_)
    {
        modification.strandId = convert(modification.strandId, ignored);
    }
    RebuildIndices();
    strandIdsConverted_ = true;
}

void GuidesDelta::ApplyShapeChanges(IHair& guides, const IPolygonMeshSA* /*mesh*/)
{
    const int strandCount = guides.GetStrandCount();
    if (strandCount <= 0)
    {
        return;
    }
    guides.SetCoordinateSpace(CoordinateSpace_Strand);
    // The map under every guide's root in one batch, here: the host evaluates its texture only on this thread.
    std::vector<Vector3> coordinates;
    const bool useMap = applyMultiplier_.HasMap() && ReadStrandTextureCoordinates(guides, 0, coordinates);
    if (useMap)
    {
        applyMultiplier_.SetStrandCoordinates(MakeSpan(coordinates));
    }
    const int kind = applyChannel_.kind;
    const HairBaseSA* base = AsBase(guides);
    StrandPoints strands(guides, CoordinateSpace_Strand, StrandPoints::Writable);
    std::vector<float> weights;
    for (const GuideShapeChange& change : shapeChanges_)
    {
        const int index = FindStrandIndex(guides, change.strandId);
        if (index < 0 || index >= strandCount || deletedStrandIds_.count(change.strandId) != 0)
        {
            continue;
        }
        const StrandSlice<Vector3> points = strands.GetWritable(index);
        const int n = points.size();
        if (n <= 0)
        {
            continue;
        }
        float amount = applyAmount_;
        if (useMap)
        {
            amount *= applyMultiplier_.GetValue(index, coordinates[std::size_t(index)][2], 1.0f);
        }
        const float* pointWeights = nullptr;
        if (base != nullptr && (kind == 0 || kind == 2))
        {
            amount *= base->GetPointData3(kind, applyChannel_.index, index, 0, nullptr)[0];
        }
        else if (base != nullptr && kind == 1)
        {
            weights.resize(std::size_t(n));
            for (int i = 0; i < n; ++i)
            {
                weights[std::size_t(i)] = base->GetPointData3(kind, applyChannel_.index, index, i, nullptr)[0];
            }
            pointWeights = weights.data();
        }
        StrandRotationFrame frame;
        RemoveStrandRotation(guides, index, points.data(), n, frame);
        change.AddOffsetsTo(points.data(), pointWeights, n, amount, applyRamp_);
        float extra = 0.0f;
        if (change.rootPosition.faceIndex != -1)
        {
            if (const RootModification* modification = FindRootModification(change.strandId))
            {
                extra = modification->rotationChange;
            }
        }
        RestoreStrandRotation(guides, index, points.data(), n, frame, extra);
        strands.Store(index);
    }
    applyMultiplier_.Reset();
    guides.InvalidateCaches();
}

void GuidesDelta::ApplyRootModifications(IHair& guides, const IPolygonMeshSA* mesh)
{
    const int strandCount = guides.GetStrandCount();
    for (const RootModification& modification : rootModifications_)
    {
        const int index = FindStrandIndex(guides, modification.strandId);
        if (index < 0 || index >= strandCount || deletedStrandIds_.count(modification.strandId) != 0)
        {
            continue;
        }
        MeshSurfacePosition position{-1, Vector3(0.0f, 0.0f, 0.0f)};
        if (!guides.GetSurfaceDependencies(index, 1, &position))
        {
            position = MeshSurfacePosition{-1, Vector3(0.0f, 0.0f, 0.0f)};
        }
        if (modification.hasFaceIndex)
        {
            position.faceIndex = modification.faceIndex;
        }
        if (modification.hasBarycentricCoordinate)
        {
            position.barycentricCoordinate = modification.barycentricCoordinate;
        }
        if (modification.hasBarycentricCoordinate || modification.hasFaceIndex)
        {
            guides.SetSurfaceDependencies(index, 1, &position);
        }
        if (std::fabs(modification.rotationChange) > 1e-5f)
        {
            float angle = 0.0f;
            if (guides.IsUsingPerStrandRotationAngles())
            {
                if (!guides.GetPerStrandRotationAngles(index, 1, &angle))
                {
                    angle = 0.0f;
                }
                angle += modification.rotationChange;
            }
            else
            {
                guides.SetUsingPerStrandRotationAngles(true);
                angle = modification.rotationChange;
            }
            guides.SetPerStrandRotationAngles(index, 1, &angle);
        }
    }
    if (HairBaseSA* base = AsBase(guides))
    {
        base->InvalidateStrandTransformations();
        base->UpdateStrandTransformationsIfNeeded(mesh, true);
    }
}

void GuidesDelta::ApplyRotationChanges(IHair& guides, const IPolygonMeshSA* mesh)
{
    const int strandCount = guides.GetStrandCount();
    HairBaseSA* base = AsBase(guides);
    if (strandRotationChanges_.empty() || strandCount <= 0 || base == nullptr)
    {
        return;
    }
    base->UpdateStrandTransformationsIfNeeded(mesh, true);
    guides.SetCoordinateSpace(CoordinateSpace_Object);
    guides.SetUsingPerStrandRotationAngles(true);
    for (const auto& [id, change] : strandRotationChanges_)
    {
        const int index = FindStrandIndex(guides, id);
        float angle = 0.0f;
        if (index < 0 || index >= strandCount || !guides.GetPerStrandRotationAngles(index, 1, &angle))
        {
            continue;
        }
        angle += change;
        guides.SetPerStrandRotationAngles(index, 1, &angle);
    }
    base->InvalidateStrandTransformations();
    base->UpdateStrandTransformationsIfNeeded(mesh, false);
}

bool GuidesDelta::ApplyStrandData(IHair& guides)
{
    const auto kind = IHair::StrandDataType::PerStrand;
    if (!ApplyStrandChannelCreationAndDeletion(guides, int(kind)))
    {
        return false;
    }
    if (guides.GetStrandCount() <= 0 || guides.GetStrandChannelCount(kind) <= 0 || strandData_.empty())
    {
        return true;
    }
    bool clean = true;
    for (const auto& [id, values] : strandData_)
    {
        const int index = FindStrandIndex(guides, id);
        if (index < 0)
        {
            continue;
        }
        for (const auto& [channel, value] : values)
        {
            clean = guides.SetStrandChannelData(kind, channel, index, 1, &value) && clean;
        }
    }
    return clean;
}

bool GuidesDelta::ApplyStrandGroups(IHair& guides)
{
    if (strandGroupChanges_.empty() || guides.GetStrandCount() <= 0)
    {
        return true;
    }
    guides.SetHasStrandGroups(true);
    for (const auto& [id, group] : strandGroupChanges_)
    {
        const int index = FindStrandIndex(guides, id);
        if (index >= 0 && !guides.SetStrandGroups(index, 1, &group))
        {
            return false;
        }
    }
    return true;
}

void GuidesDelta::ApplyNamesAndSets(IHair& guides)
{
    const std::pair<const std::vector<ChannelRename>*, IHair::StrandDataType> tables[] = {
        {&strandChannelRenames_, IHair::StrandDataType::PerStrand},
        {&vertexChannelRenames_, IHair::StrandDataType::PerVertex}};
    for (const auto& [renames, kind] : tables)
    {
        for (std::size_t i = 0; i < renames->size(); ++i)
        {
            if ((*renames)[i].isSet)
            {
                guides.SetStrandChannelNames(kind, int(i), 1, &(*renames)[i].name);
            }
        }
    }
    if (selectionChanged_)
    {
        WriteIdSet(guides, selectedStrandIds_, &IHair::SetSelectedStrandIds);
    }
    if (hiddenChanged_)
    {
        WriteIdSet(guides, hiddenStrandIds_, &IHair::SetHiddenStrandIds);
    }
    if (frozenChanged_)
    {
        WriteIdSet(guides, frozenStrandIds_, &IHair::SetFrozenStrandIds);
    }
}

bool GuidesDelta::ApplyStrandChannelCreationAndDeletion(IHair& guides, int kind) const
{
    const auto type = IHair::StrandDataType(kind);
    const bool perVertex = type == IHair::StrandDataType::PerVertex;
    const BitSet& deleted = perVertex ? deletedVertexChannels_ : deletedStrandChannels_;
    const std::vector<CreatedChannel>& created = perVertex ? createdVertexChannels_ : createdStrandChannels_;
    const int count = guides.GetStrandChannelCount(type);
    std::vector<int> channels;
    for (std::size_t i = 0; i < deleted.size(); ++i)
    {
        if (!deleted[i])
        {
            continue;
        }
        if (int(i) < count)
        {
            channels.push_back(int(i));
        }
        else
        {
            ZANTIV_LOG_ERROR("Cannot delete per-{} channel {}, it does not exist ({} channels)",
                             perVertex ? "vertex" : "strand", i, count);
        }
    }
    if (!channels.empty())
    {
        guides.DeleteStrandChannels(type, channels.data(), int(channels.size()));
    }
    if (created.empty())
    {
        return true;
    }
    const int c = guides.GetStrandChannelCount(type);
    guides.SetStrandChannelCount(type, c + int(created.size()));
    for (std::size_t k = 0; k < created.size(); ++k)
    {
        if (!guides.SetStrandChannelNames(type, c + int(k), 1, &created[k].name))
        {
            return false;
        }
    }
    return true;
}

bool GuidesDelta::VertexDataChange::Apply(IHair& guides) const
{
    const int index = FindStrandIndex(guides, strandId);
    const auto kind = IHair::StrandDataType::PerVertex;
    const int channelCount = guides.GetStrandChannelCount(kind);
    int n = 0;
    if (index < 0 || channelCount <= 0 || !guides.GetStrandPointCounts(index, 1, &n) || n < 2)
    {
        return false;
    }
    int first = -1;
    if (!guides.GetStrandFirstVertexIndices(index, 1, &first) || first < 0)
    {
        return false;
    }
    std::vector<float> current(static_cast<std::size_t>(n));
    for (const auto& [channel, values] : channels)
    {
        if (channel < 0 || channel >= channelCount)
        {
            ZANTIV_LOG_WARNING("Cannot apply vertex data to channel {}, only {} channels are present", channel,
                               channelCount);
            continue;
        }
        if (!guides.GetStrandChannelData(kind, channel, first, n, current.data()))
        {
            continue;
        }
        AddResampledValues(current.data(), n, values.data(), int(values.size()));
        guides.SetStrandChannelData(kind, channel, first, n, current.data());
    }
    return true;
}

} // namespace Hirsuvel
} // namespace Zantiv
