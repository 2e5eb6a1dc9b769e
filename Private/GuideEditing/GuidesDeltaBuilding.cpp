// Building a guide delta from the guides before and after an edit: strands are paired by id, and for every change
// kind asked for the difference of each pair (or the created and deleted strands) is recorded.
#include "Private/GuideEditing/GuidesDelta.h"

#include "NativeTools/Log.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/StrandIdSets.h"
#include "Private/Reinterpolate.h"

#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

using Pairs = std::vector<std::pair<int, int>>;

std::vector<Vector3> ReadPoints(const IHair& guides, int strand)
{
    int count = 0;
    std::vector<Vector3> points;
    if (guides.GetStrandPointCounts(strand, 1, &count) && count > 0)
    {
        points.resize(std::size_t(count));
        if (!guides.GetStrandPoints(strand, 0, count, points.data(), CoordinateSpace_Strand))
        {
            points.clear();
        }
    }
    return points;
}

float ReadAngle(const IHair& guides, int strand)
{
    float angle = 0.0f;
    return guides.GetPerStrandRotationAngles(strand, 1, &angle) ? angle : 0.0f;
}

MeshSurfacePosition ReadSurface(const IHair& guides, int strand)
{
    MeshSurfacePosition position{-1, Vector3(0.0f, 0.0f, 0.0f)};
    if (!guides.HasSurfaceDependency() || !guides.GetSurfaceDependencies(strand, 1, &position))
    {
        position = MeshSurfacePosition{-1, Vector3(0.0f, 0.0f, 0.0f)};
    }
    return position;
}

bool ReadGroup(const IHair& guides, int strand, int& group)
{
    group = 0;
    return guides.HasStrandGroups() && guides.GetStrandGroups(strand, 1, &group);
}

GuidesDelta::IdSet ToIdSet(const std::unordered_set<unsigned>& ids)
{
    GuidesDelta::IdSet result;
    for (unsigned id : ids)
    {
        result.insert(int(id));
    }
    return result;
}

} // namespace

GuidesDelta::GuidesDelta(IHair& unedited, IHair& edited, const GuidesChangeTypes& changeTypes)
    : GuidesDelta()
{
    InitializeFromGuides(unedited);
    if (unedited.GetVertexCount() <= 0 && edited.GetVertexCount() <= 0)
    {
        return;
    }
    std::vector<unsigned> uneditedIds;
    std::vector<unsigned> editedIds;
    if (!GetStrandIdList(unedited, uneditedIds) || !GetStrandIdList(edited, editedIds))
    {
        ZANTIV_LOG_ERROR("Cannot get strand indices");
    }
    std::vector<int> uneditedToEdited;
    std::vector<int> editedToUnedited;
    MatchStrandIds(uneditedIds, editedIds, uneditedToEdited, editedToUnedited);
    Pairs pairs;
    std::vector<int> deleted;
    std::vector<int> created;
    for (std::size_t u = 0; u < uneditedToEdited.size(); ++u)
    {
        if (uneditedToEdited[u] >= 0)
        {
            pairs.emplace_back(int(u), uneditedToEdited[u]);
        }
        else
        {
            deleted.push_back(int(u));
        }
    }
    for (std::size_t e = 0; e < editedToUnedited.size(); ++e)
    {
        if (editedToUnedited[e] < 0)
        {
            created.push_back(int(e));
        }
    }
    if (changeTypes.shape)
    {
        RecordShapes(unedited, edited, pairs, uneditedIds);
    }
    if (changeTypes.rotation)
    {
        RecordRotations(unedited, edited, pairs, created, uneditedIds, editedIds);
    }
    std::unordered_map<int, int> createdIds;
    if (changeTypes.roots)
    {
        RecordRoots(unedited, edited, pairs, deleted, created, uneditedIds, editedIds, createdIds);
    }
    if (changeTypes.selection)
    {
        RecordSelection(unedited, edited, createdIds);
    }
    if (changeTypes.data)
    {
        RecordData(unedited, edited, pairs, created, uneditedIds, editedIds, createdIds);
    }
}

