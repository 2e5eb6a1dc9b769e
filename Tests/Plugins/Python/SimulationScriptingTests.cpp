// The simulation classes of zantiv_hirsuvel as a physics script sees them: the data generator, the surface
// positions and collision meshes of the simulator, and the simulator itself. Each case is a script that asserts
// what it sees, with zantiv_hirsuvel as h and zantiv_zuvo as z.
#include "Private/PolygonMeshWrapper.h"
#include "Private/ZuvoDataGenerator.h"
#include "Private/ZuvoHairSimulator.h"
#include "Tests/Plugins/Python/ZuvoScriptSupport.h"
#include "Tests/Private/ConstantForceField.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Private/TestMeshes.h"

#include <gtest/gtest.h>
#include <pybind11/pybind11.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace SimulationScriptingTests
{
namespace py = pybind11;
using namespace Zantiv::Hirsuvel;
using HairTestSupport::ConstantForceField;
using HairTestSupport::TestHair;
using Zantiv::Testing::RunZuvoScript;
using Zantiv::Testing::ZuvoRaises;
using Names = std::vector<std::pair<const char*, py::object>>;

namespace
{
// Holds the two C++ objects the scripts work on. They live as long as the test, while the hair
// given to the simulator is a local of each test body, so scripts that touch it have to run inside
// that body.
class SimulationScripting : public Zantiv::Testing::ZuvoLibraryTest
{
protected:
    /// Runs every case with h, the generator g and the simulator s.
    void ExpectScripts(const std::vector<std::string>& cases)
    {
        // Cases run in order on the same generator and simulator, so a case can see what an
        // earlier one wrote. A failure does not stop the rest.
        for (const std::string& script : cases)
        {
            EXPECT_EQ(RunZuvoScript(script, Objects()), "") << script;
        }
    }

    // Under the reference policy the wrappers do not own the fixture's members, so Python
    // releasing g or s leaves the objects alone.
    Names Objects()
    {
        return {{"h", py::module_::import("zantiv_hirsuvel")},
                {"g", py::cast(&generator, py::return_value_policy::reference)},
                {"s", py::cast(&simulator, py::return_value_policy::reference)}};
    }

    ZuvoDataGenerator generator;
    ZuvoHairSimulator simulator;
};
} // namespace

// Pins the layout of the results for each method: one value per point for IsInsideAny, one per
// point and object for IsInsideEach, five per point for IsInsideDistanceAndNormal.
TEST_F(SimulationScripting, DataGeneratorValuesPerPoint)
{
    // Box k reaches from 0 to k + 1 in x and from 0 to 1 in y and z. The point [1.5, 0.5, 0.5] is
    // thus outside the first box and inside the other three, [0.5, 0.5, 0.5] is inside all four
    // and [9, 9, 9] inside none.
    std::vector<ZuvoDataGenerator::WorldSpacePolygonMesh> boxes(4);
    for (std::size_t k = 0; k < boxes.size(); ++k)
    {
        boxes[k].mesh = HairTestSupport::MakeBoxGeometry(Vector3(0, 0, 0), Vector3(float(k + 1), 1, 1));
    }
    generator.SetMeshes(std::move(boxes));
    // Stays alive through the cases, because DataGenerationMethod(3), a value without a member,
    // trips a check that the script sees as a RuntimeError.
    HairTestSupport::ReportCapture capture;
    // IsInsideEach lists all objects of one point before the next point, 3 * 4 = 12 values. The
    // method has to be a member of the enumeration, as a plain 1 is refused, and the points have
    // to be a list. 'xyz' has three items, so it fails on conversion to numbers and not on its
    // length.
    ExpectScripts({
        "M = h.DataGenerationMethod\nassert g.GetObjectCount() == 4\npoints = [[0.5, 0.5, 0.5], [1.5, 0.5, 0.5], "
        "[9, 9, 9]]\nassert len(g.Evaluate(points, M.IsInsideDistanceAndNormal)) == 15\n"
        "assert g.Evaluate(points, M.IsInsideEach) == [1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0]\n"
        "assert g.Evaluate(points, M.IsInsideAny) == [1, 1, 0]\n"
        "assert g.Evaluate([h.Vector3(*p) for p in points], M.IsInsideEach) == g.Evaluate(points, M.IsInsideEach)",
        "assert g.Evaluate([], h.DataGenerationMethod.IsInsideAny) == []",
        ZuvoRaises("g.Evaluate([[0, 0, 0]], h.DataGenerationMethod(3))", "RuntimeError", "Assert failed"),
        ZuvoRaises("g.Evaluate(([0, 0, 0],), h.DataGenerationMethod.IsInsideAny)", "TypeError"),
        ZuvoRaises("g.Evaluate([[0, 0, 0], 'xyz'], h.DataGenerationMethod.IsInsideAny)", "RuntimeError",
                   "Unable to cast Python instance to C++ type (compile in debug mode for details)"),
        ZuvoRaises("g.Evaluate([[0, 0, 0]], 1)", "TypeError"),
    });
}

// The attributes of a position cannot be assigned, but the coordinate they hand out is a view
// whose items can be written and are seen on the next read.
TEST_F(SimulationScripting, SurfacePositionsAreReadOnlyViews)
{
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 2, 3);
    hair.SetHasSurfaceDependency(true);
    hair.SetStrandCount(2);
    // Strand 0 lies on face 4 and strand 1 on face 7. Strand 9 does not exist, and asking for it
    // gives a position with face index -1 instead of an error.
    const MeshSurfacePosition positions[] = {{4, Vector3(0.25f, 0.5f, 0.25f)}, {7, Vector3(1, 0, 0)}};
    hair.SetSurfaceDependencies(0, 2, positions);
    simulator.SetHair(&hair);
    ExpectScripts({
        "p = s.GetSurfaceDependency(0)\nassert p.faceIndex == 4 and p.barycentricCoordinate == [0.25, 0.5, 0.25]\n"
        "b = p.barycentricCoordinate\nb[0] = 5\nassert p.barycentricCoordinate[0] == 5",
        "assert s.GetSurfaceDependency(9).faceIndex == -1",
        ZuvoRaises("s.GetSurfaceDependency(-1)", "TypeError"),
        ZuvoRaises("s.GetSurfaceDependency(0).barycentricCoordinate = h.Vector3()", "AttributeError"),
        ZuvoRaises("s.GetSurfaceDependency(0).faceIndex = 1", "AttributeError"),
    });
}

