// Merging a later guide delta into an earlier one: sets, groups, values and root positions of the later delta win;
// offsets, rotation changes and vertex values add up; created guides and channels are appended.
#include "Private/GuideEditing/GuidesDelta.h"

#include <algorithm>

namespace Zantiv
{
namespace Hirsuvel
{

int GuidesDelta::Merge(const GuidesDelta& later, const IHair* /*guides*/)
{
    MergeSetsAndCreations(later);
    MergeDeletionsAndStrandData(later);
    MergeChannelCreationsAndRenames(later);
    RebuildIndices();
    MergeVertexDataChanges(later);
    MergeRootModifications(later);
    for (const auto& [id, change] : later.strandRotationChanges_)
    {
        strandRotationChanges_[id] += change;
    }
    MergeShapeChanges(later);
    for (const auto& [id, group] : later.strandGroupChanges_)
    {
        strandGroupChanges_[id] = group;
    }
    cacheDirty_ = true;
    return GetOutputGuideCount();
}

// The later recorded sets replace these; created vertices and roots are appended, the roots' first vertices
// shifted past this delta's vertices.
void GuidesDelta::MergeSetsAndCreations(const GuidesDelta& later)
{
    const std::pair<const GuidesDelta::IdSet*, bool> laterSets[] = {
        {&later.selectedStrandIds_, later.selectionChanged_},
        {&later.hiddenStrandIds_, later.hiddenChanged_},
        {&later.frozenStrandIds_, later.frozenChanged_}};
    IdSet* sets[] = {&selectedStrandIds_, &hiddenStrandIds_, &frozenStrandIds_};
    bool* flags[] = {&selectionChanged_, &hiddenChanged_, &frozenChanged_};
    for (int k = 0; k < 3; ++k)
    {
        if (laterSets[k].second)
        {
            *sets[k] = *laterSets[k].first;
            *flags[k] = true;
        }
    }
    if (initialStrandCount_ == 0)
    {
        initialStrandCount_ = later.initialStrandCount_;
    }
    const int vertexOffset = int(createdVertices_.size());
    createdVertices_.insert(createdVertices_.end(), later.createdVertices_.begin(), later.createdVertices_.end());
    for (CreatedRoot root : later.createdRoots_)
    {
        root.firstVertex += vertexOffset;
        createdRoots_.push_back(root);
    }
}

// Deleted strands leave every set, not only the selection; deleted channels go; later strand values win.
void GuidesDelta::MergeDeletionsAndStrandData(const GuidesDelta& later)
{
    for (int id : later.deletedStrandIds_)
    {
        deletedStrandIds_.insert(id);
        selectedStrandIds_.erase(id);
        hiddenStrandIds_.erase(id);
        frozenStrandIds_.erase(id);
    }
    DeleteStrandChannels(later.deletedStrandChannels_, true);
    DeleteStrandChannels(later.deletedVertexChannels_, false);
    if (!later.strandData_.empty() && later.initialStrandChannelCount_ != 0)
    {
        for (const auto& [id, values] : later.strandData_)
        {
            for (const auto& [channel, value] : values)
            {
                strandData_[id][channel] = value;
            }
        }
    }
}

// Created channels are appended. The renames of both deltas are kept: the later one's set slots overwrite, this
// one's stay.
void GuidesDelta::MergeChannelCreationsAndRenames(const GuidesDelta& later)
{
    createdStrandChannels_.insert(createdStrandChannels_.end(), later.createdStrandChannels_.begin(),
                                  later.createdStrandChannels_.end());
    createdVertexChannels_.insert(createdVertexChannels_.end(), later.createdVertexChannels_.begin(),
                                  later.createdVertexChannels_.end());
    const std::pair<std::vector<ChannelRename>*, const std::vector<ChannelRename>*> renameTables[] = {
        {&strandChannelRenames_, &later.strandChannelRenames_}, {&vertexChannelRenames_, &later.vertexChannelRenames_}};
    for (const auto& [own, theirs] : renameTables)
    {
        if (theirs->empty())
        {
            continue;
        }
        own->resize(std::max(own->size(), theirs->size()));
        for (std::size_t i = 0; i < theirs->size(); ++i)
        {
            if ((*theirs)[i].isSet)
            {
                (*own)[i] = (*theirs)[i];
            }
        }
    }
}

// Vertex values of a strand both deltas changed add up; the others are appended.
void GuidesDelta::MergeVertexDataChanges(const GuidesDelta& later)
{
    if (later.vertexDataChanges_.empty() || later.initialVertexChannelCount_ == 0)
    {
        return;
    }
    for (const VertexDataChange& change : later.vertexDataChanges_)
    {
        const auto found = vertexDataChangeIndices_.find(change.strandId);
        if (found != vertexDataChangeIndices_.end())
        {
            vertexDataChanges_[std::size_t(found->second)].Merge(change);
        }
        else
        {
            vertexDataChangeIndices_[change.strandId] = int(vertexDataChanges_.size());
            vertexDataChanges_.push_back(change);
        }
    }
}

// The later root modification of a strand wins, with both rotation changes added.
void GuidesDelta::MergeRootModifications(const GuidesDelta& later)
{
    for (const RootModification& modification : later.rootModifications_)
    {
        const auto found = rootModificationIndices_.find(modification.strandId);
        if (found != rootModificationIndices_.end())
        {
            RootModification& own = rootModifications_[std::size_t(found->second)];
            const float rotation = own.rotationChange + modification.rotationChange;
            own = modification;
            own.rotationChange = rotation;
        }
        else
        {
            rootModificationIndices_[modification.strandId] = int(rootModifications_.size());
            rootModifications_.push_back(modification);
        }
    }
}

// Offsets of a strand both deltas changed add up (resampled to the later count when the counts differ); every
// merged change takes its root position from the merged root modification.
void GuidesDelta::MergeShapeChanges(const GuidesDelta& later)
{
    auto takeRootPosition = [this](GuideShapeChange& change)
    {
        if (const RootModification* modification = FindRootModification(change.strandId))
        {
            change.rootPosition = MeshSurfacePosition{modification->faceIndex, modification->barycentricCoordinate};
        }
    };
    for (const GuideShapeChange& q : later.shapeChanges_)
    {
        const auto found = shapeChangeIndices_.find(q.strandId);
        if (found == shapeChangeIndices_.end())
        {
            GuideShapeChange copy;
            copy.strandId = q.strandId;
            copy.offsets = q.offsets;
            takeRootPosition(copy);
            shapeChangeIndices_[q.strandId] = int(shapeChanges_.size());
            shapeChanges_.push_back(std::move(copy));
            continue;
        }
        GuideShapeChange& s = shapeChanges_[std::size_t(found->second)];
        if (s.offsets.size() == q.offsets.size())
        {
            q.AddOffsetsTo(s.offsets.data(), nullptr, int(s.offsets.size()), 1.0f, nullptr);
        }
        else
        {
            std::vector<Vector3> summed = q.offsets;
            s.AddOffsetsTo(summed.data(), nullptr, int(summed.size()), 1.0f, nullptr);
            s.offsets = std::move(summed);
        }
        takeRootPosition(s);
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