void GuidesDelta::RecordShapes(IHair& unedited, IHair& edited, const Pairs& pairs,
                               const std::vector<unsigned>& uneditedIds)
{
    unedited.SetCoordinateSpace(CoordinateSpace_Strand);
    edited.SetCoordinateSpace(CoordinateSpace_Strand);
    std::vector<Vector3> offsets;
    for (const auto& [u, e] : pairs)
    {
        std::vector<Vector3> before = ReadPoints(unedited, u);
        std::vector<Vector3> after = ReadPoints(edited, e);
        const int n = int(before.size());
        if (n == 0 || after.empty())
        {
            continue;
        }
        StrandRotationFrame beforeFrame;
        StrandRotationFrame afterFrame;
        RemoveStrandRotation(unedited, u, before.data(), n, beforeFrame);
        RemoveStrandRotation(edited, e, after.data(), int(after.size()), afterFrame);
        // The difference is taken over the unedited strand's own points; an edited strand of another point count
        // is resampled onto them.
        if (after.size() != before.size())
        {
            if (before.size() < 2u || after.size() < 2u)
            {
                continue;
            }
            std::vector<Vector3> resampled(before.size());
            Geometry::Reinterpolate(MakeSpan(after), resampled, 0.0f, 1.0f);
            after = std::move(resampled);
        }
        offsets.resize(before.size());
        bool changed = false;
        for (std::size_t i = 0; i < before.size(); ++i)
        {
            offsets[i] = after[i] - before[i];
            changed = changed || offsets[i].lengthSquared() > 1e-5f;
        }
        if (changed)
        {
            AddShapeChange(int(uneditedIds[std::size_t(u)]), offsets.data(), n, nullptr);
        }
    }
}

void GuidesDelta::RecordRotations(IHair& unedited, IHair& edited, const Pairs& pairs, const std::vector<int>& created,
                                  const std::vector<unsigned>& uneditedIds, const std::vector<unsigned>& editedIds)
{
    if (!edited.IsUsingPerStrandRotationAngles())
    {
        return;
    }
    for (const auto& [u, e] : pairs)
    {
        float d = ReadAngle(edited, e);
        if (unedited.IsUsingPerStrandRotationAngles() || std::fabs(d) <= 1e-5f)
        {
            d -= ReadAngle(unedited, u);
            if (std::fabs(d) <= 1e-5f)
            {
                continue;
            }
        }
        strandRotationChanges_[int(uneditedIds[std::size_t(u)])] = d;
    }
    for (int e : created)
    {
        strandRotationChanges_[int(editedIds[std::size_t(e)])] = ReadAngle(edited, e);
    }
}

void GuidesDelta::RecordRoots(IHair& unedited, IHair& edited, const Pairs& pairs, const std::vector<int>& deleted,
                              const std::vector<int>& created, const std::vector<unsigned>& uneditedIds,
                              const std::vector<unsigned>& editedIds, std::unordered_map<int, int>& createdIds)
{
    if (!deleted.empty())
    {
        std::vector<int> ids;
        for (int u : deleted)
        {
            ids.push_back(int(uneditedIds[std::size_t(u)]));
        }
        DeleteStrands(edited, MakeSpan(ids));
    }
    for (int e : created)
    {
        const MeshSurfacePosition position = ReadSurface(edited, e);
        const std::vector<Vector3> points = ReadPoints(edited, e);
        const int first = int(createdVertices_.size());
        createdVertices_.insert(createdVertices_.end(), points.begin(), points.end());
        const int id = AddCreatedRoot(position, first, int(points.size()));
        createdIds[int(editedIds[std::size_t(e)])] = id;
        int group = 0;
        if (ReadGroup(edited, e, group) && group != 0)
        {
            strandGroupChanges_[id] = group;
        }
    }
    if (!edited.HasSurfaceDependency())
    {
        return;
    }
    for (const auto& [u, e] : pairs)
    {
        const MeshSurfacePosition before = ReadSurface(unedited, u);
        const MeshSurfacePosition after = ReadSurface(edited, e);
        if (before.faceIndex == after.faceIndex &&
            (after.barycentricCoordinate - before.barycentricCoordinate).lengthSquared() <= 1e-5f)
        {
            continue;
        }
        const int id = int(uneditedIds[std::size_t(u)]);
        float rotation = 0.0f;
        const auto pending = strandRotationChanges_.find(id);
        if (pending != strandRotationChanges_.end())
        {
            rotation = pending->second;
            strandRotationChanges_.erase(pending);
        }
        AddRootModification(id, &after.faceIndex, &after.barycentricCoordinate, rotation);
    }
}