// A view into a position must hold a reference to it, or the coordinate would point into freed
// memory once the script drops the position.
TEST_F(SimulationScripting, SurfaceCoordinatesKeepTheirPositionAlive)
{
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 1, 3);
    hair.SetHasSurfaceDependency(true);
    hair.SetStrandCount(1);
    const MeshSurfacePosition position{4, Vector3(0.25f, 0.5f, 0.25f)};
    hair.SetSurfaceDependencies(0, 1, &position);
    simulator.SetHair(&hair);
    // Taking the coordinate raises the count of p by exactly one, and deleting it gives that one
    // back. In the second script only b keeps the temporary position alive. In the third, 7
    // written through the buffer makes [0.25, 7, 0.25]; adding 1.0 in place keeps b a view, so p
    // shows [1.25, 8, 1.25] too.
    ExpectScripts({
        "import sys\np = s.GetSurfaceDependency(0)\nn = sys.getrefcount(p)\nb = p.barycentricCoordinate\n"
        "assert sys.getrefcount(p) == n + 1\ndel b\nassert sys.getrefcount(p) == n",
        "b = s.GetSurfaceDependency(0).barycentricCoordinate\nimport gc\ngc.collect()\nassert b == [0.25, 0.5, 0.25]",
        "p = s.GetSurfaceDependency(0)\nm = memoryview(p.barycentricCoordinate)\nm[1] = 7\nb = "
        "p.barycentricCoordinate\n"
        "b += 1.0\nassert p.barycentricCoordinate == [1.25, 8, 1.25] and b == [1.25, 8, 1.25]",
    });
}

