#include "Zuvo/solver/CollisionDetection.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Zuvo/solver/CapsuleSides.h"
#include "Zuvo/solver/CollisionDetectionCL.h"
#include "Zuvo/solver/CollisionFunctionTable.h"
#include "Zuvo/solver/ContactConstraint.h"
#include "Zuvo/solver/ContactSchedule.h"
#include "Zuvo/solver/ISolverManager.h"
#include "Zuvo/solver/OpenCLAdapter.h"
#include "Zuvo/solver/ParticleContactConstraints.h"
#include "Zuvo/solver/RigidContactConstraints.h"
#include "Zuvo/solver/SolverParallelism.h"
#include "Zuvo/solver/SpatialGrid.h"

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>

namespace Zantiv
{
namespace Zuvo
{

namespace
{

// Candidate pairs are tested in blocks of this many; each block's contacts are kept apart and merged in block
// order, so contacts come out in pair order on any number of threads.
constexpr std::size_t NarrowPhaseBlock = 256;
// Narrow-phase blocks whose contacts a task of the merge copies.
constexpr std::size_t MergeBlocks = 16;
// Objects and contacts a task of the per-object passes takes.
constexpr std::size_t ObjectBlock = 512;
static_assert(ObjectBlock % CapsuleContactLanes::Lanes == 0, "runs of contacts fill whole blocks of lanes");
// Contacts a task of the look for an unknown contact type takes.
constexpr std::size_t TypeCheckBlock = 4096;
// How many consecutive particle pairs with one mesh collider are tested together.
constexpr std::size_t NarrowPhaseMeshBatch = 16;

// The objects the spatial broad phase pairs by their bounding spheres.
bool IsPairedSpatially(const CollisionObject& object)
{
    const CollisionObjectType type = object.GetType();
    return type == CollisionObjectType_Particle || type == CollisionObjectType_Sphere ||
           type == CollisionObjectType_Elaston;
}

// A sphere around everything an object's pair tests can reach: its extent plus the tolerance. Magnitudes are used
// so that a negative radius or tolerance never shrinks it below what the tests accept.
BoundingSphere BoundsOf(const CollisionObject& object, float tolerance)
{
    const float margin = std::abs(tolerance);
    switch (object.GetType())
    {
    case CollisionObjectType_Sphere:
    {
        const auto& sphere = static_cast<const CollisionObjectSphere&>(object);
        return {sphere.position, std::abs(sphere.radius) + margin};
    }
    case CollisionObjectType_Elaston:
    {
        const auto& elaston = static_cast<const CollisionObjectElaston&>(object);
        return {elaston.position, elaston.radii.cwiseAbs().maxCoeff() + margin};
    }
    default:
    {
        const auto& particle = static_cast<const CollisionObjectParticle&>(object);
        return {particle.position, std::abs(particle.radius) + margin};
    }
    }
}

PBD::Vector3 FromDevice(const float vector[4])
{
    return PBD::Vector3(vector[0], vector[1], vector[2]);
}

const CollisionObjectColliderCapsule& AsCapsule(const CollisionObject& object)
{
    return static_cast<const CollisionObjectColliderCapsule&>(object);
}

// A contact constraint of the type in its initial state: the spare set back when it is one of the type, else a new
// one. Without reset a spare of the type comes as it is, for a set-up that sets every field.
template <class Type>
std::unique_ptr<ContactConstraint> Renewed(std::unique_ptr<ContactConstraint> spare, bool reset = true)
{
    const ContactConstraint* existing = spare.get();
    if (existing != nullptr && typeid(*existing) == typeid(Type))
    {
        if (reset)
        {
            static_cast<Type&>(*spare) = Type();
        }
        return spare;
    }
    return std::make_unique<Type>();
}

} // namespace

CollisionDetection::CollisionDetection(ISolverManager& manager)
    : manager_(manager)
{
}

CollisionDetection::~CollisionDetection() = default;

void CollisionDetection::Initialize(OpenCLAdapter* adapter)
{
    objects_.reserve(1000);
    if (adapter == nullptr || !adapter->IsInitialized())
    {
        return;
    }
    collisionDetectionCL_ = std::make_unique<CollisionDetectionCL>(*adapter);
    gpuEnabled_ = collisionDetectionCL_->Initialize();
}

void CollisionDetection::AddParticleObject(Zuvo_GlobalId id, std::int32_t particleType)
{
    switch (particleType)
    {
    case ParticleType_PBD_Particle:
    case ParticleType_PBD_Elaston:
        AddObject(std::make_unique<CollisionObjectParticle>(id));
        break;
    case ParticleType_CollisionSphere:
        AddObject(std::make_unique<CollisionObjectSphere>(id));
        break;
    case ParticleType_CollisionMesh:
        AddObject(std::make_unique<CollisionObjectCollisionMesh>(id));
        break;
    case ParticleType_CollisionPlane:
        AddObject(std::make_unique<CollisionObjectPlane>(id));
        break;
    case ParticleType_PBD_ElastonEllipsoid:
        AddObject(std::make_unique<CollisionObjectElaston>(id));
        break;
    default:
        break;
    }
}

void CollisionDetection::AddConstraintObject(Zuvo_GlobalId id, std::int32_t constraintType)
{
    if (constraintType == ConstraintType_ColliderCapsule)
    {
        AddObject(std::make_unique<CollisionObjectColliderCapsule>(id));
    }
}

void CollisionDetection::AddObject(std::unique_ptr<CollisionObject> object)
{
    objects_.push_back(std::move(object));
    objectTypes_.clear();
    if (groupObjectsValid_)
    {
        const auto index = static_cast<std::uint32_t>(objects_.size() - 1);
        groupObjects_[GetObjectCollisionGroup(index)].push_back(index);
    }
    candidatePairsValid_ = false;
}

void CollisionDetection::RemoveObject(Zuvo_GlobalId id, bool isParticle)
{
    const auto removed = std::remove_if(objects_.begin(), objects_.end(),
                                        [&](const std::unique_ptr<CollisionObject>& object)
                                        { return object->IsParticleObject() == isParticle && object->id == id; });
    if (removed != objects_.end())
    {
        objects_.erase(removed, objects_.end());
        objectTypes_.clear();
        InvalidateGroups();
    }
}

void CollisionDetection::RemoveObjects(const GlobalIdSet& ids, bool isParticle)
{
    const auto removed = std::remove_if(objects_.begin(), objects_.end(),
                                        [&](const std::unique_ptr<CollisionObject>& object) {
                                            return object->IsParticleObject() == isParticle && ids.Contains(object->id);
                                        });
    if (removed != objects_.end())
    {
        objects_.erase(removed, objects_.end());
        objectTypes_.clear();
        InvalidateGroups();
    }
}

void CollisionDetection::AddCollidingGroupPair(Zuvo_CollisionGroup a, Zuvo_CollisionGroup b)
{
    candidatePairsValid_ = false;
    collidingGroupPairs_.Add(a, b);
}

void CollisionDetection::RemoveCollidingGroupPair(Zuvo_CollisionGroup a, Zuvo_CollisionGroup b)
{
    candidatePairsValid_ = false;
    collidingGroupPairs_.Remove(a, b);
}

void CollisionDetection::InvalidateGroups()
{
    candidatePairsValid_ = false;
    groupObjects_.clear();
    groupObjectsValid_ = false;
}

Zuvo_CollisionGroup CollisionDetection::GetObjectCollisionGroup(std::uint32_t objectIndex) const
{
    const CollisionObject& object = *objects_[objectIndex];
    return object.IsParticleObject() ? manager_.GetParticleCollisionGroup(object.id)
                                     : manager_.GetConstraintCollisionGroup(object.id);
}

bool CollisionDetection::ContainsObject(const CollisionObject& object) const
{
    return object.IsParticleObject() ? manager_.ContainsParticle(object.id) : manager_.ContainsConstraint(object.id);
}

void CollisionDetection::BuildGroupObjectMap()
{
    groupObjects_.clear();
    for (std::uint32_t i = 0; i < objects_.size(); ++i)
    {
        groupObjects_[GetObjectCollisionGroup(i)].push_back(i);
    }
    groupObjectsValid_ = true;
}

void CollisionDetection::UpdateCandidatePairs()
{
    if (candidatePairsValid_)
    {
        return;
    }
    candidatePairs_.clear();
    capsulePairs_.clear();
    if (!groupObjectsValid_)
    {
        BuildGroupObjectMap();
    }
    mayCollide_.assign(objects_.size(), 0);
    for (const auto& pair : collidingGroupPairs_.Pairs())
    {
        AddGroupPairCandidates(pair.first, pair.second);
        for (const Zuvo_CollisionGroup group : {pair.first, pair.second})
        {
            for (const std::uint32_t object : groupObjects_[group])
            {
                mayCollide_[object] = 1;
            }
        }
    }
    candidatePairsValid_ = true;
}

void CollisionDetection::AddGroupPairCandidates(Zuvo_CollisionGroup a, Zuvo_CollisionGroup b)
{
    const std::vector<std::uint32_t>& first = groupObjects_[a];
    const std::vector<std::uint32_t>& second = groupObjects_[b];
    // Pairs AddCandidate would drop are not offered: with the spatial broad phase, two spatially paired objects
    // are paired in each detection instead, and capsule pairs are listed only for the all-pairs capsule path. Such
    // an object of the first list only meets the objects of the second list that are not of its kind.
    const bool spatial = broadPhase_ == CollisionBroadPhase::Spatial;
    const bool capsulesListed = ListsCapsulePairs();
    const auto isCapsule = [this](std::uint32_t object)
    { return objects_[object]->GetType() == CollisionObjectType_Capsule; };
    std::vector<std::size_t> forSpatial;
    std::vector<std::size_t> forCapsules;
    for (std::size_t k = 0; k < second.size(); ++k)
    {
        if (spatial && !IsPairedSpatially(*objects_[second[k]]))
        {
            forSpatial.push_back(k);
        }
        if (!capsulesListed && !isCapsule(second[k]))
        {
            forCapsules.push_back(k);
        }
    }
    for (std::size_t j = 0; j < first.size(); ++j)
    {
        const std::size_t partners = a == b ? j : second.size();
        const std::vector<std::size_t>* listed = spatial && IsPairedSpatially(*objects_[first[j]]) ? &forSpatial
                                                 : !capsulesListed && isCapsule(first[j])          ? &forCapsules
                                                                                                   : nullptr;
        if (listed != nullptr)
        {
            for (std::size_t k = 0; k < listed->size() && (*listed)[k] < partners; ++k)
            {
                AddCandidate(second[(*listed)[k]], first[j]);
            }
            continue;
        }
        for (std::size_t k = 0; k < partners; ++k)
        {
            AddCandidate(second[k], first[j]);
        }
    }
}

bool CollisionDetection::ListsCapsulePairs() const
{
    return !gpuEnabled_ && capsuleBroadPhase_ == CapsuleBroadPhase::AllPairs;
}

void CollisionDetection::AddCandidate(std::uint32_t first, std::uint32_t second)
{
    if (broadPhase_ == CollisionBroadPhase::Spatial && IsPairedSpatially(*objects_[first]) &&
        IsPairedSpatially(*objects_[second]))
    {
        return;
    }
    const CollisionObjectType firstType = objects_[first]->GetType();
    const CollisionObjectType secondType = objects_[second]->GetType();
    if (!GetCollisionFunctions().HasCollisionFunction(firstType, secondType))
    {
        return;
    }
    if (firstType != CollisionObjectType_Capsule || secondType != CollisionObjectType_Capsule)
    {
        candidatePairs_.emplace_back(first, second);
    }
    else if (ListsCapsulePairs() && !CapsulesShareParticle(first, second))
    {
        capsulePairs_.push_back(std::uint64_t(first) | std::uint64_t(second) << 32);
    }
}

bool CollisionDetection::CapsulesShareParticle(std::uint32_t first, std::uint32_t second) const
{
    const CollisionObjectColliderCapsule& a = AsCapsule(*objects_[first]);
    const CollisionObjectColliderCapsule& b = AsCapsule(*objects_[second]);
    for (const std::uint32_t idA : a.particleIds)
    {
        for (const std::uint32_t idB : b.particleIds)
        {
            if (idA == idB)
            {
                return true;
            }
        }
    }
    return false;
}

void CollisionDetection::RefreshObjects()
{
    // One pass finds the objects whose particle or constraint is gone and updates the others that may collide;
    // mesh colliders, which may share a mesh, update after it, one after another. While the candidate pairs are
    // current, objects of groups in no colliding pair keep their last state: no pair test reads them. The GPU reads
    // every capsule, so capsules always update.
    const bool allCollide = !candidatePairsValid_ || mayCollide_.size() != objects_.size();
    // Every mark is written below: the list keeps its entries from detection to detection.
    std::vector<std::uint8_t>& alive = aliveObjects_;
    alive.resize(objects_.size());
    objectTypes_.resize(objects_.size());
    std::atomic<bool> anyGone{false};
    std::atomic<bool> anyMesh{false};
    std::atomic<bool> anyCapsule{false};
    const std::array<ParticleStore, 4> stores = CurrentParticleStores();
    ForEachBlock(objects_.size(), ObjectBlock,
                 [&](std::size_t begin, std::size_t end)
                 {
                     bool gone = false;
                     bool mesh = false;
                     bool capsule = false;
                     for (std::size_t i = begin; i < end; ++i)
                     {
                         CollisionObject& object = *objects_[i];
                         objectTypes_[i] = object.GetType();
                         alive[i] = ContainsObject(object) ? 1 : 0;
                         gone = gone || alive[i] == 0;
                         capsule = capsule || (alive[i] != 0 && objectTypes_[i] == CollisionObjectType_Capsule);
                         if (objectTypes_[i] == CollisionObjectType_CollisionMesh)
                         {
                             mesh = mesh || alive[i] != 0;
                         }
                         else if (alive[i] != 0 &&
                                  (allCollide || mayCollide_[i] != 0 || objectTypes_[i] == CollisionObjectType_Capsule))
                         {
                             UpdateObject(object, objectTypes_[i], stores);
                         }
                     }
                     if (gone)
                     {
                         anyGone.store(true, std::memory_order_relaxed);
                     }
                     if (mesh)
                     {
                         anyMesh.store(true, std::memory_order_relaxed);
                     }
                     if (capsule)
                     {
                         anyCapsule.store(true, std::memory_order_relaxed);
                     }
                 });
    hasCapsules_ = anyCapsule.load();
    if (anyGone.load())
    {
        RemoveGoneObjects(alive);
    }
    if (anyMesh.load())
    {
        for (std::size_t i = 0; i < objects_.size(); ++i)
        {
            if (objectTypes_[i] == CollisionObjectType_CollisionMesh)
            {
                objects_[i]->Update(collisionTolerance_, manager_);
            }
        }
    }
}

void CollisionDetection::UpdateObject(CollisionObject& object, CollisionObjectType type,
                                      const std::array<ParticleStore, 4>& stores)
{
    if (type == CollisionObjectType_Particle)
    {
        static_cast<CollisionObjectParticle&>(object).Update(manager_, stores[GetEngineId(object.id)]);
        return;
    }
    object.Update(collisionTolerance_, manager_);
}

void CollisionDetection::RemoveGoneObjects(const std::vector<std::uint8_t>& alive)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < objects_.size(); ++i)
    {
        if (alive[i] != 0)
        {
            objectTypes_[kept] = objectTypes_[i];
            objects_[kept++] = std::move(objects_[i]);
        }
    }
    objects_.resize(kept);
    objectTypes_.resize(kept);
    InvalidateGroups();
}

