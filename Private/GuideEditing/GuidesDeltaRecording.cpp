// Recording into a guide delta: shape changes, root modifications, created guides and their ids, channel values,
// deleted strands, the strand-rotation frames that take a strand's rotation out of its points and put it back,
// and the re-expression of shape changes against other guides.
#include "Private/GuideEditing/GuidesDelta.h"

#include "NativeTools/Log.h"
#include "Private/Frames/AxisAngleRotation.h"
#include "Private/GuideEditing/GuidesDeltaHash.h"
#include "Private/Hair/IHair.h"
#include "Private/Mesh/PointSearchTree.h"
#include "Private/Reinterpolate.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Zantiv
{
namespace Hirsuvel
{

void GuidesDelta::AddShapeChange(int strandId, const Vector3* offsets, int count,
                                 const MeshSurfacePosition* rootPosition)
{
    GuideShapeChange change;
    change.strandId = strandId;
    if (count > 0)
    {
        change.offsets.assign(offsets, offsets + count);
    }
    if (rootPosition != nullptr)
    {
        change.rootPosition = *rootPosition;
    }
    else if (const RootModification* modification = FindRootModification(strandId))
    {
        change.rootPosition = MeshSurfacePosition{modification->faceIndex, modification->barycentricCoordinate};
    }
    const auto found = shapeChangeIndices_.find(strandId);
    if (found != shapeChangeIndices_.end())
    {
        shapeChanges_[std::size_t(found->second)] = std::move(change);
    }
    else
    {
        shapeChangeIndices_[strandId] = int(shapeChanges_.size());
        shapeChanges_.push_back(std::move(change));
    }
    cacheDirty_ = true;
}

void GuidesDelta::AddRootModification(int strandId, const int* faceIndex, const Vector3* barycentricCoordinate,
                                      float rotationChange)
{
    RootModification m;
    m.strandId = strandId;
    m.hasBarycentricCoordinate = barycentricCoordinate != nullptr;
    m.barycentricCoordinate = barycentricCoordinate != nullptr ? *barycentricCoordinate : Vector3(0.0f, 0.0f, 0.0f);
    m.hasFaceIndex = faceIndex != nullptr;
    m.faceIndex = faceIndex != nullptr ? *faceIndex : -1;
    m.rotationChange = rotationChange;
    const auto found = rootModificationIndices_.find(strandId);
    if (found != rootModificationIndices_.end())
    {
        RootModification& old = rootModifications_[std::size_t(found->second)];
        m.rotationChange += old.rotationChange;
        old = m;
        return;
    }
    rootModificationIndices_[strandId] = int(rootModifications_.size());
    rootModifications_.push_back(m);
}

int GuidesDelta::AddCreatedRoot(const MeshSurfacePosition& position, int firstVertex, int pointCount)
{
    std::unordered_map<std::uint32_t, int> idCounts;
    for (const CreatedRoot& root : createdRoots_)
    {
        GenerateStrandId(root, idCounts);
    }
    const CreatedRoot root{position, firstVertex, pointCount};
    createdRoots_.push_back(root);
    RebuildIndices();
    return int(GenerateStrandId(root, idCounts));
}

void GuidesDelta::SetVertexData(int strandId, int channel, const float* values, int count)
{
    const auto found = vertexDataChangeIndices_.find(strandId);
    if (found != vertexDataChangeIndices_.end())
    {
        vertexDataChanges_[std::size_t(found->second)].SetChannelValues(channel, values, count);
        return;
    }
    VertexDataChange change;
    change.strandId = strandId;
    change.SetChannelValues(channel, values, count);
    vertexDataChangeIndices_[strandId] = int(vertexDataChanges_.size());
    vertexDataChanges_.push_back(std::move(change));
}

void GuidesDelta::SetStrandValue(int strandId, int channel, float value)
{
    strandData_[strandId][channel] = value;
}

void GuidesDelta::DeleteStrands(const IHair& guides, Span<const int> strandIds)
{
    initialStrandCount_ = guides.GetStrandCount();
    RebuildIndices();
    for (int id : strandIds)
    {
        deletedStrandIds_.insert(id);
        selectedStrandIds_.erase(id);
        hiddenStrandIds_.erase(id);
        frozenStrandIds_.erase(id);
    }
    RebuildIndices();
}

void GuidesDelta::SetStrandSelectionValues(const int* strandIds, int count)
{
    const int deleted = int(std::count(deletedStrandChannels_.begin(), deletedStrandChannels_.end(), true));
    if (initialStrandChannelCount_ + int(createdStrandChannels_.size()) == deleted)
    {
        return;
    }
    for (auto& entry : strandData_)
    {
        entry.second.erase(0);
    }
    for (int i = 0; i < count; ++i)
    {
        strandData_[strandIds[i]][0] = 1.0f;
    }
}

void GuidesDelta::SetVertexFalloffValues(float center, float width, const std::vector<StrandTopology>& topologies,
                                         const std::vector<int>& strandIds)
{
    const float pi = 3.14159265358979f;
    std::vector<float> values;
    for (std::size_t i = 0; i < topologies.size(); ++i)
    {
        const int n = topologies[i].pointCount;
        if (n <= 0)
        {
            continue;
        }
        values.assign(std::size_t(n), 0.0f);
        for (int j = 1; j < n; ++j)
        {
            const float e = std::fabs(float(j) / float(n) - center);
            values[std::size_t(j)] = e == 0.0f ? 1.0f : (width > e ? 0.5f + 0.5f * std::cos(pi * e / width) : 0.0f);
        }
        const int id = i < strandIds.size() ? strandIds[i] : int(i);
        SetVertexData(id, 0, values.data(), n);
    }
}

// Matching ------------------------------------------------------------------------------------------------------------

namespace
{

template <typename Key, typename Map>
void Match(const std::vector<Key>& a, const std::vector<Key>& b, std::vector<int>& aToB, std::vector<int>& bToA)
{
    aToB.assign(a.size(), -1);
    bToA.assign(b.size(), -1);
    // The positions of every value in a; each value's cursor walks them in order, so repeated values pair up in
    // order of occurrence.
    Map positions;
    for (std::size_t p = 0; p < a.size(); ++p)
    {
        positions[a[p]].first.push_back(int(p));
    }
    for (std::size_t j = 0; j < b.size(); ++j)
    {
        const auto found = positions.find(b[j]);
        if (found == positions.end())
        {
            continue;
        }
        auto& [list, cursor] = found->second;
        if (cursor < list.size())
        {
            const int p = list[cursor++];
            aToB[std::size_t(p)] = int(j);
            bToA[j] = p;
        }
    }
}

} // namespace

void MatchStrandIds(const std::vector<unsigned>& a, const std::vector<unsigned>& b, std::vector<int>& aToB,
                    std::vector<int>& bToA)
{
    Match<unsigned, std::unordered_map<unsigned, std::pair<std::vector<int>, std::size_t>>>(a, b, aToB, bToA);
}

void MatchChannelNames(const std::vector<std::u16string>& a, const std::vector<std::u16string>& b,
                       std::vector<int>& aToB, std::vector<int>& bToA)
{
    Match<std::u16string, std::map<std::u16string, std::pair<std::vector<int>, std::size_t>>>(a, b, aToB, bToA);
}

int FindStrandIndex(const IHair& guides, int strandId)
{
    if (!guides.HasStrandIds())
    {
        return strandId >= 0 && strandId < guides.GetStrandCount() ? strandId : -1;
    }
    int index = -1;
    const unsigned id = unsigned(strandId);
    return guides.GetStrandIndices(&id, 1, &index) ? index : -1;
}

bool GetStrandIdList(const IHair& guides, std::vector<unsigned>& ids)
{
    ids.assign(std::size_t(std::max(guides.GetStrandCount(), 0)), 0u);
    return ids.empty() || IHair::GetStrandIds(guides, 0, int(ids.size()), ids.data());
}

std::vector<std::u16string> CollectStrandChannelNames(const IHair& guides, int kind)
{
    const auto type = IHair::StrandDataType(kind);
    const int count = guides.GetStrandChannelCount(type);
    std::vector<StrandChannelName> names(std::size_t(std::max(count, 0)), StrandChannelName::Empty());
    std::vector<std::u16string> result;
    if (count > 0 && guides.GetStrandChannelNames(type, 0, count, names.data()))
    {
        for (const StrandChannelName& name : names)
        {
            result.push_back(name.ToText());
        }
    }
    else
    {
        result.assign(std::size_t(std::max(count, 0)), std::u16string());
    }
    return result;
}

bool GetStrandIdsOfSelection(const GuidesDelta::BitSet& mask, const IHair& guides, GuidesDelta::IdSet& ids)
{
    ids.clear();
    bool complete = true;
    for (std::size_t i = 0; i < mask.size(); ++i)
    {
        unsigned id = 0;
        if (!mask[i])
        {
            continue;
        }
        if (IHair::GetStrandIds(guides, int(i), 1, &id))
        {
            ids.insert(int(id));
        }
        else
        {
            complete = false;
        }
    }
    return complete;
}

// Rotation frames -----------------------------------------------------------------------------------------------------

namespace
{

bool UsesRotation(const IHair& guides)
{
    return guides.HasStrandToObjectTransforms() && guides.IsUsingPerStrandRotationAngles();
}

float StrandAngle(const IHair& guides, int index, GuidesDelta::StrandRotationFrame& frame)
{
    if (!frame.angleKnown)
    {
        float angle = 0.0f;
        frame.angle = guides.GetPerStrandRotationAngles(index, 1, &angle) ? angle : 0.0f;
        frame.angleKnown = true;
    }
    return frame.angle;
}

void PrepareFrame(const IHair& guides, int index, float extraAngle, GuidesDelta::StrandRotationFrame& frame)
{
    if (frame.prepared)
    {
        return;
    }
    if (!guides.GetStrandToObjectTransforms(index, 1, &frame.transform))
    {
        frame.transform = StrandTransform::Identity();
    }
    const float turn = -extraAngle - StrandAngle(guides, index, frame);
    const Vector3 z = frame.transform.column(2);
    const Vector3 y = AxisAngleRotationMatrix(frame.transform.column(1), z, turn);
    frame.rotatedTransform = frame.transform;
    frame.rotatedTransform.setColumn(1, y);
    frame.rotatedTransform.setColumn(0, y.cross(z));
    Geometry::InvertTransform(frame.rotatedInverse, frame.rotatedTransform, true);
    frame.prepared = true;
}

} // namespace

bool RemoveStrandRotation(const IHair& guides, int index, Vector3* points, int count,
                          GuidesDelta::StrandRotationFrame& frame)
{
    if (!UsesRotation(guides) || !(std::fabs(StrandAngle(guides, index, frame)) > 1e-5f))
    {
        return false;
    }
    PrepareFrame(guides, index, 0.0f, frame);
    const StrandTransform toUnrotated = frame.rotatedInverse * frame.transform;
    for (int i = 0; i < count; ++i)
    {
        points[i] = toUnrotated.transformPoint(points[i]);
    }
    return true;
}

bool RestoreStrandRotation(const IHair& guides, int index, Vector3* points, int count,
                           GuidesDelta::StrandRotationFrame& frame, float extraAngle)
{
    if (!UsesRotation(guides) && !(std::fabs(extraAngle) > 1e-5f))
    {
        return false;
    }
    // A frame that the removal did not prepare is prepared with the extra angle here.
    PrepareFrame(guides, index, extraAngle, frame);
    if (!(std::fabs(StrandAngle(guides, index, frame) + extraAngle) > 1e-5f))
    {
        return false;
    }
    if (!frame.inverseKnown)
    {
        Geometry::InvertTransform(frame.inverseTransform, frame.transform, true);
        frame.inverseKnown = true;
    }
    const StrandTransform back = frame.inverseTransform * frame.rotatedTransform;
    for (int i = 0; i < count; ++i)
    {
        points[i] = back.transformPoint(points[i]);
    }
    return true;
}

// Caches --------------------------------------------------------------------------------------------------------------

void GuidesDelta::CacheGuidePositions(const IHair& guides)
{
    if (!cacheDirty_)
    {
        return;
    }
    cacheDirty_ = false;
    cachedRootPositions_.clear();
    cachedChangedStrandPoints_.clear();
    cachedStrandGroups_.clear();
    if (guides.GetVertexCount() <= 0)
    {
        return;
    }
    const int strandCount = guides.GetStrandCount();
    std::vector<Vector3> points;
    for (int s = 0; s < strandCount; ++s)
    {
        Vector3 root(0.0f, 0.0f, 0.0f);
        guides.GetStrandPoints(s, 0, 1, &root, CoordinateSpace_Object);
        cachedRootPositions_.push_back(root);
    }
    cachedStrandGroups_.assign(std::size_t(strandCount), 0);
    if (guides.HasStrandGroups() && strandCount > 0)
    {
        guides.GetStrandGroups(0, strandCount, cachedStrandGroups_.data());
    }
    for (const GuideShapeChange& change : shapeChanges_)
    {
        const int index = FindStrandIndex(guides, change.strandId);
        int count = 0;
        if (index < 0 || index >= strandCount || !guides.GetStrandPointCounts(index, 1, &count) || count <= 0)
        {
            continue;
        }
        points.resize(std::size_t(count));
        if (guides.GetStrandPoints(index, 0, count, points.data(), CoordinateSpace_Object))
        {
            cachedChangedStrandPoints_[index] = points;
        }
    }
}

void GuidesDelta::UpdateShapeChangesFromStrandObjectPositions(const IHair& strands)
{
    if (cachedRootPositions_.empty())
    {
        ZANTIV_LOG_WARNING("Guide positions were not cached, cannot update shape changes");
        return;
    }
    const PointSearchTree tree(cachedRootPositions_);
    shapeChanges_.clear();
    strandGroupChanges_.clear();
    std::vector<Vector3> points;
    std::vector<Vector3> cached;
    for (int i = 0; i < strands.GetStrandCount(); ++i)
    {
        int n = 0;
        unsigned id = 0;
        if (!strands.GetStrandPointCounts(i, 1, &n) || n <= 0 || !IHair::GetStrandIds(strands, i, 1, &id))
        {
            continue;
        }
        points.resize(std::size_t(n));
        strands.GetStrandPoints(i, 0, n, points.data(), CoordinateSpace_Object);
        StrandTransform transform = StrandTransform::Identity();
        if (!strands.GetStrandToObjectTransforms(i, 1, &transform))
        {
            transform = StrandTransform::Identity();
        }
        StrandTransform inverse;
        Geometry::InvertTransform(inverse, transform, true);
        const int k = tree.FindNearest(points[0]);
        const auto found = cachedChangedStrandPoints_.find(k);
        if (found != cachedChangedStrandPoints_.end() && found->second.size() >= 2u && n >= 2)
        {
            cached.assign(std::size_t(n), Vector3(0.0f, 0.0f, 0.0f));
            Geometry::Reinterpolate(MakeSpan(found->second), cached, 0.0f, 1.0f);
            std::vector<Vector3> offsets(static_cast<std::size_t>(n));
            bool changed = false;
            for (int j = 0; j < n; ++j)
            {
                offsets[std::size_t(j)] = inverse.transformVector((cached[std::size_t(j)] - cached[0]) -
                                                                  (points[std::size_t(j)] - points[0]));
                changed = changed || offsets[std::size_t(j)].lengthSquared() > 1e-5f;
            }
            if (changed)
            {
                GuideShapeChange change;
                change.strandId = int(id);
                change.offsets = std::move(offsets);
                shapeChanges_.push_back(std::move(change));
            }
        }
        if (k >= 0 && std::size_t(k) < cachedStrandGroups_.size())
        {
            int group = 0;
            if (!strands.HasStrandGroups() || !strands.GetStrandGroups(i, 1, &group))
            {
                group = 0;
            }
            if (cachedStrandGroups_[std::size_t(k)] != group)
            {
                strandGroupChanges_[int(id)] = cachedStrandGroups_[std::size_t(k)];
            }
        }
    }
    RebuildIndices();
}

} // namespace Hirsuvel
} // namespace Zantiv
