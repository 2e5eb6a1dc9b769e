// The Cosserat orientation and interpolation functions of zantiv_zuvo as scripts call them.
#include "Tests/Plugins/Python/ZuvoScriptSupport.h"

namespace ZuvoCosseratTests
{
using Zantiv::Testing::ZuvoRaises;
using Zantiv::Testing::ZuvoScriptTest;

class ZuvoCosserat : public ZuvoScriptTest
{
protected:
    /// close(q, (x, y, z, w)) compares a quaternion with the components given, near(v, (x, y, z)) a vector.
    static std::string Checks(const std::string& script)
    {
        return "import math\nh = math.sqrt(0.5)\n"
               "def close(q, xyzw, tolerance=1e-6):\n"
               "    got = (q.imag[0], q.imag[1], q.imag[2], q.real)\n"
               "    assert all(abs(a - b) <= tolerance for a, b in zip(got, xyzw)), (got, xyzw)\n"
               "def near(v, xyz, tolerance=1e-6):\n"
               "    assert all(abs(v[k] - xyz[k]) <= tolerance for k in range(3)), (list(v), xyz)\n"
               "def norm(q):\n"
               "    return math.sqrt(q.real ** 2 + q.imag.LengthSquared())\n"
               "O = z.CosseratOrientationsFromPositions\nO2 = z.CosseratOrientationsFromPositions2\n" +
               script;
    }
};

TEST_F(ZuvoCosserat, OrientationsTurnTheReferenceAxisOntoEachSegment)
{
    ExpectCases({
        Checks("q = O([(0, 0, 0), (0, 0, 1)])\nassert len(q) == 1\nclose(q[0], (0, 0, 0, 1))"),
        Checks("close(O([(0, 0, 0), (1, 0, 0)])[0], (0, h, 0, h))"),
        Checks("q = O([(0, 0, 0), (0, 0, -1)])[0]\nassert abs(q.real) < 1e-6 and abs(q.imag[2]) < 1e-6 and "
               "abs(q.imag.LengthSquared() - 1) < 1e-6"),
        Checks("assert O([(0, 0, 0)]) == [] and O([(1, 0, 0), (0, 0, 0)], True) == [] and O([]) == []"),
        Checks("close(O([(1, 0, 0), (0, 0, 0), (2, 0, 0)], True)[0], (0, 0, 0, 1))"),
        Checks("q = O([(0, 0, 0), (1, 0, 0), (2, 0, 0), (3, 0, 0)])\nfor r in q:\n    close(r, (0, h, 0, h))"),
        Checks("q = O2([(0, 0, 0), (1, 0, 0), (2, 0, 0), (3, 0, 0)])\nclose(q[0], (0, h, 0, h))\n"
               "close(q[1], (0, 1, 0, 0))\nclose(q[2], (0, h, 0, -h))"),
        Checks(
            "q = O(positions=[(0, 0, 0), (0, 0, 1)], hasReferenceDirectionAsFirstElement=False)\nassert len(q) == 1"),
    });
}

TEST_F(ZuvoCosserat, ZeroLengthAndNonFiniteSegmentsAddNoRotation)
{
    ExpectCases({
        Checks("q = O([(0, 0, 0), (1, 0, 0), (1, 0, 0), (1, 1, 0)])\nassert len(q) == 3\n"
               "assert all(abs(norm(r) - 1) < 1e-6 for r in q), [norm(r) for r in q]\n"
               "close(q[0], (0, h, 0, h))\nclose(q[1], (0, h, 0, h))\n"
               "ref = O([(0, 0, 0), (1, 0, 0), (1, 1, 0)])[1]\n"
               "close(q[2], (ref.imag[0], ref.imag[1], ref.imag[2], ref.real))"),
        Checks("q = O([(0, 0, 0), (0, 0, 0), (1, 0, 0)])\nclose(q[0], (0, 0, 0, 1))\nclose(q[1], (0, h, 0, h))"),
        Checks("nan = float('nan')\nq = O([(0, 0, 0), (1, 0, 0), (nan, 0, 0), (2, 0, 0), (3, 0, 0), (3, 1, 0)])\n"
               "for r in q[:4]:\n    close(r, (0, h, 0, h))\nassert abs(norm(q[4]) - 1) < 1e-6"),
        Checks("r = z.CosseratRootOrientations([(0, 0, 0), (0, 0, 0)], [z.Quaternion(1.0, (0, 0, 0))])\n"
               "close(r[0], (0, 0, 0, 1))"),
    });
}

TEST_F(ZuvoCosserat, RootOrientationsKeepTheirTwist)
{
    ExpectCases({
        Checks("assert z.CosseratRootOrientations([(0, 0, 0), (0, 0, 1), (0, 0, 2)], [z.Quaternion(1.0, (0, 0, 0))]) "
               "== []"),
        Checks("r = z.CosseratRootOrientations([(0, 0, 0), (0, 0, 1)], [z.Quaternion(1.0, (0, 0, 0))])\n"
               "close(r[0], (0, 0, 0, 1))"),
        Checks(
            "twist = z.Quaternion(h, (0, 0, h))\nr = z.CosseratRootOrientations([(0, 0, 0), (1, 0, 0)], [twist])[0]\n"
            "close(r, (0.5, 0.5, 0.5, 0.5))"),
    });
}

TEST_F(ZuvoCosserat, InterpolationsFillLayersStrictlyBetweenTheirInputs)
{
    ExpectCases({
        Checks("p = z.InterpolatePositions([(0, 0, 0)], [(4, 0, 0)], 3)\nassert p == [[1, 0, 0], [2, 0, 0], [3, 0, "
               "0]], p"),
        Checks("assert z.InterpolatePositions([(0, 0, 0)], [(4, 0, 0)], 0) == []"),
        Checks("p = z.InterpolatePositions([(0, 0, 0), (0, 3, 0)], [(3, 0, 0)] * 5, 2)\nassert len(p) == 4\n"
               "near(p[0], (1, 0, 0))\nnear(p[1], (1, 2, 0))\nnear(p[2], (2, 0, 0))\nnear(p[3], (2, 1, 0))"),
        Checks("q = z.Quaternion(h, (0, h, 0))\nfor r in z.InterpolateOrientations([q], [q], 3):\n    close(r, (0, h, "
               "0, h))"),
        Checks("q = z.Quaternion(h, (0, h, 0))\nm = z.Quaternion(-h, (0, -h, 0))\n"
               "for r in z.InterpolateOrientations([q], [m], 2):\n    close(r, (0, h, 0, h))"),
        Checks("r = z.InterpolateOrientations([z.Quaternion(1.0, (0, 0, 0))], [z.Quaternion(h, (0, 0, h))], 1)[0]\n"
               "close(r, (0, 0, math.sin(math.pi / 8), math.cos(math.pi / 8)))"),
        ZuvoRaises("z.InterpolatePositions([(0, 0, 0)], [(1, 0, 0)], -1)", "ValueError"),
        "assert z.InterpolatePositions([], [(1, 0, 0)], -1) == []",
        ZuvoRaises("z.InterpolatePositions([(0, 0, 0)], [(1, 0, 0)], 1.0)", "TypeError"),
        ZuvoRaises("z.InterpolateOrientations([(0, 0, 0)], [(1, 0, 0)], 1)", "TypeError"),
    });
}

} // namespace ZuvoCosseratTests