void CollisionDetection::DetectCollisions()
{
    const Zuvo_SolverParams& parameters = manager_.GetSolverParams();
    collisionTolerance_ = parameters.collisionTolerance;
    contactStiffnessParticleRigidBody_ = parameters.contactStiffnessParticleRigidBody;
    contactStiffnessRigidBody_ = parameters.contactStiffnessRigidBody;
    KeepContactsForReuse();
    schedule_.Clear();
    capsulePasses_.Clear();
    RefreshObjects();
    UpdateCandidatePairs();
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>* pairs = &candidatePairs_;
    if (broadPhase_ == CollisionBroadPhase::Spatial)
    {
        narrowPhasePairs_ = candidatePairs_;
        AddSpatialCandidates(narrowPhasePairs_);
        pairs = &narrowPhasePairs_;
    }
    RunNarrowPhase(*pairs, pairContacts_);
    AddContactConstraints(pairContacts_);
    if (hasCapsules_)
    {
        DetectCapsuleCollisions(capsuleContacts_);
        LoadCapsuleSides();
        AddContactConstraints(capsuleContacts_, &capsuleSides_);
        capsuleSides_.Clear();
    }
    particleStores_ = CurrentParticleStores();
    // Contacts of capsules alone run as capsule passes when there are threads to share them out (on one thread
    // the waves, with the same bits, take less time); the waves order any other mix. A list that does not start
    // with a capsule contact is such a mix, and is not offered to the capsule passes.
    const bool capsulesFirst = !contactTypes_.empty() && contactTypes_.front() == ContactType_CapsuleCapsule;
    if (!capsulesFirst || !SharesContactsOut() ||
        !capsulePasses_.Build(contactConstraints_, contactTypes_, particleStores_))
    {
        schedule_.Build(contactBodies_);
    }
}

