// Dynamics fields: gravityField and uniformField with their attributes and defaults, the forces getForceAtPoint
// adds (direction, mass, attenuation, maximum distance), and the queries it refuses.
#include <cmath>

#include <maya/MDoubleArray.h>
#include <maya/MFnField.h>
#include <maya/MHostFields.h>
#include <maya/MPointArray.h>
#include <maya/MVectorArray.h>

#include "MayaTestSupport.h"

namespace FieldTests
{

using namespace MayaTest;

namespace
{
class MayaFields : public SceneTest
{
};

void ExpectVector(const MVector& actual, const MVector& expected, const char* note = "")
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << note;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << note;
    EXPECT_NEAR(actual.z, expected.z, 1e-9) << note;
}

/// The forces of the field at the points, starting from none (the status in `status`).
MVectorArray ForcesOf(const std::string& field, const MPointArray& points, const MDoubleArray& mass = MDoubleArray(),
                      MStatus* status = nullptr)
{
    MFnField fn(Node(field));
    MVectorArray forces;
    const MStatus s = fn.getForceAtPoint(points, MVectorArray(), mass, forces, 1.0 / 24.0);
    if (status != nullptr)
        *status = s;
    return forces;
}
} // namespace

TEST_F(MayaFields, FieldsAreTransformsWithTheFieldAttributes)
{
    ASSERT_TRUE(Mel("createNode gravityField -n g; createNode uniformField -n u"));
    for (const char* field : {"g", "u"})
    {
        SCOPED_TRACE(field);
        EXPECT_TRUE(Node(field).hasFn(MFn::kField));
        EXPECT_TRUE(Node(field).hasFn(MFn::kTransform));
        EXPECT_EQ(MelDouble(std::string("getAttr ") + field + ".magnitude"), 1.0);
        EXPECT_EQ(MelDouble(std::string("getAttr ") + field + ".attenuation"), 0.0);
        EXPECT_EQ(MelDouble(std::string("getAttr ") + field + ".maxDistance"), -1.0);
        EXPECT_EQ(MelDouble(std::string("getAttr ") + field + ".useMaxDistance"), 0.0);
        EXPECT_EQ(MelDouble(std::string("getAttr ") + field + ".dy"), 0.0);
    }
    EXPECT_TRUE(Node("g").hasFn(MFn::kGravity));
    EXPECT_TRUE(Node("u").hasFn(MFn::kUniform));
    EXPECT_FALSE(Mel("createNode field")) << "the field type is abstract";
    MStatus status;
    MFnField notAField(Node("persp"), &status);
    EXPECT_FALSE(status);
}

TEST_F(MayaFields, ForcesPushAlongTheDirectionAndGravityPullsEveryMassAlike)
{
    ASSERT_TRUE(Mel("createNode gravityField -n g; setAttr g.magnitude 9.8; setAttr g.direction 0 -2 0"));
    ASSERT_TRUE(Mel("createNode uniformField -n u; setAttr u.magnitude 3; setAttr u.directionX 1"));
    MPointArray points;
    points.append(MPoint(0, 0, 0));
    points.append(MPoint(100, 5, -7));
    MDoubleArray mass;
    mass.append(1.0);
    mass.append(2.0);
    const MVectorArray gravity = ForcesOf("g", points, mass);
    ASSERT_EQ(gravity.length(), 2u);
    ExpectVector(gravity[0], MVector(0, -9.8, 0));
    ExpectVector(gravity[1], MVector(0, -19.6, 0), "twice the mass, twice the force");
    const MVectorArray uniform = ForcesOf("u", points, mass);
    ASSERT_EQ(uniform.length(), 2u);
    ExpectVector(uniform[0], MVector(3, 0, 0));
    ExpectVector(uniform[1], MVector(3, 0, 0), "the same force on any mass");
    ASSERT_TRUE(Mel("setAttr u.directionX 0"));
    ExpectVector(ForcesOf("u", points)[0], MVector(0, 0, 0), "no direction, no force");
}

