// The byte layouts of the records clients, capture files and kernels share, and the global id rules.
#include "Zuvo/solver/GlobalId.h"
#include "Zuvo/solver/Zuvo.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>

namespace RecordLayoutTests
{

struct Field
{
    const char* name;
    std::size_t offset;
    std::size_t expected;
};

TEST(RecordLayout, DescriptionFieldsSitAtTheirOffsets)
{
    const Field fields[] = {
        {"particle id", offsetof(Zuvo_ParticleDescription, id), 0},
        {"particle x", offsetof(Zuvo_ParticleDescription, x), 4},
        {"particle v", offsetof(Zuvo_ParticleDescription, v), 16},
        {"particle mass", offsetof(Zuvo_ParticleDescription, mass), 28},
        {"particle type", offsetof(Zuvo_ParticleDescription, type), 32},
        {"particle collisionGroup", offsetof(Zuvo_ParticleDescription, collisionGroup), 36},
        {"particle radius", offsetof(Zuvo_ParticleDescription, radius), 40},
        {"particle friction", offsetof(Zuvo_ParticleDescription, frictionCoefficient), 52},
        {"particle restitution", offsetof(Zuvo_ParticleDescription, restitutionCoefficient), 56},
        {"particle rotation", offsetof(Zuvo_ParticleDescription, rotation), 60},
        {"particle angularVelocity", offsetof(Zuvo_ParticleDescription, angularVelocity), 76},
        {"particle inertiaMoment", offsetof(Zuvo_ParticleDescription, inertiaMoment), 88},
        {"particle polygonMesh", offsetof(Zuvo_ParticleDescription, polygonMesh), 104},
        {"particle size", sizeof(Zuvo_ParticleDescription), 112},
        {"constraint id", offsetof(Zuvo_ConstraintDescription, id), 0},
        {"constraint type", offsetof(Zuvo_ConstraintDescription, type), 4},
        {"constraint particleIds", offsetof(Zuvo_ConstraintDescription, particleIds), 8},
        {"constraint stiffness", offsetof(Zuvo_ConstraintDescription, stiffness), 24},
        {"constraint collisionGroup", offsetof(Zuvo_ConstraintDescription, collisionGroup), 36},
        {"constraint radius", offsetof(Zuvo_ConstraintDescription, radius), 40},
        {"constraint friction", offsetof(Zuvo_ConstraintDescription, frictionCoefficient), 44},
        {"constraint restitution", offsetof(Zuvo_ConstraintDescription, restitutionCoefficient), 48},
        {"constraint size", sizeof(Zuvo_ConstraintDescription), 52},
        {"visualizer size", sizeof(Zuvo_VisualizerSettings), 104},
        {"parameters size", sizeof(Zuvo_SolverParams), 44},
        {"parameters hasOpenCL", offsetof(Zuvo_SolverParams, hasOpenCL), 32},
    };
    for (const Field& field : fields)
    {
        EXPECT_EQ(field.offset, field.expected) << field.name;
    }
    EXPECT_EQ(sizeof(Zuvo_ParticleDescription[2]), 224u) << "array stride";
    EXPECT_EQ(sizeof(Zuvo_ConstraintDescription[2]), 104u) << "array stride";
}

TEST(RecordLayout, GlobalIdsCombineEngineAndLocalId)
{
    using namespace Zantiv::Zuvo;
    EXPECT_EQ(MakeGlobalId(0x3FFFFFFF, 1), 0x7FFFFFFFu);
    EXPECT_EQ(MakeGlobalId(5, 3), 0xC0000005u);
    EXPECT_EQ(GetEngineId(0x7FFFFFFF), 1u);
    EXPECT_EQ(GetLocalId(0x7FFFFFFF), 0x3FFFFFFFu);
    for (const auto& [local, engine] : {std::pair<unsigned, unsigned>{0x40000000u, 0u}, {0u, 4u}})
    {
        try
        {
            MakeGlobalId(local, engine);
            ADD_FAILURE() << local << " " << engine;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ(error.what(), "Local id or solver id exceeds available range.");
        }
    }
}

TEST(RecordLayout, ConstraintParticleCountsFollowTheType)
{
    const std::pair<int, unsigned> cases[] = {{0, 2},  {1, 3},  {2, 2},  {3, 3},  {4, 4},  {5, 2},  {6, 3},
                                              {7, 3},  {8, 4},  {9, 2},  {10, 3}, {11, 2}, {12, 3}, {13, 2},
                                              {14, 2}, {15, 4}, {16, 4}, {17, 2}, {99, 2}, {-1, 2}};
    for (const auto& [type, count] : cases)
    {
        EXPECT_EQ(Zantiv::Zuvo::GetConstraintParticleCount(type), count) << type;
    }
}

} // namespace RecordLayoutTests