bool CollisionDetection::SharesContactsOut()
{
    const auto threads =
        std::min<std::size_t>(std::size_t(std::max(tbb::this_task_arena::max_concurrency(), 1)),
                              tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism));
    return IsParallelEnabled() && threads > 1;
}

void CollisionDetection::CollideObjects(const CollisionObject& a, const CollisionObject& b,
                                        std::vector<ContactData>& contacts)
{
    const bool inOrder = a.GetType() <= b.GetType();
    const CollisionObject& lower = inOrder ? a : b;
    const CollisionObject& higher = inOrder ? b : a;
    if (const CollisionFunction function =
            GetCollisionFunctions().GetCollisionFunction(lower.GetType(), higher.GetType()))
    {
        function(*this, lower, higher, contacts);
    }
}

CollisionObjectType CollisionDetection::TypeOf(std::uint32_t object) const
{
    return objectTypes_.size() == objects_.size() ? objectTypes_[object] : objects_[object]->GetType();
}

void CollisionDetection::CollidePair(std::uint32_t first, std::uint32_t second, std::vector<ContactData>& contacts)
{
    const CollisionObjectType firstType = TypeOf(first);
    const CollisionObjectType secondType = TypeOf(second);
    const bool inOrder = firstType <= secondType;
    if (const CollisionFunction function = GetCollisionFunctions().GetCollisionFunction(
            inOrder ? firstType : secondType, inOrder ? secondType : firstType))
    {
        function(*this, *objects_[inOrder ? first : second], *objects_[inOrder ? second : first], contacts);
    }
}