void GuidesDelta::RecordSelection(const IHair& unedited, const IHair& edited,
                                  const std::unordered_map<int, int>& createdIds)
{
    std::unordered_set<unsigned> before[3];
    std::unordered_set<unsigned> after[3];
    CollectSelectedStrandIds(unedited, before[0]);
    GetHiddenStrandIdSet(unedited, before[1]);
    GetFrozenStrandIdSet(unedited, before[2]);
    CollectSelectedStrandIds(edited, after[0]);
    GetHiddenStrandIdSet(edited, after[1]);
    GetFrozenStrandIdSet(edited, after[2]);
    IdSet* sets[3] = {&selectedStrandIds_, &hiddenStrandIds_, &frozenStrandIds_};
    bool* flags[3] = {&selectionChanged_, &hiddenChanged_, &frozenChanged_};
    for (int k = 0; k < 3; ++k)
    {
        IdSet ids;
        for (unsigned id : after[k])
        {
            const auto found = createdIds.find(int(id));
            ids.insert(found != createdIds.end() ? found->second : int(id));
        }
        *sets[k] = std::move(ids);
        *flags[k] = ToIdSet(before[k]) != ToIdSet(after[k]);
    }
}

void GuidesDelta::RecordData(IHair& unedited, IHair& edited, const Pairs& pairs, const std::vector<int>& created,
                             const std::vector<unsigned>& uneditedIds, const std::vector<unsigned>& editedIds,
                             const std::unordered_map<int, int>& createdIds)
{
    RecordChannelChanges(unedited, edited);
    RecordStrandValues(unedited, edited, pairs, created, uneditedIds, editedIds, createdIds);
    RecordVertexValues(unedited, edited, pairs, uneditedIds);
    if (unedited.HasStrandGroups() || edited.HasStrandGroups())
    {
        RecordGroupChanges(unedited, edited, pairs, uneditedIds);
    }
}

// Channels are matched by name, per strand and per vertex: the unmatched old ones are deleted, the unmatched new
// ones created.
void GuidesDelta::RecordChannelChanges(const IHair& unedited, const IHair& edited)
{
    for (int kind : {0, 1})
    {
        const std::vector<std::u16string> before = CollectStrandChannelNames(unedited, kind);
        const std::vector<std::u16string> after = CollectStrandChannelNames(edited, kind);
        std::vector<int> beforeToAfter;
        std::vector<int> afterToBefore;
        MatchChannelNames(before, after, beforeToAfter, afterToBefore);
        BitSet removed(before.size(), false);
        for (std::size_t c = 0; c < before.size(); ++c)
        {
            removed[c] = beforeToAfter[c] < 0;
        }
        DeleteStrandChannels(removed, kind == 0);
        for (std::size_t c = 0; c < after.size(); ++c)
        {
            if (afterToBefore[c] < 0)
            {
                std::wstring name(after[c].begin(), after[c].end());
                CreateStrandChannel(name.c_str(), kind == 1);
            }
        }
    }
}