TEST_F(SimulationScripting, CollisionMeshesShowTheSolverTypes)
{
    // Shared ownership lets the Python wrapper and this test hold the same object, whose position
    // is read again after the scripts.
    auto wrapper = std::make_shared<PolygonMeshWrapper>();
    AnimatedPolygonMesh mesh;
    mesh.mesh = HairTestSupport::MakeBoxGeometry(Vector3(0, 0, 0), Vector3(1, 1, 1));
    // Column 3 is the translation, which the scripts see as the position; the remaining columns
    // give the identity rotation, with real part 1 and imaginary part 0.
    mesh.transform.setColumn(3, Vector3(1, 2, 3));
    wrapper->Reset(mesh);
    const Names names{{"h", py::module_::import("zantiv_hirsuvel")}, {"w", py::cast(wrapper)}};
    // Order matters: the view case leaves 7 in the position, and selecting a substep in the next
    // case derives it from the mesh transform again, back to [1, 2, 3]. A substep count of -3
    // leaves no substep to select, so even index 0 is out of range.
    const std::string cases[] = {
        "assert isinstance(w.handle, z.PolygonMesh) and w.handle.GetVertexCount() == 8\n"
        "assert isinstance(w.position, z.Vector3) and w.position == [1, 2, 3]\n"
        "assert w.rotationQImag == [0, 0, 0] and w.rotationQReal == 1.0",
        // The position is a view into the wrapper.
        "p = w.position\np[0] = 7\nassert w.position[0] == 7",
        "w.SetSubstepCount(2)\nw.SelectSubstep(1)\nassert w.position == [1, 2, 3]",
        ZuvoRaises("w.SetSubstepCount(-3); w.SelectSubstep(0)", "IndexError", "index out of range: 0"),
        ZuvoRaises("w.position = z.Vector3()", "AttributeError"),
        ZuvoRaises("h.PolygonMeshWrapper()", "TypeError"),
    };
    for (const std::string& script : cases)
    {
        EXPECT_EQ(RunZuvoScript(script, names), "") << script;
    }
    // Checked from C++ as well, so the placement is seen to be restored in the wrapper itself and
    // not just in a copy made for the script.
    EXPECT_EQ(wrapper->position[0], 1.0f) << "the last case reset the placement";
}

// Without a hair the vertex count is 0, whereas strand counts raise an error that carries the text
// of the failed condition.
TEST_F(SimulationScripting, SimulatorWithoutHairAndItsForces)
{
    HairTestSupport::ReportCapture capture;
    // The fields add up. The first gives [0, -10, 0]; the second, created with true, gives [1, 0,
    // 0] plus the velocity of the point. A velocity of [0, 0, 2] therefore yields [1, -10, 2].
    simulator.ForceFields().push_back(std::make_shared<ConstantForceField>(Vector3(0, -10, 0)));
    simulator.ForceFields().push_back(std::make_shared<ConstantForceField>(Vector3(1, 0, 0), true));
    // The third argument may be a list of numbers ahead of the step; ['a'] matches that form and
    // fails only on its item, hence RuntimeError. An empty velocity list counts as zero velocity,
    // giving [1, -10, 0].
    ExpectScripts({
        "assert s.GetVertexCount() == 0 and s.GetHair() is None",
        ZuvoRaises("s.GetStrandCount()", "RuntimeError", "GetHair() != nullptr"),
        ZuvoRaises("s.GetStrandPointCount(0)", "RuntimeError", "GetHair() != nullptr"),
        "assert s.HasExternalForces()\nf = s.GetExternalForces([[0, 0, 0], [1, 1, 1]], [[0, 0, 0], [0, 0, 2]], 1.0 / "
        "24)\n"
        "assert f == [[1, -10, 0], [1, -10, 2]], f",
        "f = s.GetExternalForces([[0, 0, 0]], [[0, 1, 0]], [2.0], 0.04)\nassert f == [[1, -9, 0]], f",
        "f = s.GetExternalForces(positions=[[0, 0, 0]], velocities=[], step=0.04, time=1.0)\nassert f == [[1, -10, 0]]",
        ZuvoRaises("s.GetExternalForces(([0, 0, 0],), [], 0.04)", "TypeError"),
        ZuvoRaises("s.GetExternalForces([[0, 0, 0]], [], ['a'], 0.04)", "RuntimeError"),
    });
    // With no fields left the result is an empty list, not one zero force per point, so callers
    // cannot index it by point without asking HasExternalForces first.
    simulator.ForceFields().clear();
    ExpectScripts({"assert not s.HasExternalForces() and s.GetExternalForces([[0, 0, 0]], [], 1.0 / 24) == []"});
}