void CollisionDetection::SetCapsuleBroadPhase(CapsuleBroadPhase broadPhase)
{
    capsuleBroadPhase_ = broadPhase;
    candidatePairsValid_ = false;
}

void CollisionDetection::SetBroadPhase(CollisionBroadPhase broadPhase)
{
    broadPhase_ = broadPhase;
    candidatePairsValid_ = false;
    narrowPhasePairs_.clear();
}

void CollisionDetection::AddSpatialCandidates(std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs)
{
    std::vector<std::uint32_t> members;
    std::vector<BoundingSphere> spheres;
    std::vector<Zuvo_CollisionGroup> groups;
    for (std::uint32_t i = 0; i < objects_.size(); ++i)
    {
        if (IsPairedSpatially(*objects_[i]))
        {
            members.push_back(i);
            spheres.push_back(BoundsOf(*objects_[i], collisionTolerance_));
            groups.push_back(GetObjectCollisionGroup(i));
        }
    }
    for (const auto& [a, b] : FindOverlappingSpheres(spheres))
    {
        const std::uint32_t i = members[a];
        const std::uint32_t j = members[b];
        if (!collidingGroupPairs_.Contains(groups[a], groups[b]) ||
            !GetCollisionFunctions().HasCollisionFunction(objects_[i]->GetType(), objects_[j]->GetType()))
        {
            continue;
        }
        // Within a group the lower object comes first; across groups the object of the higher group.
        const bool inOrder = groups[a] == groups[b] || groups[a] > groups[b];
        pairs.emplace_back(inOrder ? i : j, inOrder ? j : i);
    }
}

void CollisionDetection::RunNarrowPhase(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs,
                                        std::vector<ContactData>& contacts, bool capsulePairs)
{
    // Capsule pairs go straight to the capsule test while the table holds it.
    const bool direct = capsulePairs && GetCollisionFunctions().GetCollisionFunction(CollisionObjectType_Capsule,
                                                                                     CollisionObjectType_Capsule) ==
                                            &CollisionDetection::CollideCapsuleCapsule;
    const std::size_t blockCount = (pairs.size() + NarrowPhaseBlock - 1) / NarrowPhaseBlock;
    // The blocks' lists keep their room from detection to detection.
    std::vector<std::vector<ContactData>>& blockContacts = narrowPhaseBlocks_;
    if (blockContacts.size() < blockCount)
    {
        blockContacts.resize(blockCount);
    }
    const auto testBlocks = [&](std::size_t firstBlock, std::size_t endBlock)
    {
        for (std::size_t block = firstBlock; block < endBlock; ++block)
        {
            const std::size_t end = std::min(pairs.size(), (block + 1) * NarrowPhaseBlock);
            blockContacts[block].clear();
            if (direct)
            {
                for (std::size_t k = block * NarrowPhaseBlock; k < end; ++k)
                {
                    CollideCapsuleCapsule(*this, *objects_[pairs[k].first], *objects_[pairs[k].second],
                                          blockContacts[block]);
                }
                continue;
            }
            TestPairs(pairs, block * NarrowPhaseBlock, end, blockContacts[block]);
        }
    };
    if (IsParallelEnabled() && blockCount > 1)
    {
        tbb::parallel_for(
            tbb::blocked_range<std::size_t>(0, blockCount, 1),
            [&](const tbb::blocked_range<std::size_t>& range) { testBlocks(range.begin(), range.end()); },
            tbb::auto_partitioner());
    }
    else
    {
        testBlocks(0, blockCount);
    }
    JoinBlockContacts(blockCount, contacts);
}

void CollisionDetection::JoinBlockContacts(std::size_t blockCount, std::vector<ContactData>& contacts)
{
    // The blocks' contacts are copied to their places side by side.
    const std::vector<std::vector<ContactData>>& blockContacts = narrowPhaseBlocks_;
    std::vector<std::size_t> offsets(blockCount + 1, 0);
    for (std::size_t block = 0; block < blockCount; ++block)
    {
        offsets[block + 1] = offsets[block] + blockContacts[block].size();
    }
    // Growing the list sets up only the contacts it did not hold before; the copies overwrite them all.
    contacts.resize(offsets[blockCount]);
    ForEachBlock(blockCount, MergeBlocks,
                 [&](std::size_t firstBlock, std::size_t endBlock)
                 {
                     for (std::size_t block = firstBlock; block < endBlock; ++block)
                     {
                         std::copy(blockContacts[block].begin(), blockContacts[block].end(),
                                   contacts.begin() + static_cast<std::ptrdiff_t>(offsets[block]));
                     }
                 });
}

void CollisionDetection::TestPairs(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs, std::size_t begin,
                                   std::size_t end, std::vector<ContactData>& contacts)
{
    std::array<const CollisionObject*, NarrowPhaseMeshBatch> particles;
    for (std::size_t i = begin; i < end;)
    {
        const std::size_t run = ParticleMeshRun(pairs, i, std::min(end, i + NarrowPhaseMeshBatch));
        if (run < 2)
        {
            CollidePair(pairs[i].first, pairs[i].second, contacts);
            ++i;
            continue;
        }
        const bool meshSecond = TypeOf(pairs[i].second) == CollisionObjectType_CollisionMesh;
        for (std::size_t k = 0; k < run; ++k)
        {
            const auto& pair = pairs[i + k];
            particles[k] = objects_[meshSecond ? pair.first : pair.second].get();
        }
        const CollisionObject& mesh = *objects_[meshSecond ? pairs[i].second : pairs[i].first];
        CollideParticlesCollisionMesh(*this, particles.data(), run, mesh, contacts);
        i += run;
    }
}

