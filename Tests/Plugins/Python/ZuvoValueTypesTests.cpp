// zantiv_zuvo's values as scripts see them: the module's doc and counters, Vector3, Quaternion and IdArray, the
// scalar-or-vector arguments, the four enumerations, the particle and constraint descriptions and the solver
// parameters.
#include "NativeTools/ErrorCounter.h"
#include "Tests/Plugins/Python/ZuvoScriptSupport.h"

namespace ZuvoValueTypesTests
{
using Zantiv::Testing::ZuvoRaises;
using Zantiv::Testing::ZuvoScriptTest;

class ZuvoValues : public ZuvoScriptTest
{
};

TEST_F(ZuvoValues, TheModuleIsDocumentedAndItsCountersReadAndReset)
{
    Zantiv::Log::GetErrorCounter().errorCount = 3;
    Zantiv::Log::GetErrorCounter().warningCount = 2;
    ExpectCases({
        "assert z.__doc__ == 'Zantiv Zuvo Solver'",
        "assert z.ResetLogErrorCount() == 3 and z.ResetLogErrorCount() == 0",
        "assert z.ResetLogWarningCount() == 2 and z.ResetLogWarningCount() == 0",
    });
    EXPECT_EQ(Zantiv::Log::GetErrorCounter().errorCount.load(), 0u);
}

TEST_F(ZuvoValues, Vector3)
{
    ExpectCases({
        "assert str(z.Vector3()) == '[0, 0, 0]' and repr(z.Vector3()) == '[0, 0, 0]' and len(z.Vector3()) == 3",
        "assert str(z.Vector3(1, 0.5, 1234567)) == '[1, 0.5, 1.23457e+06]'",
        "v = z.Vector3(1, 2, 3)\nw = v\nv += 1.0\nassert w is v and v == [2, 3, 4]\nv *= 2\nassert w is v and v == [4, "
        "6, 8]",
        "assert z.Vector3(1, 2, 3) + z.Vector3(1, 1, 1) == [2, 3, 4] and z.Vector3(1, 2, 3) - [1, 1, 1] == [0, 1, 2]",
        "assert 2 * z.Vector3(1, 2, 3) == [2, 4, 6] and z.Vector3(1, 2, 3) * 2 == [2, 4, 6]",
        "assert z.Vector3(2, 4, 6) / 2 == [1, 2, 3]",
        "import math\nv = z.Vector3(1, 0, 0) / 0\nassert math.isinf(v[0]) and math.isnan(v[1]) and math.isnan(v[2])",
        "assert z.Vector3(1, 2, 3).Dot([1, 1, 1]) == 6 and z.Vector3(1, 2, 3).LengthSquared() == 14",
        "assert z.Vector3(1, 2, 3) == [1, 2, 3] and z.Vector3(1, 2, 3) != 'abc' and not (z.Vector3(1, 2, 3) == 'abc')",
        "assert z.Vector3(1, 2, 3) != z.Vector3(1, 2, 4)",
        "n = z.Vector3(float('nan'), 0, 0)\nassert n != n",
        ZuvoRaises("z.Vector3((1, 2))", "IndexError"),
        "assert z.Vector3((1, 2, 3, 4)) == [1, 2, 3] and list(z.Vector3([1, 2, 3])) == [1.0, 2.0, 3.0]",
        ZuvoRaises("z.Vector3('abc')", "RuntimeError"),
        ZuvoRaises("z.Vector3(1, 2, 3)[3]", "IndexError", "index out of range: 3"),
        ZuvoRaises("z.Vector3(1, 2, 3)[-1]", "IndexError", "index out of range: -1"),
        "v = z.Vector3(1, 2, 3)\ntry:\n    v[0] = 'x'\nexcept TypeError:\n    pass\nassert v == [1, 2, 3]",
        ZuvoRaises("z.Vector3(1, 2, 3) + 1", "TypeError"),
        "a = z.Vector3(1, 2, 3)\nb = z.Vector3(a)\nb[0] = 9\nassert a == [1, 2, 3] and b == [9, 2, 3]",
        "v = z.Vector3(1, 2, 3)\nm = memoryview(v)\nassert m.format == 'f' and m.itemsize == 4 and m.shape == (3,)\n"
        "m[1] = 7.5\nassert v == [1, 7.5, 3]",
    });
}

TEST_F(ZuvoValues, QuaternionAndIdArray)
{
    ExpectCases({
        "assert str(z.Quaternion()) == '[0, 0, 0, 0]'",
        "q = z.Quaternion(1.0, (0, 0, 0))\nassert str(q) == '[1, 0, 0, 0]' and q.real == 1 and q.Real() == 1",
        "q = z.Quaternion(1.0, (0, 0, 0))\nq.imag[0] = 5\nassert str(q) == '[1, 5, 0, 0]'\n"
        "q.Imag()[1] = 5\nassert str(q) == '[1, 5, 0, 0]'\nq.imag = (1, 2, 3)\nassert q.Imag() == [1, 2, 3]",
        "assert z.Quaternion(1.0, (0, 0, 0)) == z.Quaternion(1.0, [0, 0, 0]) and z.Quaternion() != z.Quaternion(1.0, "
        "(0, 0, 0))",
        ZuvoRaises("z.Quaternion(z.Quaternion())", "TypeError"),
        "q = z.Quaternion()\ntry:\n    q.imag = None\nexcept TypeError:\n    pass\nelse:\n    assert False\nassert "
        "str(q) == '[0, 0, 0, 0]'",
        "assert str(z.IdArray([7])) == '[7, 0, 0, 0]' and len(z.IdArray()) == 4",
        "assert z.IdArray((1, 2, 3, 4, 5)) == z.IdArray([1, 2, 3, 4]) and z.IdArray([True]) == [1, 0, 0, 0]",
        ZuvoRaises("z.IdArray([-1])", "RuntimeError"),
        ZuvoRaises("z.IdArray([1.5])", "RuntimeError"),
        ZuvoRaises("z.IdArray([4294967296])", "RuntimeError"),
        "a = z.IdArray()\na[3] = 9\nassert a[3] == 9 and z.IdArray([4294967295])[0] == 4294967295",
        ZuvoRaises("z.IdArray()[4] = 1", "IndexError", "index out of range: 4"),
        ZuvoRaises("z.IdArray()[0] = -1", "TypeError"),
        "a = z.IdArray([1, 2])\nm = memoryview(a)\nassert m.format == 'I' and m.shape == (4,)\nm[2] = 5\nassert a == "
        "[1, 2, 5, 0]",
        "a = z.IdArray([1, 2, 3, 4])\nb = z.IdArray(a)\nb[0] = 8\nassert a[0] == 1",
    });
}

TEST_F(ZuvoValues, ScalarOrVectorArgumentsFillAllThreeAxesFromANumber)
{
    ExpectCases({
        "assert z.ParticleDescription(radius=2).radius == [2, 2, 2]",
        "assert z.ParticleDescription(radius=0.5).radius == [0.5, 0.5, 0.5]",
        "assert z.ParticleDescription(radius=True).radius == [1, 1, 1]",
        "assert z.ParticleDescription(radius=[1, 2, 3]).radius == [1, 2, 3]",
        "assert z.ParticleDescription(radius=(1, 2, 3)).radius == [1, 2, 3]",
        "v = z.Vector3(1, 2, 3)\nd = z.ParticleDescription(radius=v)\nv[0] = 9\nassert d.radius == [1, 2, 3]",
        ZuvoRaises("z.ParticleDescription(radius='abc')", "RuntimeError"),
        ZuvoRaises("z.ParticleDescription(radius=None)", "RuntimeError", ""),
        ZuvoRaises("z.ParticleDescription(radius=2**40)", "RuntimeError"),
        "assert z.ConstraintDescription(stiffness=0.25).stiffness == [0.25, 0.25, 0.25]",
        "assert z.ConstraintDescription(stiffness=z.Vector3(10, 20, 1.5)).stiffness == [10, 20, 1.5]",
    });
}

TEST_F(ZuvoValues, Enumerations)
{
    ExpectCases({
        "assert repr(z.ParticleType.CollisionPlane) == 'ParticleType.CollisionPlane' and "
        "int(z.ParticleType.CollisionPlane) == 3",
        "assert repr(z.ParticleType(9)) == 'ParticleType.??\?' and str(z.ParticleType(9)) == 'ParticleType.??\?'",
        "assert z.ParticleType.CollisionMesh == 2 and z.ParticleType.CollisionMesh != 3 and "
        "z.ParticleType.PBD_Particle != None",
        "m = z.ParticleInformation.Position | z.ParticleInformation.Velocity\nassert int(m) == 6 and repr(m) == "
        "'ParticleInformation.??\?'",
        ZuvoRaises("z.ParticleInformation.Position | 4", "TypeError"),
        "assert int(z.ParticleInformation.All) == 2147483647 and int(z.ConstraintInformation.All) == 2147483647",
        "assert repr(z.ConstraintType(2)) == 'ConstraintType.ColliderCapsule' and "
        "int(z.ConstraintType.PBD_StretchShear) == 3",
        "ci = z.ConstraintInformation\nassert [int(ci.Id), int(ci.Stiffness), int(ci.Radius), int(ci.CollisionGroup), "
        "int(ci.RestitutionCoefficient)] == [2, 16, 32, 64, 256]",
        "assert int(z.ConstraintInformation.Type | z.ConstraintInformation.ParticleIds) == 12",
        ZuvoRaises("z.ConstraintInformation.Id | z.ParticleInformation.Id", "TypeError"),
        "assert list(z.ParticleType.__members__)[:2] == ['PBD_Particle', 'CollisionSphere'] and not hasattr(z, "
        "'PBD_Particle')",
        "import pickle\nassert pickle.loads(pickle.dumps(z.ConstraintType.XPBD_Bending)) == "
        "z.ConstraintType.XPBD_Bending",
        "assert hash(z.ParticleType.PBD_Elaston) == 4",
    });
}

TEST_F(ZuvoValues, ParticleDescriptions)
{
    ExpectCases({
        "assert str(z.ParticleDescription()) == '[0, x:[0, 0, 0], v:[0, 0, 0], mass:1, type:0, radius:0, 0, 0, "
        "collisionGroup:0, frictionCoefficient:0, restitutionCoefficient:1, polygonMesh:None, rotation:[1, 0, 0, 0], "
        "angularVelocity:[0, 0, 0]]'",
        "d = z.ParticleDescription()\nassert d.inertiaMoment == [1, 1, 1] and d.type == z.ParticleType.PBD_Particle "
        "and d.polygonMesh is None and d.rotation == z.Quaternion(1.0, (0, 0, 0))",
        "assert 'docs' in z.ParticleDescription.__init__.__doc__",
        ZuvoRaises("z.ParticleDescription(inertiaMoment=(1, 2, 3))", "TypeError"),
        "assert str(z.ParticleDescription(rotationQReal=0.5).rotation) == '[0.5, 0, 0, 0]'",
        "d = z.ParticleDescription(mass=2, x=(1, 2, 3), inertia=[4, 5, 6])\nassert d.mass == 2.0 and d.x == [1, 2, 3] "
        "and d.inertiaMoment == [4, 5, 6]",
        "d = z.ParticleDescription()\nx = d.x\nx[0] = 3\nassert d.x[0] == 3",
        "d = z.ParticleDescription()\nt = d.type\nd.type = z.ParticleType(1)\nassert t == "
        "z.ParticleType.CollisionSphere",
        "d = z.ParticleDescription()\ntry:\n    d.type = 1\nexcept TypeError:\n    pass\nelse:\n    assert False\n"
        "assert d.type == z.ParticleType.PBD_Particle",
        "d = z.ParticleDescription()\nfor bad in (-1, 1.0, 2**32):\n    try:\n        d.id = bad\n    except "
        "TypeError:\n"
        "        pass\n    else:\n        assert False, bad\nd.id = 4294967295\nassert d.id == 4294967295",
        ZuvoRaises("z.ParticleDescription(id=-1)", "TypeError"),
        ZuvoRaises("z.ParticleDescription(collisionGroup=1.0)", "TypeError"),
        ZuvoRaises("z.ParticleDescription().polygonMesh = 3", "TypeError"),
        "d = z.ParticleDescription()\nd.polygonMesh = None\nassert d.polygonMesh is None",
    });
}

TEST_F(ZuvoValues, ConstraintDescriptions)
{
    ExpectCases({
        "assert str(z.ConstraintDescription()) == '[0, type:0, particleIds:[0, 0, 0, 0], stiffness:1, 1, 1, radius:0, "
        "collisionGroup:0, frictionCoefficient:0, restitutionCoefficient:1]'",
        "assert z.ConstraintDescription(particleIds=[3, 7]).particleIds == [3, 7, 0, 0]",
        "d = z.ConstraintDescription()\nd.particleIds = (3, 7)\nassert str(d.particleIds) == '[3, 7, 0, 0]'",
        "d = z.ConstraintDescription()\nd.particleIds[1] = 5\nassert d.particleIds == [0, 5, 0, 0]",
        "assert 'radius:2.5, collisionGroup:4' in str(z.ConstraintDescription(collisionGroup=4, radius=2.5))",
        ZuvoRaises("z.ConstraintDescription(particleIds='ab')", "TypeError"),
        ZuvoRaises("z.ConstraintDescription(type=2)", "TypeError"),
        "d = z.ConstraintDescription()\ntry:\n    d.collisionGroup = -1\nexcept TypeError:\n    pass\nelse:\n    "
        "assert False",
    });
}

} // namespace ZuvoValueTypesTests