TEST_F(SimulationScripting, SimulatorPointsOrientationsAndMeshes)
{
    TestHair hair;
    std::vector<std::vector<Vector3>> strands(6);
    // Strand 4 gets three points and the others ten, so that ranges running past a short strand
    // are covered. Point p of strand s lies at (s, 0, p).
    for (int strand = 0; strand < 6; ++strand)
    {
        for (int p = 0; p < (strand == 4 ? 3 : 10); ++p)
        {
            strands[std::size_t(strand)].emplace_back(float(strand), 0.0f, float(p));
        }
    }
    HairTestSupport::FillHair(hair, strands, CoordinateSpace_Object);
    simulator.SetHair(&hair);
    StrandTransform moved = StrandTransform::Identity();
    // Moves the hair by one in y, so object and world coordinates differ: [3, 0, 2] in the object
    // is [3, 1, 2] in the world.
    moved.setColumn(3, Vector3(0, 1, 0));
    simulator.SetObjectTransform(moved, true);
    simulator.SetBaseMesh(std::make_shared<AnimatedPolygonMesh>());
    simulator.CollisionMeshes().push_back(std::make_shared<AnimatedPolygonMesh>());
    // Has to follow the base mesh and the collision mesh, since it builds the wrappers from them:
    // one each, two in all. Both meshes are empty, hence the vertex counts of 0 below.
    simulator.ResetPolygonMeshes();
    // The end of a range is exclusive and is cut to the strand: 2 to 4 gives points 2 and 3 of
    // strand 3 but only point 2 of strand 4. Writing five points from 8 changes just 8 and 9.
    // Orientations list the real part first. Unlike the wrapper, the simulator takes a substep
    // count of -3 and an index of 5 without raising.
    ExpectScripts({
        "W = h.CoordinateSpace.World\nassert s.GetStrandPoint(3, 2, W) == [3, 1, 2]\n"
        "assert s.GetStrandPoint(3, 2, h.CoordinateSpace.Object) == [3, 0, 2]",
        "p = s.GetStrandsPointsInWorldCoordinates([3, 5], 2, 4)\nassert p == [[3, 1, 2], [3, 1, 3], [5, 1, 2], [5, 1, "
        "3]], p",
        "assert s.GetStrandsPointsInWorldCoordinates([4], 2, 4) == [[4, 1, 2]]",
        ZuvoRaises("s.GetStrandsPointsInWorldCoordinates([1.5], 0, 4)", "RuntimeError"),
        ZuvoRaises("s.GetStrandPointsInWorldCoordinates(-1)", "TypeError"),
        "s.SetStrandPointsInWorldCoordinates(0, 8, 100, ((9, 9, 9),) * 5)\n"
        "assert [q == [9, 9, 9] for q in s.GetStrandPointsInWorldCoordinates(0)] == [False] * 8 + [True] * 2",
        "s.SetStrandPoint(1, 0, [1, 1, 1], h.CoordinateSpace.World)\nassert s.GetStrandPoint(1, 0, "
        "h.CoordinateSpace.Object) == [1, 0, 1]",
        "assert s.GetStrandOrientationQuaternion(2) == [1.0, 0.0, 0.0, 0.0]",
        "m = s.GetPolygonMeshes()\nassert len(m) == 2 and all(isinstance(w, h.PolygonMeshWrapper) for w in m)\n"
        "assert s.GetPolygonMeshes()[1] is m[1]",
        "s.SetSubstepCount(-3)\ns.SelectSubstep(5)\nassert [w.handle.GetVertexCount() for w in s.GetPolygonMeshes()] "
        "== [0, 0]",
    });
    // A wrapper a script kept stays usable after the simulator rebuilt its meshes.
    py::dict scope;
    // A scope that lasts across both calls, since kept has to survive while the simulator changes
    // underneath it.
    scope["__builtins__"] = py::module_::import("builtins");
    scope["s"] = py::cast(&simulator, py::return_value_policy::reference);
    py::exec("kept = s.GetPolygonMeshes()[1]", scope, scope);
    // Replaces the wrappers and then drops the new ones, so the script's reference is what still
    // holds the old wrapper and its mesh.
    simulator.ResetPolygonMeshes();
    simulator.ClearPolygonMeshes();
    EXPECT_EQ(py::eval("kept.handle.GetVertexCount()", scope, scope).cast<int>(), 0);
    // At this point the simulator gives no world points even for a strand that exists, and a write
    // passes without an error.
    EXPECT_EQ(RunZuvoScript("assert s.GetStrandsPointsInWorldCoordinates([0], 0, 10) == []\n"
                            "s.SetStrandPointsInWorldCoordinates(0, 0, 10, [[0, 0, 0]])",
                            Objects()),
              "");
}

