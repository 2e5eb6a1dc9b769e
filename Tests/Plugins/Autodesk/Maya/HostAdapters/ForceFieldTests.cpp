// Maya field nodes as force fields: binding only fields, one force at a step of 1/24, whole point arrays with the
// caller's starting forces, velocities and masses of other lengths, fields summed in turn, and failed queries
// giving no force.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/ForceField.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Support/CheckRecorder.h"

#include <maya/MHostFields.h>

namespace ForceFieldTests
{
using HairTestSupport::ExpectNear;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::ForceField;
using Zantiv::Testing::Mel;

class ForceFieldTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        // A gravity field of 10 along -Y (mass scaled) and a uniform field of 2 along +X at the origin.
        ASSERT_TRUE(Mel("createNode gravityField -n g; setAttr g.magnitude 10; setAttr g.directionY -1"));
        ASSERT_TRUE(Mel("createNode uniformField -n u; setAttr u.magnitude 2; setAttr u.directionX 1"));
        ASSERT_TRUE(gravity.SetField(GetDepNodeByName("g")));
        ASSERT_TRUE(uniform.SetField(GetDepNodeByName("u")));
        MHostRecordFieldQueryArrays(true);
    }
    void TearDown() override
    {
        MHostRecordFieldQueryArrays(false);
        PluginTest::TearDown();
    }

    ForceField gravity;
    ForceField uniform;
};

TEST_F(ForceFieldTest, OnlyFieldNodesAreBound)
{
    ForceField field;
    EXPECT_FALSE(field.SetField(GetDepNodeByName("persp")));
    EXPECT_TRUE(field.GetField().isNull());
    ASSERT_TRUE(field.SetField(GetDepNodeByName("u")));
    EXPECT_FALSE(field.SetField(GetDepNodeByName("time1")));
    EXPECT_EQ(field.GetField(), GetDepNodeByName("u")) << "a refused node leaves the binding";
}

TEST_F(ForceFieldTest, OneForceIsAskedForAStepOf1Over24)
{
    ExpectNear(gravity.GetForce(3.0, Vector3(1, 2, 3), Vector3(0, 5, 0)), Vector3(0, -10, 0));
    EXPECT_EQ(MHostLastFieldQuery().deltaTime, 1.0 / 24.0);
    EXPECT_EQ(MHostLastFieldQuery().pointCount, 1u);
    ASSERT_EQ(MHostLastFieldQuery().velocities.length(), 1u);
    EXPECT_EQ(MHostLastFieldQuery().velocities[0], MVector(0, 5, 0));
    EXPECT_EQ(MHostLastFieldQuery().masses.length(), 0u);
}

TEST_F(ForceFieldTest, PointArraysTakeTheStartingForcesThatFit)
{
    const std::vector<Vector3> positions(3, Vector3(0, 0, 0));
    std::vector<Vector3> untouched = {Vector3(7, 7, 7)};
    uniform.GetForcesCumulative(untouched, {}, {}, 0.5, 0.0);
    ASSERT_EQ(untouched.size(), 1u) << "no positions: the forces stay as they are";
    ExpectNear(untouched[0], Vector3(7, 7, 7));

    struct Case
    {
        const char* what;
        std::vector<Vector3> start;
        Vector3 expected;
    };
    const Case cases[] = {
        {"no starting forces", {}, Vector3(2, 0, 0)},
        {"another length: a zero start", {Vector3(5, 5, 5)}, Vector3(2, 0, 0)},
        {"one per point: added to", std::vector<Vector3>(3, Vector3(0, 1, 0)), Vector3(2, 1, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<Vector3> forces = c.start;
        uniform.GetForcesCumulative(forces, positions, {}, 0.25, 1.0);
        ASSERT_EQ(forces.size(), 3u);
        ExpectNear(forces[2], c.expected);
        EXPECT_EQ(MHostLastFieldQuery().deltaTime, 0.25) << "the step given";
    }
}

TEST_F(ForceFieldTest, VelocitiesAndMassesOfAnotherLengthAreNotPassed)
{
    const std::vector<Vector3> positions(3, Vector3(0, 0, 0));
    std::vector<Vector3> forces;
    gravity.GetForcesCumulative(forces, positions, {Vector3(1, 0, 0), Vector3(2, 0, 0)}, {0.5f, 0.5f}, 0.1, 0.0);
    const MHostFieldQuery query = MHostLastFieldQuery();
    ASSERT_EQ(query.velocities.length(), 3u);
    for (unsigned i = 0; i < 3; ++i)
    {
        EXPECT_EQ(query.velocities[i], MVector(0, 0, 0)) << "every velocity zero, not only the missing one";
    }
    EXPECT_EQ(query.masses.length(), 0u);
    ExpectNear(forces[0], Vector3(0, -10, 0));

    std::vector<Vector3> weighed;
    gravity.GetForcesCumulative(weighed, positions, {}, {0.5f, 1.0f, 2.0f}, 0.1, 0.0);
    // One mass per point: gravity pulls twice the mass twice as hard.
    ExpectNear(weighed[2], Vector3(0, -20, 0));
}

TEST_F(ForceFieldTest, FieldsCalledInTurnSumTheirForces)
{
    const std::vector<Vector3> positions = {Vector3(0, 0, 0), Vector3(4, 0, 0)};
    std::vector<Vector3> forces;
    for (const ForceField* field : {&gravity, &uniform})
    {
        field->GetForcesCumulative(forces, positions, {}, 1.0 / 30.0, 0.0);
    }
    ASSERT_EQ(forces.size(), 2u);
    ExpectNear(forces[1], Vector3(2, -10, 0));
}

TEST_F(ForceFieldTest, AFailedQueryGivesNoForce)
{
    ASSERT_TRUE(Mel("delete g"));
    Zantiv::Testing::CheckRecorder checks;
    ExpectNear(gravity.GetForce(0.0, Vector3(0, 0, 0), Vector3(0, 0, 0)), Vector3(0, 0, 0));
    EXPECT_EQ(checks.Count(), 1u);
    EXPECT_NE(checks.LastCondition().find("field.getForceAtPoint( hostPositions"), std::string::npos);

    const std::vector<Vector3> positions(2, Vector3(0, 0, 0));
    std::vector<Vector3> fresh;
    gravity.GetForcesCumulative(fresh, positions, {}, 0.1, 0.0);
    ASSERT_EQ(fresh.size(), 2u);
    ExpectNear(fresh[1], Vector3(0, 0, 0));
    std::vector<Vector3> summed(2, Vector3(1, 0, 0));
    gravity.GetForcesCumulative(summed, positions, {}, 0.1, 0.0);
    // The forces of the fields before it are kept.
    ExpectNear(summed[1], Vector3(1, 0, 0));

    ForceField unbound;
    ExpectNear(unbound.GetForce(0.0, Vector3(0, 0, 0), Vector3(0, 0, 0)), Vector3(0, 0, 0));
    EXPECT_EQ(checks.Count(), 4u);
}

} // namespace ForceFieldTests