std::size_t CollisionDetection::ParticleMeshRun(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs,
                                                std::size_t begin, std::size_t end) const
{
    if (GetCollisionFunctions().GetCollisionFunction(CollisionObjectType_Particle, CollisionObjectType_CollisionMesh) !=
        &CollisionDetection::CollideParticleCollisionMesh)
    {
        return 0;
    }
    const auto meshOf = [this](const std::pair<std::uint32_t, std::uint32_t>& pair) -> std::int64_t
    {
        const CollisionObjectType first = TypeOf(pair.first);
        const CollisionObjectType second = TypeOf(pair.second);
        if (first == CollisionObjectType_Particle && second == CollisionObjectType_CollisionMesh)
        {
            return pair.second;
        }
        if (first == CollisionObjectType_CollisionMesh && second == CollisionObjectType_Particle)
        {
            return pair.first;
        }
        return -1;
    };
    const std::int64_t mesh = meshOf(pairs[begin]);
    if (mesh < 0)
    {
        return 0;
    }
    std::size_t run = 1;
    while (begin + run < end && meshOf(pairs[begin + run]) == mesh &&
           TypeOf(pairs[begin + run].first) == TypeOf(pairs[begin].first))
    {
        ++run;
    }
    return run;
}

void CollisionDetection::FilterCapsulePairsByBounds()
{
    capsuleOverlapPairs_.clear();
    for (const std::uint64_t pair : capsulePairs_)
    {
        const auto first = static_cast<std::uint32_t>(pair & 0xFFFFFFFFu);
        const auto second = static_cast<std::uint32_t>(pair >> 32);
        if (objects_[first]->GetType() != CollisionObjectType_Capsule ||
            objects_[second]->GetType() != CollisionObjectType_Capsule)
        {
            continue;
        }
        const CollisionObjectColliderCapsule& a = AsCapsule(*objects_[first]);
        const CollisionObjectColliderCapsule& b = AsCapsule(*objects_[second]);
        if (BoxesOverlap(a.boundsMin, a.boundsMax, b.boundsMin, b.boundsMax))
        {
            capsuleOverlapPairs_.push_back(static_cast<std::int32_t>(first));
            capsuleOverlapPairs_.push_back(static_cast<std::int32_t>(second));
        }
    }
}

void CollisionDetection::DetectCapsuleCollisions(std::vector<ContactData>& contacts)
{
    if (gpuEnabled_ || ListsCapsulePairs())
    {
        contacts.clear();
    }
    if (gpuEnabled_)
    {
        try
        {
            if (DetectCapsuleCollisionsCL(contacts))
            {
                return;
            }
            // Capsules left out of a full cell would miss contacts, different ones from run to run.
            ZANTIV_LOG_WARNING("GPU collision grid cell full, capsule contacts of this step found on the CPU");
            contacts.clear();
        }
        catch (const std::exception& error)
        {
            ZANTIV_LOG_WARNING("GPU capsule collision detection failed, using the CPU from now on: {}", error.what());
            contacts.clear();
            gpuEnabled_ = false;
            candidatePairsValid_ = false;
            UpdateCandidatePairs();
        }
    }
    if (!ListsCapsulePairs())
    {
        if (!CollideCapsulesOfOneGroup(contacts))
        {
            RunNarrowPhase(FindCapsulePairs(), contacts, true);
        }
        return;
    }
    FilterCapsulePairsByBounds();
    for (std::size_t k = 0; k + 1 < capsuleOverlapPairs_.size(); k += 2)
    {
        CollideCapsuleCapsule(*this, *objects_[static_cast<std::size_t>(capsuleOverlapPairs_[k])],
                              *objects_[static_cast<std::size_t>(capsuleOverlapPairs_[k + 1])], contacts);
    }
}

bool CollisionDetection::DetectCapsuleCollisionsCL(std::vector<ContactData>& contacts)
{
    std::vector<CollisionObjectCapsuleStruct> records;
    std::vector<std::uint32_t> objectIndices;
    PBD::Vector3 boxMin = PBD::Vector3::Constant(std::numeric_limits<float>::max());
    PBD::Vector3 boxMax = -boxMin;
    float largestRadius = 0.0f;
    float largestLength = 0.0f;
    for (std::uint32_t i = 0; i < objects_.size(); ++i)
    {
        if (objects_[i]->GetType() != CollisionObjectType_Capsule)
        {
            continue;
        }
        const CollisionObjectColliderCapsule& capsule = AsCapsule(*objects_[i]);
        CollisionObjectCapsuleStruct record{};
        for (int end = 0; end < 2; ++end)
        {
            for (int k = 0; k < 3; ++k)
            {
                record.position[end][k] = capsule.positions[end][k];
            }
            record.particleIds[end] = capsule.particleIds[end];
            boxMin = boxMin.cwiseMin(capsule.positions[end]);
            boxMax = boxMax.cwiseMax(capsule.positions[end]);
        }
        record.radius = capsule.radius;
        records.push_back(record);
        objectIndices.push_back(i);
        largestRadius = std::max(largestRadius, capsule.radius);
        largestLength = std::max(largestLength, (capsule.positions[1] - capsule.positions[0]).norm());
    }
    if (records.empty())
    {
        return true;
    }
    boxMin.array() -= collisionTolerance_;
    boxMax.array() += collisionTolerance_;
    std::vector<IndexPair> pairs;
    if (!collisionDetectionCL_->ComputeCollisionPairsCapsules_Grid(records, pairs, boxMin.data(), boxMax.data(),
                                                                   largestRadius, largestLength, collisionTolerance_))
    {
        return false;
    }
    if (pairs.empty())
    {
        return true;
    }
    // The device finds pairs in no fixed order; contacts in that order would change the step from run to run.
    std::sort(pairs.begin(), pairs.end());
    std::vector<std::uint32_t> positions;
    std::vector<ContactDataStruct> results;
    collisionDetectionCL_->ComputeCollisions(records, pairs, positions, results, collisionTolerance_);
    for (std::size_t r = 0; r < results.size(); ++r)
    {
        const IndexPair& pair = pairs[positions[r]];
        const std::uint32_t first = objectIndices[pair.first];
        const std::uint32_t second = objectIndices[pair.second];
        if (CapsulesShareParticle(first, second) ||
            !collidingGroupPairs_.Contains(GetObjectCollisionGroup(first), GetObjectCollisionGroup(second)))
        {
            continue;
        }
        ContactData contact;
        contact.type = ContactType_CapsuleCapsule;
        contact.id1 = objects_[first]->id;
        contact.id2 = objects_[second]->id;
        contact.contactPoint1 = FromDevice(results[r].contactPoint1);
        contact.contactPoint2 = FromDevice(results[r].contactPoint2);
        contact.normal = FromDevice(results[r].normal);
        contact.distance = results[r].distance;
        contacts.push_back(contact);
    }
    return true;
}

