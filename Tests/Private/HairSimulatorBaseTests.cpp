#include "Private/HairSimulatorBase.h"
#include "Tests/Private/ConstantForceField.h"
#include "Tests/Private/HairTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace HairSimulatorBaseTests
{

using namespace HairTestSupport;
using Zantiv::Hirsuvel::AnimatedPolygonMesh;
using Zantiv::Hirsuvel::HairSimulatorBase;
using Zantiv::Hirsuvel::MeshAnimationType;

TEST(HairSimulatorBase, StartsEmptyWithTheTopologyChanged)
{
    const HairSimulatorBase simulator;
    EXPECT_EQ(simulator.GetHair(), nullptr);
    EXPECT_EQ(simulator.GetBaseMesh(), nullptr);
    EXPECT_TRUE(simulator.CollisionMeshes().empty());
    EXPECT_TRUE(simulator.ForceFields().empty());
    EXPECT_TRUE(simulator.IsTopologyChanged());
    EXPECT_FALSE(simulator.HasRecordedData());
    EXPECT_FALSE(simulator.IsSimulating());

    const AnimatedPolygonMesh mesh;
    EXPECT_EQ(mesh.mesh.GetVertexCount(), 0u);
    EXPECT_EQ(mesh.transform, StrandTransform::Identity());
    EXPECT_EQ(mesh.animationType, MeshAnimationType::Static);
    EXPECT_EQ(static_cast<int>(MeshAnimationType::Animated), 1);
    EXPECT_EQ(static_cast<int>(MeshAnimationType::Deformed), 2);
}

TEST(HairSimulatorBase, SetHairRaisesTheFlagOnlyWhenACountChanges)
{
    TestHair two;
    FillHair(two, {{Vector3(0, 0, 0), Vector3(0, 1, 0)}, {Vector3(1, 0, 0), Vector3(1, 1, 0)}});
    TestHair sameCounts;
    FillHair(sameCounts, {{Vector3(5, 0, 0), Vector3(5, 2, 0)}, {Vector3(6, 0, 0), Vector3(6, 2, 0)}});
    TestHair morePoints;
    FillHair(morePoints,
             {{Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 2, 0)}, {Vector3(1, 0, 0), Vector3(1, 1, 0)}});
    TestHair moreStrands;
    FillHair(moreStrands, {{Vector3(0, 0, 0), Vector3(0, 1, 0)}, {Vector3(1, 0, 0)}, {Vector3(2, 0, 0)}});

    struct Case
    {
        const char* what;
        TestHair* hair;
        bool changed;
    };
    const Case cases[] = {
        {"the first hair", &two, true},
        {"another hair of the same counts", &sameCounts, false},
        {"another vertex count", &morePoints, true},
        {"the same again", &morePoints, false},
        {"another strand count", &moreStrands, true},
        {"no hair", nullptr, true},
        {"no hair again", nullptr, false},
    };
    HairSimulatorBase simulator;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        simulator.SetTopologyChanged(false);
        simulator.SetHair(c.hair);
        EXPECT_EQ(simulator.GetHair(), c.hair);
        EXPECT_EQ(simulator.IsTopologyChanged(), c.changed);
    }
    // A raised flag stays raised until the owner clears it.
    simulator.SetHair(&two);
    simulator.SetHair(&sameCounts);
    EXPECT_TRUE(simulator.IsTopologyChanged());
}

TEST(HairSimulatorBase, CopiesShareMeshesAndFields)
{
    HairSimulatorBase simulator;
    auto base = std::make_shared<AnimatedPolygonMesh>();
    base->animationType = MeshAnimationType::Deformed;
    simulator.SetBaseMesh(base);
    simulator.CollisionMeshes().push_back(std::make_shared<AnimatedPolygonMesh>());
    simulator.ForceFields().push_back(std::make_shared<ConstantForceField>(Vector3(0, -1, 0)));
    const HairSimulatorBase copy = simulator;
    EXPECT_EQ(copy.GetBaseMesh(), base);
    EXPECT_EQ(copy.CollisionMeshes()[0], simulator.CollisionMeshes()[0]);
    EXPECT_EQ(copy.ForceFields()[0], simulator.ForceFields()[0]);
    EXPECT_EQ(base.use_count(), 3);
}

} // namespace HairSimulatorBaseTests
