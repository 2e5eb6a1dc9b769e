// The solver's CPU collision pipeline: one collision object per collidable particle and collider capsule, candidate
// pairs from the colliding group pairs, a parallel narrow phase by a table of pair tests, capsule pairs on the CPU
// or the GPU, and contact constraints solved in the contact passes of every step.
#pragma once

#include "Zuvo/solver/CapsuleContactPasses.h"
#include "Zuvo/solver/CapsuleSides.h"
#include "Zuvo/solver/CollidingGroupPairs.h"
#include "Zuvo/solver/CollisionObjects.h"
#include "Zuvo/solver/ContactData.h"
#include "Zuvo/solver/ContactSchedule.h"
#include "Zuvo/solver/GlobalIdSet.h"
#include "Zuvo/solver/ISolverManager.h"
#include "Zuvo/solver/Zuvo.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Zantiv
{
namespace Zuvo
{

class CollisionDetectionCL;

/// How candidate pairs are found. GroupPairs: every pair of objects of colliding groups, listed once after each
/// change. Spatial: pairs among point particles, spheres and Elastons are found in every detection through a grid
/// of their bounding spheres (the same contacts, without testing pairs that are far apart); pairs with a plane,
/// a mesh or a capsule keep to the group lists.
enum class CollisionBroadPhase
{
    GroupPairs,
    Spatial
};
/// How the CPU finds pairs of collider capsules. Grid: in every detection, from a uniform grid over their boxes.
/// AllPairs: every pair of capsules of colliding groups, listed once after each change and filtered by their boxes
/// in every detection (the reference the grid is measured against; its list grows with the square of the
/// capsules). Both give the same contacts in the same order.
enum class CapsuleBroadPhase
{
    Grid,
    AllPairs
};
class ContactConstraint;
class ISolverManager;
class OpenCLAdapter;

/// Used from the solver's thread; its passes over objects and contacts run on worker threads, each task reading
/// solver state and writing only what the serial pass would write there. Contacts enter in candidate-pair order
/// and every pass gives the same bits whatever the number of threads.
class CollisionDetection
{
public:
    explicit CollisionDetection(ISolverManager& manager);
    CollisionDetection(const CollisionDetection&) = delete;
    CollisionDetection& operator=(const CollisionDetection&) = delete;
    virtual ~CollisionDetection();

    /// Reserves room for objects and, with an initialised adapter, builds the GPU capsule path (null: CPU only).
    void Initialize(OpenCLAdapter* adapter);
    /// An object for a particle by its type (1 sphere, 2 mesh, 3 plane, 5 ellipsoid Elaston, 0 and 4 point
    /// particle; other types none).
    void AddParticleObject(Zuvo_GlobalId id, std::int32_t particleType);
    /// An object for a collider capsule constraint (type 2 only).
    void AddConstraintObject(Zuvo_GlobalId id, std::int32_t constraintType);
    /// Removes the objects of a particle (isParticle) or constraint.
    void RemoveObject(Zuvo_GlobalId id, bool isParticle);
    /// RemoveObject for every element of the set, in one pass over the objects.
    void RemoveObjects(const GlobalIdSet& ids, bool isParticle);
    void AddCollidingGroupPair(Zuvo_CollisionGroup a, Zuvo_CollisionGroup b);
    void RemoveCollidingGroupPair(Zuvo_CollisionGroup a, Zuvo_CollisionGroup b);
    /// Groups of particles or constraints changed: objects are filed again at the next detection.
    void InvalidateGroups();
    /// GroupPairs unless set; takes effect at the next detection.
    void SetBroadPhase(CollisionBroadPhase broadPhase);
    CollisionBroadPhase GetBroadPhase() const { return broadPhase_; }
    /// Grid unless set; takes effect at the next detection. The GPU path and its fallback always use the grid.
    void SetCapsuleBroadPhase(CapsuleBroadPhase broadPhase);
    CapsuleBroadPhase GetCapsuleBroadPhase() const { return capsuleBroadPhase_; }
    /// The capsule pairs (object indices) of colliding groups that share no particle and whose boxes overlap, as
    /// the last refresh left the objects, in the order the all-pairs lists give them: by colliding group pair,
    /// then by the later object of the pair's first group, then by the object of its second group.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> FindCapsulePairs() const;
    /// One detection: refresh objects, candidate pairs, narrow phase, capsules, new contact constraints.
    void DetectCollisions();
    /// Pushes out the overlaps of the contacts of the last detection by position, in their order: each contact
    /// takes away the fraction stiffness × dt of its overlap (all of it at most), its stiffness being the
    /// solver parameter of its kind. Runs after DetectCollisions and before the engines' velocity preparation.
    void ResolvePenetrations(float dt);
    /// One velocity pass over every contact constraint, in order.
    void SolveContactConstraints();
    /// With VisualizerMode_ShowContacts: one line per contact along its normal, scaled by its normal impulse.
    void Visualize(IVisualizer& visualizer, const Zuvo_VisualizerSettings& settings);
    /// Drops objects, contacts, group pairs and GPU buffers; the GPU program stays built.
    void Clear();
    /// Turns one contact into a constraint; discards it (Verbose "Contact initialization failed") when its set-up
    /// fails. A contact type outside 0-4 is an assertion failure raised as std::logic_error.
    void AddContactConstraint(const ContactData& contact);
    /// AddContactConstraint for each contact in order, the set-ups side by side.
    void AddContactConstraints(const std::vector<ContactData>& contacts);

    /// Narrow-phase tests (the table's entries).
    static void CollideParticleParticle(CollisionDetection& detection, const CollisionObject& a,
                                        const CollisionObject& b, std::vector<ContactData>& contacts);
    static void CollideParticleSphere(CollisionDetection& detection, const CollisionObject& a, const CollisionObject& b,
                                      std::vector<ContactData>& contacts);
    static void CollideParticlePlane(CollisionDetection& detection, const CollisionObject& a, const CollisionObject& b,
                                     std::vector<ContactData>& contacts);
    static void CollideParticleCollisionMesh(CollisionDetection& detection, const CollisionObject& a,
                                             const CollisionObject& b, std::vector<ContactData>& contacts);
    /// CollideParticleCollisionMesh for count particles and one mesh collider, in that order, the same contacts;
    /// the mesh's searches of several particles run side by side.
    static void CollideParticlesCollisionMesh(CollisionDetection& detection, const CollisionObject* const* particles,
                                              std::size_t count, const CollisionObject& mesh,
                                              std::vector<ContactData>& contacts);
    static void CollideCapsuleCapsule(CollisionDetection& detection, const CollisionObject& a, const CollisionObject& b,
                                      std::vector<ContactData>& contacts);
    static void CollideSphereElaston(CollisionDetection& detection, const CollisionObject& a, const CollisionObject& b,
                                     std::vector<ContactData>& contacts);
    static void CollidePlaneElaston(CollisionDetection& detection, const CollisionObject& a, const CollisionObject& b,
                                    std::vector<ContactData>& contacts);
    static void CollideCollisionMeshElaston(CollisionDetection& detection, const CollisionObject& a,
                                            const CollisionObject& b, std::vector<ContactData>& contacts);
    static void CollideElastonElaston(CollisionDetection& detection, const CollisionObject& a, const CollisionObject& b,
                                      std::vector<ContactData>& contacts);

    /// Dispatches one pair through the table in type order.
    void CollideObjects(const CollisionObject& a, const CollisionObject& b, std::vector<ContactData>& contacts);
    bool ContainsObject(const CollisionObject& object) const;
    Zuvo_CollisionGroup GetObjectCollisionGroup(std::uint32_t objectIndex) const;
    /// 21 flags in triangular order: set for type pairs with a test where neither type is a capsule.
    std::vector<std::int8_t> GetCollidableTypePairs() const;
    /// The candidate builders without a caller in the step: all object pairs by group test, and the GPU filter.
    void UpdateCandidatePairsAllObjects();
    void UpdateCandidatePairsCL();

    ISolverManager& GetSolverManager() { return manager_; }
    float GetCollisionTolerance() const { return collisionTolerance_; }
    const CollidingGroupPairs& GetCollidingGroupPairs() const { return collidingGroupPairs_; }
    const std::vector<std::unique_ptr<CollisionObject>>& GetObjects() const { return objects_; }
    /// The contacts of the last detection, brought up to date with the capsule passes run on them.
    const std::vector<std::unique_ptr<ContactConstraint>>& GetContactConstraints() const
    {
        capsulePasses_.Settle();
        return contactConstraints_;
    }
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& GetCandidatePairs() const { return candidatePairs_; }
    bool IsGpuEnabled() const { return gpuEnabled_; }
    /// Whether the contact passes of the last detection's contacts run as capsule passes (not in waves).
    bool RunsCapsulePasses() const { return capsulePasses_.Covers(contactConstraints_.size()); }

private:
    void AddObject(std::unique_ptr<CollisionObject> object);
    void BuildGroupObjectMap();
    void UpdateCandidatePairs();
    void AddGroupPairCandidates(Zuvo_CollisionGroup a, Zuvo_CollisionGroup b);
    void AddCandidate(std::uint32_t first, std::uint32_t second);
    /// Whether capsule pairs are listed with the candidates: the CPU's all-pairs capsule path.
    bool ListsCapsulePairs() const;
    bool CapsulesShareParticle(std::uint32_t first, std::uint32_t second) const;
    void RefreshObjects();
    /// Updates a live object of the type, a point particle's position read from stores (the engines' stores as the
    /// manager gives them now).
    void UpdateObject(CollisionObject& object, CollisionObjectType type, const std::array<ParticleStore, 4>& stores);
    /// Drops the objects alive marks 0, the others keeping their order.
    void RemoveGoneObjects(const std::vector<std::uint8_t>& alive);
    /// The contact as a set-up constraint, in spare (a constraint of a past detection) when that is of the contact's
    /// type; null when its type is unknown or its set-up fails.
    /// A capsule contact takes its capsules from sides when they hold both; a particle's contact with a collider
    /// takes the particle's engine store from stores (the engines' stores as the manager gives them now) when set.
    std::unique_ptr<ContactConstraint>
    MakeContactConstraint(const ContactData& contact, std::unique_ptr<ContactConstraint> spare = nullptr,
                          const CapsuleSides* sides = nullptr,
                          const std::array<ParticleStore, 4>* stores = nullptr) const;
    /// AddContactConstraints, capsule contacts taking their capsules from sides (null: from the manager).
    void AddContactConstraints(const std::vector<ContactData>& contacts, const CapsuleSides* sides);
    /// Reads every capsule for the set-up of this detection's capsule contacts.
    void LoadCapsuleSides();
    /// Keeps the contact constraints, in their places, for the next detection's contacts.
    void KeepContactsForReuse();
    /// Moves the kept constraints from begin on into the spares of their types; those before begin stay kept.
    void SpareLeftOvers(std::size_t begin);
    /// A constraint, or null, for each of the first count contacts, for its set-up: in the first call of a
    /// detection the kept constraint of its place when that is of its type, else a spare of its type while there
    /// are any. Leaves no constraint kept.
    std::vector<std::unique_ptr<ContactConstraint>> TakeSpareContacts(const std::vector<ContactData>& contacts,
                                                                      std::size_t count);
    /// Appends the constraints made (null ones failed their set-up) with their types, in order.
    void AppendMadeContacts(std::vector<std::unique_ptr<ContactConstraint>>& made,
                            const std::vector<std::uint8_t>& types);
    static bool IsKnownContactType(std::int32_t type);
    /// The position of the first contact of an unknown type; the number of contacts when there is none.
    static std::size_t FirstOfUnknownType(const std::vector<ContactData>& contacts);
    /// Whether the parallel switch is on and more than one thread may run.
    static bool SharesContactsOut();
    /// The waves of the current contacts, built again when contacts were added since.
    const ContactSchedule& Schedule();
    /// The particle stores of every engine as the manager gives them now.
    std::array<ParticleStore, 4> CurrentParticleStores() const;
    /// Tells the contacts to drop the particle stores they kept when a store moved since their set-up.
    void CheckParticleStores();
    /// Appends the pairs of spatially paired objects whose bounding spheres overlap and whose groups collide,
    /// each the way round the group lists would give it.
    void AddSpatialCandidates(std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs);
    /// The contacts of the pairs, in pair order, in place of what contacts held; capsulePairs when every pair is
    /// one of two capsules.
    void RunNarrowPhase(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs,
                        std::vector<ContactData>& contacts, bool capsulePairs = false);
    /// Tests pairs [begin, end) in order, the consecutive pairs of particles with one mesh collider together.
    void TestPairs(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs, std::size_t begin,
                   std::size_t end, std::vector<ContactData>& contacts);
    /// How many pairs from begin on pair a particle with the mesh collider of the pair at begin (0 when that pair
    /// is not such a pair); at most end - begin.
    std::size_t ParticleMeshRun(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs, std::size_t begin,
                                std::size_t end) const;
    /// The object's type as the last refresh filed it.
    CollisionObjectType TypeOf(std::uint32_t object) const;
    /// CollideObjects for two objects by index, their types as filed.
    void CollidePair(std::uint32_t first, std::uint32_t second, std::vector<ContactData>& contacts);
    /// Copies the contacts of the first blockCount narrow-phase blocks into contacts, in block order.
    void JoinBlockContacts(std::size_t blockCount, std::vector<ContactData>& contacts);
    /// The object indices of the capsules, in object order.
    std::vector<std::uint32_t> CapsuleObjects() const;
    /// When the capsules that collide are all of one self-colliding group, all with finite boxes, and the table
    /// tests capsule pairs with CollideCapsuleCapsule: the contacts RunNarrowPhase gives FindCapsulePairs' pairs,
    /// in place of what contacts held, found in one pass of blocks of capsules; false, contacts untouched, otherwise.
    bool CollideCapsulesOfOneGroup(std::vector<ContactData>& contacts);
    void FilterCapsulePairsByBounds();
    /// The capsule contacts in place of what contacts held.
    void DetectCapsuleCollisions(std::vector<ContactData>& contacts);
    /// False, with no contacts added, when a cell of the GPU grid was full.
    bool DetectCapsuleCollisionsCL(std::vector<ContactData>& contacts);

    std::vector<std::unique_ptr<CollisionObject>> objects_;
    /// The objects' types as the last refresh found them; empty after objects were added or removed since.
    std::vector<CollisionObjectType> objectTypes_;
    std::map<Zuvo_CollisionGroup, std::vector<std::uint32_t>> groupObjects_;
    /// False when objects were removed or groups changed: the map is rebuilt from the objects before use.
    bool groupObjectsValid_ = true;
    std::vector<std::unique_ptr<ContactConstraint>> contactConstraints_;
    /// The contact type of each constraint, and what it touches as its set-up left it.
    std::vector<std::uint8_t> contactTypes_;
    std::vector<ContactBodies> contactBodies_;
    /// What the constraints of the set-ups under way touch, by contact, in its first entries; it holds the last
    /// detection's list, so that its entries need not be set up again.
    std::vector<ContactBodies> madeBodies_;
    /// The last detection's constraints and their types, until this detection's contacts take them.
    std::vector<std::unique_ptr<ContactConstraint>> previousContacts_;
    std::vector<std::uint8_t> previousTypes_;
    /// Per place, whether its kept constraint is of the new contact's type; kept with its room.
    std::vector<std::uint8_t> takenInPlace_;
    /// The constraints of past detections, by contact type, set up again for new contacts instead of allocating.
    std::array<std::vector<std::unique_ptr<ContactConstraint>>, ContactType_CollisionMeshElaston + 1> spareContacts_;
    ContactSchedule schedule_;
    /// The passes of a detection whose contacts are all capsule contacts; the waves otherwise.
    CapsuleContactPasses capsulePasses_;
    /// The capsules of this detection's capsule contacts while their set-ups run.
    CapsuleSides capsuleSides_;
    /// The particle stores the contacts' set-up saw.
    std::array<ParticleStore, 4> particleStores_;
    ISolverManager& manager_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> candidatePairs_;
    bool candidatePairsValid_ = false;
    /// Whether the last refresh found a live capsule: without one, a detection skips the capsule search.
    bool hasCapsules_ = false;
    /// Per object, whether its group is in a colliding group pair; made with the candidate pairs.
    std::vector<std::uint8_t> mayCollide_;
    /// Per object, whether its particle or constraint was alive at the last refresh.
    std::vector<std::uint8_t> aliveObjects_;
    CollisionBroadPhase broadPhase_ = CollisionBroadPhase::GroupPairs;
    CapsuleBroadPhase capsuleBroadPhase_ = CapsuleBroadPhase::Grid;
    /// With the spatial broad phase: the candidate pairs followed by this detection's spatial pairs.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> narrowPhasePairs_;
    /// Each detection's contacts of the candidate pairs and of capsules, and the narrow phase's lists by block: kept
    /// from detection to detection with their room.
    std::vector<ContactData> pairContacts_;
    std::vector<ContactData> capsuleContacts_;
    std::vector<std::vector<ContactData>> narrowPhaseBlocks_;
    CollidingGroupPairs collidingGroupPairs_;
    bool gpuEnabled_ = false;
    std::unique_ptr<CollisionDetectionCL> collisionDetectionCL_;
    std::vector<std::uint64_t> capsulePairs_;
    std::vector<std::int32_t> capsuleOverlapPairs_;
    float collisionTolerance_ = 0.01f;
    float contactStiffnessParticleRigidBody_ = 100.0f;
    float contactStiffnessRigidBody_ = 1.0f;
};

} // namespace Zuvo
} // namespace Zantiv