// Conversion of the whole batch comes before the first write, so a call that fails leaves the
// strand as it was.
TEST_F(SimulationScripting, WorldWritesConvertEveryPointBeforeWriting)
{
    TestHair hair;
    HairTestSupport::FillHair(hair, HairTestSupport::StraightStrands(3, 10), CoordinateSpace_Object);
    simulator.SetHair(&hair);
    StrandTransform moved = StrandTransform::Identity();
    moved.setColumn(3, Vector3(0, 1, 0));
    simulator.SetObjectTransform(moved, true);
    const std::string castError = "Unable to cast Python instance to C++ type (compile in debug mode for details)";
    const std::string incompatible = "SetStrandPointsInWorldCoordinates(): incompatible function arguments";
    // Builds a script for calls that fit no signature. Only the start of the message is compared,
    // because pybind11 adds the signatures and the arguments after it.
    const auto refused = [&](const std::string& statement)
    {
        return "try:\n    " + statement + "\nexcept TypeError as e:\n    assert str(e).startswith('" + incompatible +
               "'), str(e)\nelse:\n    assert False, 'no TypeError'\n";
    };
    // The number of points written is the smallest of three: what the strand has left, the range
    // and the container. L with one point in the range 2 to 10 changes point 2 alone; a tuple of
    // 100 changes ten. An iterator is refused because it has no length. In the failing case 'abc'
    // follows three good points, and none of those may appear in the strand.
    ExpectScripts({
        // Vector3 objects, sequences of numbers, mixed, in a list, a tuple, a list subclass or another sized
        // iterable; as many points as the strand, the range and the container all have.
        "W = h.CoordinateSpace.World\nS = s.SetStrandPointsInWorldCoordinates\nG = "
        "s.GetStrandPointsInWorldCoordinates\n"
        "S(0, 0, 10, [h.Vector3(1, 1, 1)] * 3 + [(2, 2, 2)] * 7)\nassert G(0) == [[1, 1, 1]] * 3 + [[2, 2, 2]] * 7\n"
        "class L(list):\n    pass\nS(0, 2, 10, L([[3, 3, 3]]))\nassert G(0)[1:4] == [[1, 1, 1], [3, 3, 3], [2, 2, 2]]\n"
        "S(0, 0, 100, tuple(h.Vector3(4, 4, k) for k in range(100)))\nassert G(0) == [[4, 4, k] for k in range(10)]\n"
        "S(1, 0, 2, {(5, 5, 5): 0, (6, 6, 6): 1}.keys())\nassert G(1)[:3] == [[5, 5, 5], [6, 6, 6], [1, 3, 0]], G(1)",
        // A point that does not convert fails the call before anything is written.
        "before = s.GetStrandPointsInWorldCoordinates(2)\ntry:\n"
        "    s.SetStrandPointsInWorldCoordinates(2, 0, 10, [(7, 7, 7)] * 3 + ['abc'])\nexcept RuntimeError as e:\n"
        "    assert str(e) == '" +
            castError + "', str(e)\nelse:\n    assert False\nassert s.GetStrandPointsInWorldCoordinates(2) == before",
        ZuvoRaises("s.SetStrandPointsInWorldCoordinates(2, 0, 10, [h.Vector3(), None])", "RuntimeError"),
        ZuvoRaises("s.SetStrandPointsInWorldCoordinates(2, 0, 10, 5)", "TypeError"),
        ZuvoRaises("s.SetStrandPointsInWorldCoordinates(2, 0, 10, iter([(1, 1, 1)]))", "TypeError"),
        refused("s.SetStrandPointsInWorldCoordinates(-1, 0, 10, [])"),
        refused("s.SetStrandPointsInWorldCoordinates(0, 0.5, 10, [])"),
        refused("s.SetStrandPointsInWorldCoordinates(0, 0, 10)"),
        ZuvoRaises("s.SetStrandPointsInWorldCoordinates(0, 0, 10, points=[])", "TypeError"),
        ZuvoRaises("h.ZuvoHairSimulator.SetStrandPointsInWorldCoordinates(h.Vector3(), 0, 0, 10, [])", "TypeError"),
        // A range that is empty or starts past the strand converts nothing.
        "s.SetStrandPointsInWorldCoordinates(0, 5, 5, ['abc'])\ns.SetStrandPointsInWorldCoordinates(0, 10, 20, [(1, 1, "
        "1)])",
    });
}