void CollisionDetection::LoadCapsuleSides()
{
    capsuleSides_.Clear();
    if (capsuleContacts_.empty())
    {
        return;
    }
    std::vector<std::uint32_t> capsuleIds;
    for (std::uint32_t i = 0; i < objects_.size(); ++i)
    {
        if (TypeOf(i) == CollisionObjectType_Capsule)
        {
            capsuleIds.push_back(objects_[i]->id);
        }
    }
    capsuleSides_.Load(manager_, capsuleIds);
}

std::unique_ptr<ContactConstraint>
CollisionDetection::MakeContactConstraint(const ContactData& contact, std::unique_ptr<ContactConstraint> spare,
                                          const CapsuleSides* sides, const std::array<ParticleStore, 4>* stores) const
{
    std::unique_ptr<ContactConstraint> constraint;
    float stiffness = contactStiffnessRigidBody_;
    switch (contact.type)
    {
    case ContactType_ParticleCollisionMesh:
        // The set-up with the particle's store sets every field of the constraint, so a spare need not be set back
        // first.
        constraint = Renewed<ParticleCollisionMeshContactConstraint>(std::move(spare), stores == nullptr);
        stiffness = contactStiffnessParticleRigidBody_;
        if (stores != nullptr)
        {
            auto& particle = static_cast<ParticleCollisionMeshContactConstraint&>(*constraint);
            const bool made =
                particle.initConstraint(manager_, contact, stiffness, (*stores)[GetEngineId(contact.id1)]);
            return made ? std::move(constraint) : nullptr;
        }
        break;
    case ContactType_CapsuleCapsule:
    {
        const CapsuleSide* first = sides != nullptr ? sides->Find(contact.id1) : nullptr;
        const CapsuleSide* second = first != nullptr ? sides->Find(contact.id2) : nullptr;
        // InitFromSides sets every field of the constraint, so a spare need not be set back first.
        constraint = Renewed<CapsuleCapsuleContactConstraint>(std::move(spare), second == nullptr);
        if (second != nullptr)
        {
            auto& capsules = static_cast<CapsuleCapsuleContactConstraint&>(*constraint);
            return capsules.InitFromSides(*first, *second, contact, stiffness) ? std::move(constraint) : nullptr;
        }
        break;
    }
    case ContactType_ParticleParticle:
        constraint = Renewed<ParticleParticleContactConstraint>(std::move(spare));
        stiffness = contactStiffnessParticleRigidBody_;
        break;
    case ContactType_ElastonElaston:
        constraint = Renewed<ElastonElastonContactConstraint>(std::move(spare));
        break;
    case ContactType_CollisionMeshElaston:
        constraint = Renewed<CollisionMeshElastonContactConstraint>(std::move(spare));
        break;
    default:
        return nullptr;
    }
    if (!constraint->initConstraint(manager_, contact, stiffness))
    {
        return nullptr;
    }
    return constraint;
}

void CollisionDetection::KeepContactsForReuse()
{
    // The constraints wait where they are, for the next contacts in their places; the types were filed with them,
    // so keeping them reads none of them.
    SpareLeftOvers(0);
    previousContacts_.swap(contactConstraints_);
    previousTypes_.swap(contactTypes_);
    contactConstraints_.clear();
    contactTypes_.clear();
    // The list of what the contacts touch goes to the set-ups with its entries, which they overwrite: growing it
    // then sets up only the entries of contacts beyond the last detection's.
    madeBodies_.swap(contactBodies_);
    contactBodies_.clear();
}

void CollisionDetection::SpareLeftOvers(std::size_t begin)
{
    for (std::size_t c = begin; c < previousContacts_.size(); ++c)
    {
        if (previousContacts_[c])
        {
            auto& ofType = spareContacts_[previousTypes_[c]];
            // Room for every kept constraint at once: a list of spares growing over several detections then
            // moves (and touches new pages) once.
            if (ofType.size() == ofType.capacity())
            {
                ofType.reserve(ofType.size() + previousContacts_.size());
            }
            ofType.push_back(std::move(previousContacts_[c]));
        }
    }
    previousContacts_.resize(std::min(begin, previousContacts_.size()));
    previousTypes_.resize(previousContacts_.size());
}

std::vector<std::unique_ptr<ContactConstraint>>
CollisionDetection::TakeSpareContacts(const std::vector<ContactData>& contacts, std::size_t count)
{
    // Contact i takes the last detection's constraint i when their types agree, as they mostly do from step to step;
    // the other constraints become spares, and the other contacts take spares of their types.
    const std::size_t inPlace = contactConstraints_.empty() ? std::min(count, previousContacts_.size()) : 0;
    // The types are compared side by side. A place whose type changed (mostly none) gives its constraint up; the
    // contacts without a constraint of their own then take spares of their types, in contact order.
    // Every mark is written below: the list keeps its room from detection to detection.
    std::vector<std::uint8_t>& taken = takenInPlace_;
    taken.resize(inPlace);
    std::atomic<bool> anyChanged{false};
    ForEachBlock(inPlace, ObjectBlock,
                 [&](std::size_t begin, std::size_t end)
                 {
                     bool changed = false;
                     for (std::size_t i = begin; i < end; ++i)
                     {
                         taken[i] = previousTypes_[i] == contacts[i].type ? 1 : 0;
                         changed = changed || taken[i] == 0;
                     }
                     if (changed)
                     {
                         anyChanged.store(true, std::memory_order_relaxed);
                     }
                 });
    // Without a changed place the walks over the places below have nothing to do.
    const std::size_t walked = anyChanged.load() ? inPlace : 0;
    for (std::size_t i = 0; i < walked; ++i)
    {
        if (taken[i] == 0 && previousContacts_[i])
        {
            spareContacts_[previousTypes_[i]].push_back(std::move(previousContacts_[i]));
        }
    }
    SpareLeftOvers(inPlace);
    // The kept list becomes the list of the set-ups: the constraints taken in place are already in their places,
    // and growing it sets up only the places beyond the last detection's contacts.
    std::vector<std::unique_ptr<ContactConstraint>> made = std::move(previousContacts_);
    previousContacts_.clear();
    made.resize(count);
    const auto takeSpare = [&](std::size_t i)
    {
        auto& ofType = spareContacts_[static_cast<std::size_t>(contacts[i].type)];
        if (!ofType.empty())
        {
            made[i] = std::move(ofType.back());
            ofType.pop_back();
        }
    };
    for (std::size_t i = 0; i < walked; ++i)
    {
        if (taken[i] == 0)
        {
            takeSpare(i);
        }
    }
    const auto anySpare = [&]
    { return std::any_of(spareContacts_.begin(), spareContacts_.end(), [](const auto& of) { return !of.empty(); }); };
    for (std::size_t i = inPlace; i < count && anySpare(); ++i)
    {
        takeSpare(i);
    }
    return made;
}