TEST_F(MayaFields, StrengthFallsWithDistanceAndStopsAtTheMaximumDistance)
{
    ASSERT_TRUE(Mel("createNode uniformField -n u; setAttr u.translate 10 0 0; setAttr u.directionY 1"));
    MPointArray points;
    points.append(MPoint(10, 0, 0));
    points.append(MPoint(13, 0, 0));
    points.append(MPoint(10, 0, 30));
    ASSERT_TRUE(Mel("setAttr u.attenuation 2"));
    MVectorArray forces = ForcesOf("u", points);
    ExpectVector(forces[0], MVector(0, 1, 0), "full strength at the field");
    ExpectVector(forces[1], MVector(0, 1.0 / 16.0, 0), "(1 + 3)^-2");
    ASSERT_TRUE(Mel("setAttr u.useMaxDistance 1; setAttr u.maxDistance 5"));
    forces = ForcesOf("u", points);
    ExpectVector(forces[1], MVector(0, 1.0 / 16.0, 0));
    ExpectVector(forces[2], MVector(0, 0, 0), "beyond the maximum distance");
    ASSERT_TRUE(Mel("setAttr u.maxDistance -1"));
    ExpectVector(ForcesOf("u", points)[0], MVector(0, 0, 0), "a maximum of -1 reaches nothing once in use");
}

TEST_F(MayaFields, QueriesAddToTheForcesGivenAndRefuseArraysOfAnotherLength)
{
    ASSERT_TRUE(Mel("createNode uniformField -n u; setAttr u.directionZ 1"));
    MFnField fn(Node("u"));
    MPointArray points(2, MPoint(0, 0, 0));
    MVectorArray forces(2, MVector(1, 0, 0));
    ASSERT_TRUE(fn.getForceAtPoint(points, MVectorArray(2, MVector(0, 0, 0)), MDoubleArray(), forces, 0.25));
    ExpectVector(forces[1], MVector(1, 0, 1));
    EXPECT_EQ(MHostLastFieldQuery().deltaTime, 0.25);
    EXPECT_EQ(MHostLastFieldQuery().pointCount, 2u);

    struct Case
    {
        const char* what;
        unsigned velocities, masses, forces;
    };
    const Case refused[] = {{"velocities", 1, 0, 0}, {"masses", 0, 3, 0}, {"forces", 0, 0, 1}};
    for (const Case& c : refused)
    {
        SCOPED_TRACE(c.what);
        MVectorArray kept(c.forces, MVector(7, 7, 7));
        const MStatus status =
            fn.getForceAtPoint(points, MVectorArray(c.velocities, MVector(0, 0, 0)), MDoubleArray(c.masses, 1.0), kept);
        EXPECT_EQ(status.statusCode(), MS::kInvalidParameter);
        EXPECT_EQ(kept, MVectorArray(c.forces, MVector(7, 7, 7)));
    }
}

TEST_F(MayaFields, AFieldSetWithoutAFieldFails)
{
    ASSERT_TRUE(Mel("createNode gravityField -n g"));
    MFnField fn(Node("g"));
    ASSERT_TRUE(Mel("delete g"));
    MVectorArray forces;
    EXPECT_FALSE(fn.getForceAtPoint(MPointArray(1, MPoint()), MVectorArray(), MDoubleArray(), forces));
    EXPECT_EQ(forces.length(), 0u);
    MFnField unbound;
    EXPECT_FALSE(unbound.getForceAtPoint(MPointArray(1, MPoint()), MVectorArray(), MDoubleArray(), forces));
}

TEST_F(MayaFields, FieldsAreSavedAndReadBack)
{
    ASSERT_TRUE(
        Mel("createNode gravityField -n g; setAttr g.magnitude 4; setAttr g.dy -1; setAttr g.umd 1; setAttr g.max 10"));
    for (const char* type : {"mayaAscii", "mayaBinary"})
    {
        SCOPED_TRACE(type);
        const std::string path = OutputPath(std::string("fields.") + (type[4] == 'A' ? "ma" : "mb"));
        ASSERT_TRUE(Mel("file -rename \"" + path + "\"; file -save -type \"" + type + "\""));
        ASSERT_TRUE(Mel("file -force -open \"" + path + "\""));
        EXPECT_EQ(MelDouble("getAttr g.magnitude"), 4.0);
        EXPECT_EQ(MelDouble("getAttr g.useMaxDistance"), 1.0);
        EXPECT_EQ(MelDouble("getAttr g.maxDistance"), 10.0);
        ExpectVector(ForcesOf("g", MPointArray(1, MPoint()))[0], MVector(0, -4, 0));
    }
}

} // namespace FieldTests
