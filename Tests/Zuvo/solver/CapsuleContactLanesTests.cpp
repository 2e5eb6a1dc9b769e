// Capsule contacts four to a block: the push-out and the velocity passes give every contact, in any lane and next
// to any other contacts, the bits its own constraint gives, and hand those bits back to it.
#include "Zuvo/solver/CapsuleContactLanes.h"
#include "Zuvo/solver/RigidContactConstraints.h"

#include "Tests/Zuvo/ZuvoTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace CapsuleContactLanesTests
{

using Zantiv::Zuvo::CapsuleCapsuleContactConstraint;
using Zantiv::Zuvo::CapsuleContactLanes;
using Zantiv::Zuvo::CapsuleSide;
using Zantiv::Zuvo::ContactData;
using Zantiv::Zuvo::LaneCorrection;
using Zantiv::Zuvo::ParticleCorrection;
using Zantiv::Zuvo::PBD::Matrix3;
using Zantiv::Zuvo::PBD::Vector3;

constexpr float Dt = 1.0f / 24.0f;
constexpr std::size_t Lanes = CapsuleContactLanes::Lanes;

// What sets a contact apart from a plain overlap of two movable capsules.
struct Kind
{
    const char* name;
    float inverseMasses[2];
    /// Added to the contact's gap: positive keeps the capsules apart.
    float gap;
    float stiffness;
    float friction;
    /// Scales the bodies' inverse inertia (a huge one makes corrections overflow).
    float inertiaScale;
};

const Kind Kinds[] = {
    {"overlapping", {1.0f, 0.5f}, -0.01f, 10.0f, 0.3f, 1.0f},
    {"first capsule pinned", {0.0f, 1.0f}, -0.01f, 10.0f, 0.3f, 1.0f},
    {"second capsule pinned", {2.0f, 0.0f}, -0.02f, 10.0f, 0.3f, 1.0f},
    {"both pinned", {0.0f, 0.0f}, -0.01f, 10.0f, 0.3f, 1.0f},
    {"apart", {1.0f, 1.0f}, 0.02f, 10.0f, 0.3f, 1.0f},
    {"stiff enough to push it all out", {1.0f, 1.0f}, -0.01f, 1000.0f, 0.3f, 1.0f},
    {"no stiffness", {1.0f, 1.0f}, -0.01f, 0.0f, 0.3f, 1.0f},
    {"sticking", {1.0f, 1.0f}, -0.01f, 10.0f, 50.0f, 1.0f},
    {"frictionless", {1.0f, 1.0f}, -0.01f, 10.0f, 0.0f, 1.0f},
    {"corrections overflow", {1.0f, 1.0f}, -0.01f, 10.0f, 0.3f, 3e38f},
};

Vector3 RandomVector(std::mt19937& random, float scale)
{
    std::uniform_real_distribution<float> value(-scale, scale);
    return Vector3(value(random), value(random), value(random));
}

// A capsule body with random motion: centre, velocities and an inertia of the capsule's kind, s (I - a a^T).
CapsuleSide Side(std::mt19937& random, float inverseMass, float inertiaScale, std::uint32_t firstParticle)
{
    CapsuleSide side;
    side.particleIds[0] = firstParticle;
    side.particleIds[1] = firstParticle + 1;
    side.frictionCoefficient = 0.0f;
    side.restitutionCoefficient = 0.5f;
    side.inverseMasses[0] = inverseMass;
    side.inverseMasses[1] = inverseMass;
    side.body.inverseMass = inverseMass;
    side.body.position = RandomVector(random, 1.0f);
    side.body.velocity = RandomVector(random, 2.0f);
    side.body.angularVelocity = RandomVector(random, 3.0f);
    const Vector3 axis = RandomVector(random, 1.0f).normalized();
    side.leverArms[0] = 0.025f * axis;
    side.leverArms[1] = -0.025f * axis;
    side.body.inverseInertia = (inertiaScale * inverseMass * 1600.0f) * (Matrix3::Identity() - axis * axis.transpose());
    return side;
}

CapsuleCapsuleContactConstraint MakeContact(std::mt19937& random, const Kind& kind, std::uint32_t index)
{
    CapsuleSide sides[2] = {Side(random, kind.inverseMasses[0], kind.inertiaScale, 4 * index),
                            Side(random, kind.inverseMasses[1], kind.inertiaScale, 4 * index + 2)};
    sides[0].frictionCoefficient = kind.friction;
    ContactData data;
    data.type = Zantiv::Zuvo::ContactType_CapsuleCapsule;
    data.id1 = 2 * index;
    data.id2 = 2 * index + 1;
    data.normal = RandomVector(random, 1.0f).normalized();
    data.contactPoint2 = sides[1].body.position + RandomVector(random, 0.01f);
    data.contactPoint1 = data.contactPoint2 + kind.gap * data.normal;
    data.distance = kind.gap;
    CapsuleCapsuleContactConstraint contact;
    EXPECT_TRUE(contact.InitFromSides(sides[0], sides[1], data, kind.stiffness));
    return contact;
}

// A particle's value after a correction: what the passes add, one after the other.
Vector3 Corrected(Vector3 value, const ParticleCorrection& correction)
{
    return correction.apply != 0 ? Vector3(value + correction.first + correction.second) : value;
}

Vector3 Corrected(Vector3 value, const LaneCorrection& correction)
{
    return Vector3(value + correction.first + correction.second);
}

bool SameBits(const Vector3& a, const Vector3& b)
{
    return std::memcmp(a.data(), b.data(), sizeof(float) * 3) == 0;
}

// What the passes change of a contact, float by float.
std::vector<float> State(const CapsuleCapsuleContactConstraint& contact)
{
    std::vector<float> values = {contact.accumulatedNormalImpulse};
    const auto add = [&](const auto& field)
    {
        const auto* floats = reinterpret_cast<const float*>(&field);
        const std::size_t bytes = sizeof(field);
        values.insert(values.end(), floats, floats + bytes / sizeof(float));
    };
    add(contact.data);
    add(contact.bodies);
    return values;
}

// The same bits, or both not a number: the sign a compiler gives a NaN depends on how it arranges an expression
// (Clang turns x - a b into x + (-a) b), so no two builds need agree on it.
bool SameState(const std::vector<float>& a, const std::vector<float>& b)
{
    for (std::size_t k = 0; k < a.size(); ++k)
    {
        if (std::memcmp(&a[k], &b[k], sizeof(float)) != 0 && !(std::isnan(a[k]) && std::isnan(b[k])))
        {
            return false;
        }
    }
    return a.size() == b.size();
}

// Runs the push-out and five velocity passes on each contact alone and on all of them in lanes; every particle
// value a correction reaches (a particle per contact end, starting at -0 and at a random value) and every
// contact's state must agree bit for bit.
void ExpectLanesMatchContacts(std::vector<CapsuleCapsuleContactConstraint> contacts, const std::string& what)
{
    std::vector<CapsuleCapsuleContactConstraint> alone = contacts;
    CapsuleContactLanes lanes;
    lanes.Resize(contacts.size());
    std::vector<const CapsuleCapsuleContactConstraint*> loaded;
    std::vector<CapsuleCapsuleContactConstraint*> stored;
    for (CapsuleCapsuleContactConstraint& contact : contacts)
    {
        loaded.push_back(&contact);
        stored.push_back(&contact);
    }
    const auto blockSize = [&](std::size_t block) { return std::min(Lanes, contacts.size() - block * Lanes); };
    for (std::size_t block = 0; block < lanes.BlockCount(); ++block)
    {
        lanes.Load(block, &loaded[block * Lanes], blockSize(block));
    }
    // Each contact end's particle has a slot of its own; the empty lanes write past them.
    std::vector<std::uint32_t> slots(4 * Lanes * lanes.BlockCount());
    for (std::uint32_t k = 0; k < slots.size(); ++k)
    {
        slots[k] = std::min<std::uint32_t>(k, 4 * std::uint32_t(contacts.size()));
    }
    std::vector<LaneCorrection> corrections(4 * contacts.size() + 1);
    std::mt19937 random(7);
    for (int pass = 0; pass < 6; ++pass)
    {
        for (std::size_t block = 0; block < lanes.BlockCount(); ++block)
        {
            if (pass == 0)
            {
                lanes.PushOut(block, Dt, corrections.data(), &slots[4 * Lanes * block]);
            }
            else
            {
                lanes.SolveVelocities(block, corrections.data(), &slots[4 * Lanes * block]);
            }
        }
        for (std::size_t c = 0; c < contacts.size(); ++c)
        {
            ParticleCorrection made[4];
            ParticleCorrection* const targets[4] = {&made[0], &made[1], &made[2], &made[3]};
            if (pass == 0)
            {
                alone[c].PenetrationCorrections(std::min(alone[c].stiffness * Dt, 1.0f), targets);
            }
            else
            {
                alone[c].VelocityCorrections(targets);
            }
            for (std::size_t i = 0; i < 4; ++i)
            {
                for (const Vector3& start : {Vector3(-0.0f, -0.0f, -0.0f), RandomVector(random, 1.0f)})
                {
                    EXPECT_TRUE(SameBits(Corrected(start, made[i]), Corrected(start, corrections[4 * c + i])))
                        << what << ", contact " << c << ", particle " << i << ", pass " << pass;
                }
            }
        }
    }
    for (std::size_t block = 0; block < lanes.BlockCount(); ++block)
    {
        lanes.Store(block, &stored[block * Lanes], blockSize(block));
    }
    for (std::size_t c = 0; c < contacts.size(); ++c)
    {
        EXPECT_TRUE(SameState(State(contacts[c]), State(alone[c]))) << what << ", contact " << c;
    }
}

TEST(CapsuleContactLanes, EveryKindOfContactGetsTheBitsOfItsConstraintInEveryLane)
{
    // Each kind in each lane of a block, between contacts of other kinds.
    for (std::size_t kind = 0; kind < std::size(Kinds); ++kind)
    {
        for (std::size_t lane = 0; lane < Lanes; ++lane)
        {
            std::mt19937 random{std::uint32_t(17 * kind + lane)};
            std::vector<CapsuleCapsuleContactConstraint> contacts;
            for (std::size_t k = 0; k < Lanes; ++k)
            {
                const Kind& of = k == lane ? Kinds[kind] : Kinds[(kind + k + 1) % std::size(Kinds)];
                contacts.push_back(MakeContact(random, of, std::uint32_t(k)));
            }
            ExpectLanesMatchContacts(contacts, std::string(Kinds[kind].name) + " in lane " + std::to_string(lane));
        }
    }
}

TEST(CapsuleContactLanes, BlocksPartlyFilledLeaveTheirEmptyLanesOut)
{
    // Counts that leave the last block one to three lanes short, contacts of mixed kinds.
    for (const std::size_t count : {1u, 2u, 3u, 5u, 7u, 9u})
    {
        std::mt19937 random{std::uint32_t(count)};
        std::vector<CapsuleCapsuleContactConstraint> contacts;
        for (std::size_t k = 0; k < count; ++k)
        {
            contacts.push_back(MakeContact(random, Kinds[k % 3], std::uint32_t(k)));
        }
        ExpectLanesMatchContacts(contacts, std::to_string(count) + " contacts");
    }
}

TEST(CapsuleContactLanes, OverflowingCorrectionsAreReportedAndLeftOut)
{
    ZuvoTesting::LogCapture log;
    std::mt19937 random(3);
    std::vector<CapsuleCapsuleContactConstraint> contacts = {MakeContact(random, Kinds[0], 0),
                                                             MakeContact(random, Kinds[9], 1)};
    CapsuleContactLanes lanes;
    lanes.Resize(contacts.size());
    const CapsuleCapsuleContactConstraint* loaded[2] = {&contacts[0], &contacts[1]};
    lanes.Load(0, loaded, 2);
    std::vector<std::uint32_t> slots(4 * Lanes);
    for (std::uint32_t k = 0; k < slots.size(); ++k)
    {
        slots[k] = k;
    }
    std::vector<LaneCorrection> corrections(slots.size());
    lanes.SolveVelocities(0, corrections.data(), slots.data());
    EXPECT_EQ(log.Count(3, "Contact velocity correction not finite"), 1) << "the overflowing contact alone";
    for (std::size_t i = 4; i < 8; ++i)
    {
        EXPECT_TRUE(SameBits(Corrected(Vector3(1, 2, 3), corrections[i]), Vector3(1, 2, 3))) << i;
    }
}

} // namespace CapsuleContactLanesTests