bool CollisionDetection::IsKnownContactType(std::int32_t type)
{
    return type >= ContactType_ParticleCollisionMesh && type <= ContactType_CollisionMeshElaston;
}

std::size_t CollisionDetection::FirstOfUnknownType(const std::vector<ContactData>& contacts)
{
    std::atomic<std::size_t> first{contacts.size()};
    ForEachBlock(contacts.size(), TypeCheckBlock,
                 [&](std::size_t begin, std::size_t end)
                 {
                     const auto unknown =
                         std::find_if(contacts.begin() + std::ptrdiff_t(begin), contacts.begin() + std::ptrdiff_t(end),
                                      [](const ContactData& contact) { return !IsKnownContactType(contact.type); });
                     const auto found = static_cast<std::size_t>(unknown - contacts.begin());
                     if (found == end)
                     {
                         return;
                     }
                     std::size_t seen = first.load(std::memory_order_relaxed);
                     while (found < seen && !first.compare_exchange_weak(seen, found, std::memory_order_relaxed))
                     {
                     }
                 });
    return first.load(std::memory_order_relaxed);
}

void CollisionDetection::AddContactConstraint(const ContactData& contact)
{
    if (!IsKnownContactType(contact.type))
    {
        ZANTIV_FAIL("Unknown contact constraint type");
        throw std::logic_error("Assert failed");
    }
    if (std::unique_ptr<ContactConstraint> constraint = MakeContactConstraint(contact))
    {
        contactBodies_.push_back(constraint->Bodies());
        contactConstraints_.push_back(std::move(constraint));
        contactTypes_.push_back(static_cast<std::uint8_t>(contact.type));
    }
    else
    {
        ZANTIV_LOG_VERBOSE("Contact initialization failed");
    }
}

void CollisionDetection::AddContactConstraints(const std::vector<ContactData>& contacts)
{
    AddContactConstraints(contacts, nullptr);
}

void CollisionDetection::AddContactConstraints(const std::vector<ContactData>& contacts, const CapsuleSides* sides)
{
    // The contacts before the first of an unknown type enter; that one fails as AddContactConstraint does.
    const std::size_t count = FirstOfUnknownType(contacts);
    std::vector<std::unique_ptr<ContactConstraint>> made = TakeSpareContacts(contacts, count);
    std::vector<std::uint8_t> types(count);
    if (madeBodies_.size() < count)
    {
        madeBodies_.resize(count);
    }
    std::atomic<bool> anyFailed{false};
    // Capsule contacts that will be the whole list are gathered for the capsule passes as they are made, while
    // they are at hand.
    const bool gather = sides != nullptr && contactConstraints_.empty() && SharesContactsOut();
    if (gather)
    {
        capsulePasses_.BeginGather(count, CurrentParticleStores());
    }
    const std::array<ParticleStore, 4> stores = CurrentParticleStores();
    // Runs of whole blocks of the passes' lanes.
    const std::size_t runs = (count + ObjectBlock - 1) / ObjectBlock;
    ForEachBlock(runs, 1,
                 [&](std::size_t firstRun, std::size_t endRun)
                 {
                     bool failed = false;
                     const std::size_t begin = firstRun * ObjectBlock;
                     const std::size_t end = std::min(count, endRun * ObjectBlock);
                     for (std::size_t i = begin; i < end; ++i)
                     {
                         made[i] = MakeContactConstraint(contacts[i], std::move(made[i]), sides, &stores);
                         types[i] = static_cast<std::uint8_t>(contacts[i].type);
                         // Filed for the waves while the constraint is at hand.
                         madeBodies_[i] = made[i] ? made[i]->Bodies() : ContactBodies{};
                         failed = failed || !made[i];
                     }
                     if (failed)
                     {
                         anyFailed.store(true, std::memory_order_relaxed);
                     }
                     if (gather)
                     {
                         capsulePasses_.Gather(begin, end, made, types);
                     }
                 });
    previousTypes_.clear();
    if (count > 0 && contactConstraints_.empty() && !anyFailed.load())
    {
        contactConstraints_.swap(made);
        contactTypes_.swap(types);
        contactBodies_.swap(madeBodies_);
        contactBodies_.resize(count);
    }
    else
    {
        AppendMadeContacts(made, types);
    }
    if (count < contacts.size())
    {
        AddContactConstraint(contacts[count]);
    }
}

void CollisionDetection::AppendMadeContacts(std::vector<std::unique_ptr<ContactConstraint>>& made,
                                            const std::vector<std::uint8_t>& types)
{
    contactConstraints_.reserve(contactConstraints_.size() + made.size());
    contactTypes_.reserve(contactConstraints_.size() + made.size());
    contactBodies_.reserve(contactConstraints_.size() + made.size());
    for (std::size_t i = 0; i < made.size(); ++i)
    {
        if (made[i])
        {
            contactConstraints_.push_back(std::move(made[i]));
            contactTypes_.push_back(types[i]);
            contactBodies_.push_back(madeBodies_[i]);
        }
        else
        {
            ZANTIV_LOG_VERBOSE("Contact initialization failed");
        }
    }
}

const ContactSchedule& CollisionDetection::Schedule()
{
    if (schedule_.ContactCount() != contactConstraints_.size())
    {
        schedule_.Build(contactBodies_);
    }
    return schedule_;
}

