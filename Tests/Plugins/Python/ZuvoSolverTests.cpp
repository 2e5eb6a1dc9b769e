// zantiv_zuvo over the built solver library: meshes, solver parameters, creating, updating, selecting, reading and
// removing particles and constraints, the built-in rules, and sets that outlive or are freed by their solver.
#include "Tests/Plugins/Python/ZuvoScriptSupport.h"

namespace ZuvoSolverTests
{
using Zantiv::Testing::ZuvoLibraryTest;
using Zantiv::Testing::ZuvoRaises;

class ZuvoOnLibraryMeshes : public ZuvoLibraryTest
{
};
class ZuvoOnLibrarySolver : public ZuvoLibraryTest
{
};

/// A solver with four particles of mass 1 at x = 0, 1, 2, 3 as s and their set as ps.
const char* const FourParticles = "s = z.Solver()\n"
                                  "ps = s.CreateParticles([z.ParticleDescription(x=(i, 0, 0), radius=0.1) for i in "
                                  "range(4)], z.ParticleInformation.All)\n"
                                  "def info(set, mask=z.ParticleInformation.All):\n"
                                  "    return s.GetParticleInformation(set, mask)\n";

TEST_F(ZuvoOnLibraryMeshes, PolygonMeshes)
{
    const std::string quad = "m = z.PolygonMesh()\nm.SetVertices([(0, 0, 0), (1, 0, 0), (0, 1, 0), (1, 1, 0)])\n";
    ExpectCases({
        "m = z.PolygonMesh()\nassert m.GetVertexCount() == 0 and m.GetFaceCount() == 0 and m.GetVertices() == [] and "
        "m.GetTriangles() == []\nassert str(m) == '[vertices: [], faces: []]' and repr(m) == str(m)",
        quad + "m.SetTriangles([0, 1, 2, 0, 2, 3])\nassert m.GetVertexCount() == 4 and m.GetFaceCount() == 2 and "
               "m.GetTriangles() == [0, 1, 2, 0, 2, 3]",
        quad + "m.SetTriangles([0, 1, 2, 3])\nassert m.GetFaceCount() == 1",
        quad +
            "m.SetTriangles([0, 1, 2])\nm.SetVertices([(0, 0, 0), (1, 0, 0), (0, 1, 0)])\nassert m.GetFaceCount() == 0",
        quad + "m.SetTriangles([0, 1, 2])\n" +
            ZuvoRaises("m.SetTriangles([0, 2, 3, 0, 3, 4])", "RuntimeError",
                       "Face vertex index larger than vertex count.") +
            "assert m.GetTriangles() == [0, 1, 2], m.GetTriangles()",
        quad + "m.SetTriangles([0, 1, 2])\n" + ZuvoRaises("m.SetTriangles([0, -1, 2])", "RuntimeError") +
            "assert m.GetTriangles() == [0, 1, 2]",
        quad + "m.SetTriangles([0, 1, 2])\n" + ZuvoRaises("m.SetTriangles([0, 1, 'x'])", "TypeError") +
            ZuvoRaises("m.SetVertices([(0, 0)])", "TypeError") +
            "assert m.GetFaceCount() == 1 and m.GetVertexCount() == 4",
        "m = z.PolygonMesh()\nm.SetVertices([z.Vector3(0, 0, 0), (1, 0, 0), [0, 1, 0]])\nm.SetTriangles([0, 1, 2])\n"
        "assert str(m) == '[vertices: [[0, 0, 0], [1, 0, 0], [0, 1, 0]], faces: [0, 1, 2]]'\n"
        "assert m.GetVertices()[1] == [1, 0, 0]",
    });
}

TEST_F(ZuvoOnLibraryMeshes, ADescriptionKeepsItsMeshAliveAndPrintsIt)
{
    ExpectCases({
        "import gc\nm = z.PolygonMesh()\nm.SetVertices([(0, 0, 0), (1, 0, 0), (0, 1, 0)])\nm.SetTriangles([0, 1, 2])\n"
        "d = z.ParticleDescription(type=z.ParticleType.CollisionMesh, polygonMesh=m)\ndel m\ngc.collect()\n"
        "a = d.polygonMesh\nb = d.polygonMesh\nassert a is not b and a.GetFaceCount() == 1 and b.GetVertexCount() == "
        "3\n"
        "assert str(d).endswith('polygonMesh:[vertices: [[0, 0, 0], [1, 0, 0], [0, 1, 0]], faces: [0, 1, 2]], "
        "rotation:[1, 0, 0, 0], angularVelocity:[0, 0, 0]]'), str(d)",
        "m = z.PolygonMesh()\nd = z.ParticleDescription()\nd.polygonMesh = m\nd.polygonMesh = None\nassert "
        "d.polygonMesh is None",
    });
}

TEST_F(ZuvoOnLibrarySolver, Parameters)
{
    ExpectCases({
        "p = z.Solver().GetParameters()\nassert str(p) == '[ positionIterCount:5, velocityIterCount:5, "
        "contactIterCount:5, "
        "maxSpeed:600, minSpeed:1e-06, collisionTolerance:0.1, contactStiffnessParticleRigidBody:100, "
        "contactStiffnessRigidBody:1, hasOpenCL:%d, pbdParticleFrictionCoefficient:0, "
        "pbdParticleRestitutionCoefficient:0 ]' % int(p.hasOpenCL), str(p)",
        "s = z.Solver()\np = s.GetParameters()\np.maxSpeed = 500\np.positionIterCount = 10\n"
        "assert p.maxSpeed == 500.0 and p.positionIterCount == 10 and s.GetParameters().maxSpeed == 600\n"
        "s.SetParameters(p)\nassert s.GetParameters().maxSpeed == 500 and s.GetParameters().positionIterCount == 10\n"
        "s.SetParameters(None)\nassert s.GetParameters().maxSpeed == 600 and s.GetParameters().hasOpenCL == "
        "p.hasOpenCL",
        "p = z.Solver().GetParameters()\n" + ZuvoRaises("setattr(p, 'positionIterCount', 2.5)", "TypeError") +
            ZuvoRaises("setattr(p, 'hasOpenCL', False)", "AttributeError") + "assert p.positionIterCount == 5",
        ZuvoRaises("z.SolverParams()", "TypeError"),
        ZuvoRaises("z.ParticleSet()", "TypeError"),
    });
}

TEST_F(ZuvoOnLibrarySolver, CreatingAppendsTheNewIdsAndReadingBackGivesCopies)
{
    ExpectCases({
        "s = z.Solver()\nids = ['kept']\nps = s.CreateParticles([], z.ParticleInformation.All, ids)\n"
        "assert len(ps) == 0 and ids == ['kept']",
        "s = z.Solver()\nids = [7]\nps = s.CreateParticles([z.ParticleDescription()] * 3, z.ParticleInformation.All, "
        "ids)\n"
        "assert len(ps) == 3 and len(ids) == 4 and ids[0] == 7 and all(isinstance(i, int) for i in ids)\n"
        "assert [d.id for d in s.GetParticleInformation(ps, z.ParticleInformation.Id)] == ids[1:]",
        std::string(FourParticles) + "d = info(ps, z.ParticleInformation.Position)\nassert d[2].x == [2, 0, 0] and "
                                     "d[2].mass == 0 and len(s.GetAllParticles()) == 4",
        std::string(FourParticles) +
            ZuvoRaises("s.CreateParticles([z.ParticleDescription(), 3], z.ParticleInformation.All)", "TypeError") +
            ZuvoRaises("s.CreateParticles([z.ParticleDescription()], z.ParticleInformation.All, ())", "TypeError") +
            ZuvoRaises("s.CreateParticles([z.ParticleDescription()], 2)", "TypeError") +
            "assert len(s.GetAllParticles()) == 4",
        std::string(FourParticles) +
            ZuvoRaises("s.CreateParticles([z.ParticleDescription(type=z.ParticleType(9))], z.ParticleInformation.All)",
                       "RuntimeError") +
            "assert len(s.GetAllParticles()) == 4",
    });
}

TEST_F(ZuvoOnLibrarySolver, PythonUpdatesAndSelections)
{
    ExpectCases({
        std::string(FourParticles) + "def move(p):\n    p.x = (9, 9, 9)\n    p.v = (1, 0, 0)\ns.UpdateParticles(ps, "
                                     "move, z.ParticleInformation.Velocity)\n"
                                     "assert all(d.x[0] != 9 and d.v == [1, 0, 0] for d in info(ps))",
        std::string(FourParticles) +
            "calls = []\ndef step(p):\n    calls.append(p.id)\n    if len(calls) == 3:\n        raise "
            "ValueError('third')\n"
            "    p.v = (5, 0, 0)\n" +
            ZuvoRaises("s.UpdateParticles(ps, step, z.ParticleInformation.Velocity)", "ValueError", "third") +
            "assert len(calls) == 3 and [d.v[0] for d in info(ps)] == [5, 5, 0, 0]",
        std::string(FourParticles) +
            ZuvoRaises("s.UpdateParticles(ps, 3, z.ParticleInformation.Velocity)", "TypeError") +
            "assert [d.v[0] for d in info(ps)] == [0, 0, 0, 0]",
        std::string(FourParticles) +
            "kept = []\ndef keep(p):\n    kept.append(p)\n    p.v = (2, 0, 0)\n"
            "s.UpdateParticles(ps, keep, z.ParticleInformation.Velocity)\nkept[0].x = (7, 7, 7)\n"
            "assert info(ps)[0].x == [0, 0, 0] and kept[0].v == [2, 0, 0]",
        std::string(FourParticles) +
            "xs = []\ns.UpdateParticles(ps, lambda p: xs.append(p.x), z.ParticleInformation.Velocity)\n"
            "seen = []\ns.SelectParticles(ps, lambda p: seen.append(p) or True, z.ParticleInformation.Position)\n"
            "assert [x[0] for x in xs] == [0, 1, 2, 3] and [p.x[0] for p in seen] == [0, 1, 2, 3], (xs, seen)",
        std::string(FourParticles) +
            "far = s.SelectParticles(ps, lambda p: p.x[0] > 1.5, z.ParticleInformation.Position)\n"
            "assert len(far) == 2 and [d.x[0] for d in info(far)] == [2, 3]",
        std::string(FourParticles) +
            "assert len(s.SelectParticles(ps, lambda p: None, getattr(z.ParticleInformation, 'None'))) == 0\n"
            "assert len(s.SelectParticles(ps, lambda p: 2, getattr(z.ParticleInformation, 'None'))) == 4",
        std::string(FourParticles) +
            ZuvoRaises("s.SelectParticles(ps, lambda p: 'yes', getattr(z.ParticleInformation, 'None'))",
                       "RuntimeError"),
        std::string(FourParticles) + "both = s.JoinParticleSets([s.SelectParticles(ps, lambda p: p.x[0] < 1, "
                                     "z.ParticleInformation.Position), s.SelectParticles(ps, lambda p: p.x[0] > 2, "
                                     "z.ParticleInformation.Position)])\nassert len(both) == 2",
        std::string(FourParticles) +
            ZuvoRaises("s.UpdateParticles(None, lambda p: None, z.ParticleInformation.All)", "TypeError"),
    });
}

TEST_F(ZuvoOnLibrarySolver, BuiltInRules)
{
    ExpectCases({
        "s = z.Solver()\nps = s.CreateParticles([z.ParticleDescription(mass=2), z.ParticleDescription(mass=0)], "
        "z.ParticleInformation.All)\ns.UpdateParticles_Force(ps, (2, 0, 0), 0.5)\n"
        "v = [d.v[0] for d in s.GetParticleInformation(ps, z.ParticleInformation.Velocity)]\nassert v == [0.5, 0], v",
        std::string(FourParticles) +
            "s.UpdateParticles_Displacement(ps, (0, 1, 0))\ns.UpdateParticles_Acceleration(ps, "
            "(0, 0, 2), 0.5)\ns.UpdateParticles_VelocityMulAdd(ps, 2, (1, 0, 0))\n"
            "d = info(ps)[1]\nassert d.x == [1, 1, 0] and d.v == [1, 0, 2], (d.x, d.v)",
        std::string(FourParticles) + "ids = [d.id for d in info(ps)]\n"
                                     "s.UpdateParticles_ForceField(ps, {i: (1, 0, 0) for i in ids}, 2)\n"
                                     "assert all(d.v == [2, 0, 0] for d in info(ps))\n"
                                     "s.UpdateParticles_ElasticForceField(ps, {i: (4, 0, 0) for i in ids}, 0.5, 1)\n"
                                     "assert [d.v[0] for d in info(ps)] == [4, 3.5, 3, 2.5]",
        std::string(FourParticles) + "ids = [d.id for d in info(ps)]\n" +
            ZuvoRaises("s.UpdateParticles_ForceField(ps, {ids[0]: (1, 0, 0)}, 1)", "KeyError") +
            "assert [d.v[0] for d in info(ps)] == [1, 0, 0, 0]\n" +
            ZuvoRaises("s.UpdateParticles_ForceField(ps, {i: 'ab' for i in ids}, 1)", "RuntimeError"),
        "s = z.Solver()\nps = s.CreateParticles([z.ParticleDescription(mass=0)], z.ParticleInformation.All)\n"
        "s.UpdateParticles_ForceField(ps, {}, 1)",
    });
}

TEST_F(ZuvoOnLibrarySolver, RemovingAndClearingFreeTheirSets)
{
    ExpectCases({
        std::string(FourParticles) +
            "ids = [d.id for d in info(ps)]\ncs = s.CreateConstraints([z.ConstraintDescription(particleIds=ids[:2])], "
            "z.ConstraintInformation.All)\nfirst = s.SelectParticles(ps, lambda p: p.x[0] < 0.5, "
            "z.ParticleInformation.Position)\n" +
            ZuvoRaises("s.RemoveParticles(ps)", "RuntimeError",
                       "Attempt to delete a constrained particle: delete constraints first.") +
            "assert len(ps) == 4 and len(first) == 1\ns.RemoveConstraints(cs)\nassert len(cs) == "
            "0\ns.RemoveParticles(first)\n"
            "assert len(first) == 0 and len(ps) == 3 and len(s.GetAllParticles()) == 3\n" +
            ZuvoRaises("s.UpdateParticles_Displacement(first, (1, 0, 0))", "RuntimeError",
                       "The set was removed from its solver"),
        std::string(FourParticles) + "all = s.GetAllParticles()\ns.Clear()\nassert len(ps) == 0 and len(all) == 0\n" +
            ZuvoRaises("s.GetParticleInformation(ps, z.ParticleInformation.All)", "RuntimeError") +
            "more = s.CreateParticles([z.ParticleDescription()], z.ParticleInformation.All)\nassert len(all) == 1",
        std::string(FourParticles) + "del s\nimport gc\ngc.collect()\nassert len(ps) == 0",
        std::string(FourParticles) + "other = z.Solver()\n" +
            ZuvoRaises("other.RemoveParticles(ps)", "RuntimeError", "The set belongs to another solver") +
            "assert len(ps) == 4",
    });
}

TEST_F(ZuvoOnLibrarySolver, AParticleOfMassTwoPushedByAForceForHalfASecond)
{
    ExpectCases({"s = z.Solver()\nps = s.CreateParticles([z.ParticleDescription(mass=2)], z.ParticleInformation.All)\n"
                 "s.UpdateParticles_Force(ps, (2, 0, 0), 0.5)\n"
                 "assert s.GetParticleInformation(ps, z.ParticleInformation.Velocity)[0].v[0] == 0.5\n"
                 "s.Step(0.1)\ns.AddCollidingGroupPair(0, 1)\ns.RemoveCollidingGroupPair(0, 1)\n" +
                 ZuvoRaises("s.AddCollidingGroupPair(-1, 0)", "TypeError")});
}

} // namespace ZuvoSolverTests