// Writes back exactly what was read, many times over, to show that neither the points drift nor
// references are lost.
TEST_F(SimulationScripting, WorldRoundTripsKeepPointsAndReferenceCounts)
{
    TestHair hair;
    HairTestSupport::FillHair(hair, HairTestSupport::StraightStrands(50, 20, 0.5f), CoordinateSpace_Object);
    simulator.SetHair(&hair);
    StrandTransform transform = StrandTransform::Identity();
    // The columns turn x into 2y and y into -2x and then add (1, 2, 3). Strand 1, point 1 lies at
    // (1, 0.5, 0), so its world position is (1 - 2 * 0.5, 2 + 2 * 1, 3) = (0, 4, 3), the p[21] the
    // script expects with 20 points to a strand.
    transform.setColumn(0, Vector3(0, 2, 0));
    transform.setColumn(1, Vector3(-2, 0, 0));
    transform.setColumn(3, Vector3(1, 2, 3));
    simulator.SetObjectTransform(transform, true);
    // A copy, because the scripts write to the vertices it is compared with later.
    const std::vector<Vector3> stored(hair.VertexHolder().Read().begin(), hair.VertexHolder().Read().end());
    // The slices share their vectors with p, so the counts must match after 200 rounds of writes.
    // The block count starts after a first trip has filled caches; a single block lost per point
    // would add 200 * 1000, far over the limit of 100.
    ExpectScripts({
        "import sys\nstrands = list(range(50))\ndef trip():\n"
        "    p = s.GetStrandsPointsInWorldCoordinates(strands, 0, 20)\n    for k in strands:\n"
        "        s.SetStrandPointsInWorldCoordinates(k, 0, 20, p[20 * k:20 * k + 20])\n    return p\n"
        "p = trip()\nassert len(p) == 1000 and p[21] == [0, 4, 3], p[21]\n"
        "counts = [sys.getrefcount(q) for q in p]\nfor _ in range(200):\n"
        "    for k in strands:\n        s.SetStrandPointsInWorldCoordinates(k, 0, 20, p[20 * k:20 * k + 20])\n"
        "assert [sys.getrefcount(q) for q in p] == counts\nblocks = sys.getallocatedblocks()\nfor _ in range(200):\n"
        "    trip()\nassert sys.getallocatedblocks() - blocks < 100, sys.getallocatedblocks() - blocks",
    });
    // Has to come before the read below, so that the comparison sees the points the scripts wrote
    // and not writes still pending.
    simulator.FlushPointWrites();
    const std::vector<Vector3> after(hair.VertexHolder().Read().begin(), hair.VertexHolder().Read().end());
    // Stops the test on a size mismatch, as the loop indexes both vectors by the size of the
    // first.
    ASSERT_EQ(after.size(), stored.size());
    // The tolerance allows for float rounding on the way to world coordinates and back, but the
    // repeated trips must not add up beyond it.
    for (std::size_t k = 0; k < stored.size(); ++k)
        EXPECT_NEAR((after[k] - stored[k]).length(), 0.0f, 1e-5f) << k;
}

} // namespace SimulationScriptingTests