// Per-strand values: created strands record every value, paired strands the values that changed.
void GuidesDelta::RecordStrandValues(const IHair& unedited, const IHair& edited, const Pairs& pairs,
                                     const std::vector<int>& created, const std::vector<unsigned>& uneditedIds,
                                     const std::vector<unsigned>& editedIds,
                                     const std::unordered_map<int, int>& createdIds)
{
    const auto perStrand = IHair::StrandDataType::PerStrand;
    const int editedChannels = edited.GetStrandChannelCount(perStrand);
    const int sharedChannels = std::min(unedited.GetStrandChannelCount(perStrand), editedChannels);
    for (int e : created)
    {
        const auto found = createdIds.find(int(editedIds[std::size_t(e)]));
        const int id = found != createdIds.end() ? found->second : int(editedIds[std::size_t(e)]);
        for (int c = 0; c < editedChannels; ++c)
        {
            float value = 0.0f;
            if (edited.GetStrandChannelData(perStrand, c, e, 1, &value))
            {
                SetStrandValue(id, c, value);
            }
        }
    }
    for (const auto& [u, e] : pairs)
    {
        for (int c = 0; c < sharedChannels; ++c)
        {
            float before = 0.0f;
            float after = 0.0f;
            if (unedited.GetStrandChannelData(perStrand, c, u, 1, &before) &&
                edited.GetStrandChannelData(perStrand, c, e, 1, &after) && !(after == before))
            {
                SetStrandValue(int(uneditedIds[std::size_t(u)]), c, after);
            }
        }
    }
}

// Per-vertex values of paired strands of the same point count, as differences, where one moved by more than
// 1e-5.
void GuidesDelta::RecordVertexValues(const IHair& unedited, const IHair& edited, const Pairs& pairs,
                                     const std::vector<unsigned>& uneditedIds)
{
    const auto perVertex = IHair::StrandDataType::PerVertex;
    const int vertexChannels =
        std::min(unedited.GetStrandChannelCount(perVertex), edited.GetStrandChannelCount(perVertex));
    std::vector<float> before;
    std::vector<float> after;
    for (const auto& [u, e] : pairs)
    {
        int n = 0;
        int m = 0;
        int firstBefore = -1;
        int firstAfter = -1;
        if (vertexChannels <= 0 || !unedited.GetStrandPointCounts(u, 1, &n) || !edited.GetStrandPointCounts(e, 1, &m) ||
            n != m || n <= 0 || !unedited.GetStrandFirstVertexIndices(u, 1, &firstBefore) ||
            !edited.GetStrandFirstVertexIndices(e, 1, &firstAfter))
        {
            continue;
        }
        before.resize(std::size_t(n));
        after.resize(std::size_t(n));
        for (int c = 0; c < vertexChannels; ++c)
        {
            if (!unedited.GetStrandChannelData(perVertex, c, firstBefore, n, before.data()) ||
                !edited.GetStrandChannelData(perVertex, c, firstAfter, n, after.data()))
            {
                continue;
            }
            bool changed = false;
            for (int k = 0; k < n; ++k)
            {
                after[std::size_t(k)] -= before[std::size_t(k)];
                changed = changed || std::fabs(after[std::size_t(k)]) > 1e-5f;
            }
            if (changed)
            {
                SetVertexData(int(uneditedIds[std::size_t(u)]), c, after.data(), n);
            }
        }
    }
}

void GuidesDelta::RecordGroupChanges(const IHair& unedited, const IHair& edited, const Pairs& pairs,
                                     const std::vector<unsigned>& uneditedIds)
{
    for (const auto& [u, e] : pairs)
    {
        int before = 0;
        int after = 0;
        if (unedited.GetStrandGroups(u, 1, &before) && edited.GetStrandGroups(e, 1, &after) && before != after)
        {
            strandGroupChanges_[int(uneditedIds[std::size_t(u)])] = after;
        }
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