std::array<ParticleStore, 4> CollisionDetection::CurrentParticleStores() const
{
    std::array<ParticleStore, 4> stores;
    for (std::uint32_t engine = 0; engine < stores.size(); ++engine)
    {
        stores[engine] = manager_.GetParticleStore(engine);
    }
    return stores;
}

void CollisionDetection::CheckParticleStores()
{
    const std::array<ParticleStore, 4> stores = CurrentParticleStores();
    if (stores != particleStores_)
    {
        capsulePasses_.Settle();
        for (const std::unique_ptr<ContactConstraint>& contact : contactConstraints_)
        {
            contact->ForgetParticleStores();
        }
        capsulePasses_.Clear();
        particleStores_ = stores;
    }
}

void CollisionDetection::ResolvePenetrations(float dt)
{
    CheckParticleStores();
    if (capsulePasses_.Covers(contactConstraints_.size()))
    {
        capsulePasses_.ResolvePenetrations(dt);
        return;
    }
    capsulePasses_.Settle();
    Schedule().Run(
        [&](std::size_t c)
        {
            ContactConstraint& constraint = *contactConstraints_[c];
            constraint.ResolvePenetration(manager_, std::min(constraint.stiffness * dt, 1.0f));
        });
}

void CollisionDetection::SolveContactConstraints()
{
    CheckParticleStores();
    if (capsulePasses_.Covers(contactConstraints_.size()))
    {
        capsulePasses_.SolveVelocities();
        return;
    }
    capsulePasses_.Settle();
    Schedule().Run([&](std::size_t c) { contactConstraints_[c]->solveVelocityConstraint(manager_); });
}

void CollisionDetection::Visualize(IVisualizer& visualizer, const Zuvo_VisualizerSettings& settings)
{
    if ((settings.mode & VisualizerMode_ShowContacts) == 0)
    {
        return;
    }
    capsulePasses_.Settle();
    visualizer.SetColor(settings.contactColor);
    for (const auto& constraint : contactConstraints_)
    {
        const PBD::Vector3& start = constraint->data.contactPoint0;
        const PBD::Vector3 end =
            start + constraint->data.normal * (constraint->accumulatedNormalImpulse * settings.contactScale);
        const Zuvo_Vector3 line[2] = {PBD::ToZuvo(start), PBD::ToZuvo(end)};
        visualizer.DrawLines(line, 2, false);
    }
}

void CollisionDetection::Clear()
{
    mayCollide_.clear();
    std::vector<ContactData>().swap(pairContacts_);
    std::vector<ContactData>().swap(capsuleContacts_);
    std::vector<std::vector<ContactData>>().swap(narrowPhaseBlocks_);
    previousContacts_.clear();
    previousTypes_.clear();
    contactConstraints_.clear();
    contactTypes_.clear();
    contactBodies_.clear();
    madeBodies_.clear();
    for (auto& spares : spareContacts_)
    {
        spares.clear();
    }
    schedule_.Clear();
    capsulePasses_.Clear();
    capsuleSides_.Clear();
    if (gpuEnabled_)
    {
        collisionDetectionCL_->Clear();
    }
    candidatePairsValid_ = false;
    capsuleOverlapPairs_.clear();
    capsulePairs_.clear();
    candidatePairs_.clear();
    objects_.clear();
    objectTypes_.clear();
    groupObjects_.clear();
    groupObjectsValid_ = true;
    collidingGroupPairs_.Clear();
}

std::vector<std::int8_t> CollisionDetection::GetCollidableTypePairs() const
{
    std::vector<std::int8_t> flags;
    for (std::int32_t b = 0; b < static_cast<std::int32_t>(CollisionObjectTypeCount); ++b)
    {
        for (std::int32_t a = 0; a <= b; ++a)
        {
            const bool capsule = a == CollisionObjectType_Capsule || b == CollisionObjectType_Capsule;
            flags.push_back(!capsule && GetCollisionFunctions().HasCollisionFunction(a, b) ? 1 : 0);
        }
    }
    return flags;
}

void CollisionDetection::UpdateCandidatePairsAllObjects()
{
    if (candidatePairsValid_)
    {
        return;
    }
    mayCollide_.clear();
    candidatePairs_.clear();
    capsulePairs_.clear();
    std::vector<Zuvo_CollisionGroup> groups(objects_.size());
    for (std::uint32_t i = 0; i < objects_.size(); ++i)
    {
        groups[i] = GetObjectCollisionGroup(i);
    }
    for (std::uint32_t j = 1; j < objects_.size(); ++j)
    {
        for (std::uint32_t k = 0; k < j; ++k)
        {
            if (collidingGroupPairs_.Contains(groups[k], groups[j]))
            {
                AddCandidate(k, j);
            }
        }
    }
    candidatePairsValid_ = true;
}

void CollisionDetection::UpdateCandidatePairsCL()
{
    if (candidatePairsValid_ || !gpuEnabled_)
    {
        return;
    }
    mayCollide_.clear();
    candidatePairs_.clear();
    std::vector<std::int8_t> groupTable;
    std::unordered_map<Zuvo_CollisionGroup, std::uint32_t> groupIndices;
    collidingGroupPairs_.BuildLookupTable(groupTable, groupIndices);
    if (objects_.empty() || groupIndices.empty())
    {
        return;
    }
    // An object whose group is in no pair collides with nothing: it gets a group index of its own that no entry
    // of the (extended) table marks.
    const auto unpaired = static_cast<std::uint32_t>(groupIndices.size());
    groupTable.resize(groupTable.size() + unpaired + 1, 0);
    std::vector<std::uint32_t> objectGroups(objects_.size());
    std::vector<std::uint32_t> objectTypes(objects_.size());
    for (std::uint32_t i = 0; i < objects_.size(); ++i)
    {
        const auto found = groupIndices.find(GetObjectCollisionGroup(i));
        objectGroups[i] = found != groupIndices.end() ? found->second : unpaired;
        objectTypes[i] = static_cast<std::uint32_t>(objects_[i]->GetType());
    }
    for (const IndexPair& pair :
         collisionDetectionCL_->FilterCollisionPairs(groupTable, objectGroups, GetCollidableTypePairs(), objectTypes))
    {
        candidatePairs_.emplace_back(pair.first, pair.second);
    }
    candidatePairsValid_ = true;
}

} // namespace Zuvo
} // namespace Zantiv
