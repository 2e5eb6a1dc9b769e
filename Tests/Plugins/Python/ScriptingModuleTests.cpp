// The module zantiv_hirsuvel as scripts see it: Vector3, IHair over a hair, the guides editor, the brush settings
// and the strand-group tester. Each case is a script that asserts what it sees.
#include "Plugins/Hirsuvel/Python/PythonContext.h"
#include "Private/Brushes/BrushesParameters.h"
#include "Private/Hair/IHair.h"
#include "Tests/Private/GuidesEditorTestSupport.h"
#include "Tests/Private/HairTestSupport.h"

#include <gtest/gtest.h>
#include <pybind11/eval.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>

namespace ScriptingModuleTests
{
namespace py = pybind11;
using HairTestSupport::ReportCapture;
using Zantiv::Hirsuvel::IHair;
using DataType = Zantiv::Hirsuvel::IHair::StrandDataType;

/// Runs the script with the names given; the text of a Python error, or empty when it ran through.
std::string RunScript(const std::string& script, const std::vector<std::pair<const char*, py::object>>& names = {})
{
    // The lock is declared before the try block, so it is still held in the handler while the
    // Python error is turned into text and released. The fixture already holds it on this thread,
    // and a nested acquire is allowed.
    py::gil_scoped_acquire lock;
    try
    {
        // A new dictionary for each call keeps names of one script out of the next. Changes to the
        // C++ objects passed in names do carry over, because the script works on the objects
        // themselves.
        py::dict scope;
        scope["__builtins__"] = py::module_::import("builtins");
        scope["z"] = py::module_::import("zantiv_hirsuvel");
        for (const auto& [name, value] : names)
            scope[name] = value;
        // The same dictionary serves as globals and locals, as in a module, so functions a script
        // defines can see z and the script's own variables. With two dictionaries, work() in the
        // allocation case would not find z.
        py::exec(script, scope, scope);
        return std::string();
    }
    catch (const std::exception& e)
    {
        // A failed assert arrives here as an exception whose text starts with the Python type,
        // such as AssertionError, so a failing script does not come back as the empty string that
        // stands for success. A failed import above is reported in the same way.
        return e.what();
    }
}

/// The message a failing script gives unless the statement raises the exception with the text (any text when
/// empty).
std::string Raises(const std::string& statement, const std::string& exception, const std::string& text = "")
{
    // The statement is pasted behind a single indent, so it has to fit on one line; several simple
    // statements can be joined with semicolons. The text goes between single quotes and so must
    // not contain one. With an empty text the assertion begins with '' == '' and holds for any
    // message. An exception of another type passes the except clause and comes out through
    // RunScript.
    return "try:\n    " + statement + "\nexcept " + exception + " as e:\n    assert '" + text +
           "' == '' or str(e) == '" + text + "', str(e)\nelse:\n    assert False, 'no " + exception + "'\n";
}

// Brings the interpreter up and holds its lock for the whole test body, so that bodies can build
// and drop py::object values directly.
class ScriptingModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failure leaves SetUp before the lock is taken, since acquiring it needs a running
        // interpreter. This runs before each test, so it also has to succeed when Python is
        // already up.
        ASSERT_TRUE(Zantiv::Plugins::Hirsuvel::InitializePython());
        lock.emplace();
    }
    // Runs after the test body, when its local Python objects are gone, and does nothing harmful
    // when SetUp stopped before taking the lock.
    void TearDown() override { lock.reset(); }

    /// The interpreter lock, held while the test makes and drops Python objects.
    std::optional<py::gil_scoped_acquire> lock;
};

// Covers text, indexing, arithmetic and the buffer. An in-place operator with a number changes the
// object itself: w, bound to the same vector, goes from [1, 2, 3] to [2, 3, 4] after += 1.0 and to
// [4, 6, 8] after *= 2.
TEST_F(ScriptingModule, Vector3)
{
    // Text has six significant digits, so 1234567 shows as 1.23457e+06. Negative indices do not
    // count from the end as they do for a Python list. 'abc' gets past the length check, having
    // three items, and fails only when 'a' is converted to a number, hence RuntimeError and not
    // IndexError.
    const std::string cases[] = {
        "v = z.Vector3(1, 2.5, 0.1)\nassert str(v) == '[1, 2.5, 0.1]' and repr(v) == str(v) and len(v) == 3",
        "assert str(z.Vector3(1234567, 0, 0)) == '[1.23457e+06, 0, 0]'",
        Raises("z.Vector3(1, 2, 3)[3]", "IndexError", "index out of range: 3"),
        Raises("z.Vector3(1, 2, 3)[-1]", "IndexError", "index out of range: -1"),
        Raises("z.Vector3(1, 2, 3)[1.5]", "TypeError"),
        "assert list(z.Vector3([1, 2, 3])) == [1.0, 2.0, 3.0] and str(z.Vector3((1, 2, 3, 4))) == '[1, 2, 3]'",
        Raises("z.Vector3([1, 2])", "IndexError"),
        Raises("z.Vector3('abc')", "RuntimeError"),
        "assert z.Vector3(1, 2, 3) + [1, 1, 1] == z.Vector3(2, 3, 4)",
        Raises("z.Vector3(1, 2, 3) + 1", "TypeError"),
        "assert z.Vector3(1, 2, 3) == [1, 2, 3] and not (z.Vector3(1, 2, 3) == 1)",
        "a = z.Vector3(1, 2, 3)\nb = z.Vector3(1, 2, 3)\nassert a == b and a is not b",
        "v = z.Vector3(1, 2, 3)\nw = v\nv += 1.0\nassert w == [2, 3, 4]\nw = v\nv *= 2\nassert w == [4, 6, 8]",
        "assert 2 * z.Vector3(1, 2, 3) == z.Vector3(1, 2, 3) * 2 == [2, 4, 6]",
        "import math\nv = z.Vector3(1, 2, 3) / 0\nassert all(math.isinf(c) for c in v)",
        "assert z.Vector3(1, 2, 3) - [1, 1, 1] == [0, 1, 2] and z.Vector3(1, 2, 3).Dot([2, 0, 1]) == 5.0",
        "assert z.Vector3(1, 2, 2).LengthSquared() == 9.0",
        "v = z.Vector3(1, 2, 3)\nm = memoryview(v)\nassert m.format == 'f' and m.shape == (3,) and m.itemsize == 4\n"
        "m[0] = 5\nassert v[0] == 5",
        Raises("z.IHair()", "TypeError"),
        "assert hasattr(z.CoordinateSpace, 'World') and not hasattr(z, 'World')",
        "assert list(z.Vector3()) == [0.0, 0.0, 0.0]",
        "assert z.Vector3(2, 4, 6) / 2 == [1, 2, 3] and str(z.Vector3([1, 2, 3])) == '[1, 2, 3]'",
        Raises("z.Vector3(1, 2, 3).foo = 1", "AttributeError"),
    };
    // All cases share this loop, so the script is printed as the message to tell which one failed,
    // and EXPECT lets the remaining ones run.
    for (const std::string& script : cases)
        EXPECT_EQ(RunScript(script), "") << script;
}

/// The statement raises TypeError with pybind11's text for a call that no signature of the method accepts.
std::string RaisesIncompatible(const std::string& statement, const std::string& method)
{
    // Only the start of the message is compared, because pybind11 goes on with the signatures and
    // the arguments it was given. The prefix stops after "incompatible" since the next word is
    // "constructor" for __init__ and "function" for other methods.
    return "try:\n    " + statement + "\nexcept TypeError as e:\n    assert str(e).startswith('" + method +
           "(): incompatible'), str(e)\nelse:\n    assert False, 'no TypeError'\n";
}

// Tells apart three kinds of refusal: arguments that fit no signature give TypeError, a sequence
// that is too short gives IndexError, and an item that is no number gives RuntimeError. So
// z.Vector3(1, 'a', 3) and z.Vector3([1, None, 3]) fail with different types.
TEST_F(ScriptingModule, Vector3ConvertsAsItsDeclaredTypes)
{
    // pybind11 words this error differently when built with detailed messages, as in a debug
    // build, where it names the types. The exact comparison therefore goes with builds that leave
    // them out.
    const std::string castError = "Unable to cast Python instance to C++ type (compile in debug mode for details)";
    // An index of 2 ** 40 does not fit the 32-bit parameter and fails as a TypeError, while -1
    // fits and reaches the range check. With a vector on the right, += binds v to a new object and
    // leaves w at [1, 2, 3], and *= is reported under __mul__, the operator Python falls back to.
    const std::string cases[] = {
        // Construction: any sequence of three numbers (further items ignored), a copy of another vector.
        "import array\nassert z.Vector3((1, 2, 3)) == z.Vector3(range(1, 4)) == z.Vector3(array.array('f', [1, 2, 3]))",
        "import array\nassert z.Vector3(memoryview(array.array('d', [1, 2, 3, 4]))) == [1, 2, 3]",
        "a = z.Vector3(1, 2, 3)\nb = z.Vector3(a)\nb[0] = 9\nassert a == [1, 2, 3] and b == [9, 2, 3]",
        "class F:\n    def __float__(self):\n        return 0.5\nassert z.Vector3([F(), 1, True]) == [0.5, 1, 1]",
        Raises("z.Vector3((1, 2))", "IndexError"),
        Raises("z.Vector3([1, None, 3])", "RuntimeError", castError),
        RaisesIncompatible("z.Vector3(5)", "__init__"),
        RaisesIncompatible("z.Vector3(1, 2)", "__init__"),
        RaisesIncompatible("z.Vector3(1, 2, 3, 4)", "__init__"),
        RaisesIncompatible("z.Vector3(1, 'a', 3)", "__init__"),
        RaisesIncompatible("z.Vector3(x=1)", "__init__"),
        // Indices: ints and objects with an index conversion; not floats, slices or ints past 32 bits.
        "class I:\n    def __index__(self):\n        return 2\nassert z.Vector3(1, 2, 3)[I()] == 3 and z.Vector3(1, 2, "
        "3)[True] == 2",
        RaisesIncompatible("z.Vector3()[2 ** 40]", "__getitem__"),
        RaisesIncompatible("z.Vector3()[0:2]", "__getitem__"),
        "v = z.Vector3()\nv[1] = 5\nv[2] = 2.5\nassert v == [0, 5, 2.5]",
        Raises("z.Vector3()[3] = 1", "IndexError", "index out of range: 3"),
        Raises("z.Vector3()[-1] = 1", "IndexError", "index out of range: -1"),
        RaisesIncompatible("z.Vector3()[0] = 'a'", "__setitem__"),
        Raises("del z.Vector3()[0]", "TypeError"),
        // Comparison: != is the inverse of ==, anything that is no vector is unequal, and vectors are unhashable.
        "assert (z.Vector3(1, 2, 3) != (1, 2, 3)) is False and z.Vector3(1, 2, 3) != [1, 2, 4]",
        "assert not (z.Vector3() == None) and z.Vector3() != 'abc' and [0, 0, 0] == z.Vector3()",
        Raises("hash(z.Vector3())", "TypeError"),
        // Operators: only a number on the left of *; an in-place operator with a vector falls back to +.
        "v = z.Vector3(1, 2, 3)\nw = v\nv += [1, 1, 1]\nassert v == [2, 3, 4] and w == [1, 2, 3]",
        RaisesIncompatible("v = z.Vector3(); v *= z.Vector3()", "__mul__"),
        Raises("[1, 1, 1] + z.Vector3()", "TypeError"),
        Raises("1 / z.Vector3(1, 1, 1)", "TypeError"),
        RaisesIncompatible("z.Vector3() * 'a'", "__mul__"),
        RaisesIncompatible("'a' * z.Vector3()", "__rmul__"),
        RaisesIncompatible("z.Vector3() - 1", "__sub__"),
        RaisesIncompatible("z.Vector3().Dot(5)", "Dot"),
        "assert str(z.Vector3(float('nan'), float('inf'), -0.0)) == '[nan, inf, -0]'",
        // The buffer holds the three floats and keeps the vector alive.
        "import struct\nassert bytes(z.Vector3(1, 2, 3)) == struct.pack('3f', 1, 2, 3)",
        "m = memoryview(z.Vector3(1, 2, 3))\nimport gc\ngc.collect()\nassert m.tolist() == [1, 2, 3] and not "
        "m.readonly",
        // A subclass keeps the behaviour and gets an attribute dictionary.
        "class W(z.Vector3):\n    pass\nw = W(1, 2, 3)\nw.tag = 1\n"
        "assert isinstance(w, z.Vector3) and w + [1, 1, 1] == [2, 3, 4] and str(w) == '[1, 2, 3]' and w == w",
    };
    for (const std::string& script : cases)
        EXPECT_EQ(RunScript(script), "") << script;
}

// Repeats the operations 10000 times, so that a single reference or block lost per round grows
// into a difference no background noise can hide.
TEST_F(ScriptingModule, Vector3OperationsKeepReferenceCounts)
{
    // The first script watches one long-lived vector, the second the temporaries, including those
    // of a conversion that fails halfway. Its first work() lets caches fill before the blocks are
    // counted; the limit of 100 leaves room for the interpreter's own allocations, whereas one
    // lost block per round would add 10000.
    const std::string cases[] = {
        "import sys\nv = z.Vector3(1, 2, 3)\nbefore = sys.getrefcount(v)\nfor _ in range(10000):\n"
        "    v + v; v - [1, 1, 1]; v == v; v != 1; v * 2; 2 * v; v / 2; v.Dot(v); v[0]; v[1] = 2; list(v)\n"
        "    memoryview(v); str(v)\nassert sys.getrefcount(v) == before, sys.getrefcount(v) - before",
        "import sys\ndef work():\n    for _ in range(10000):\n        z.Vector3([1, 2, 3]) + (1, 1, 1)\n"
        "        z.Vector3(1, 2, 3) == (1, 2, 3)\n        try:\n            z.Vector3([1, 'a', 3])\n"
        "        except RuntimeError:\n            pass\nwork()\nblocks = sys.getallocatedblocks()\nwork()\n"
        "assert sys.getallocatedblocks() - blocks < 100, sys.getallocatedblocks() - blocks",
    };
    for (const std::string& script : cases)
        EXPECT_EQ(RunScript(script), "") << script;
}

// A module dictionary keeps insertion order, so comparing the list pins the order as well as the
// names. Anything else added to the module without leading underscores fails the first case,
// enumeration values exported to module level included.
TEST_F(ScriptingModule, FifteenClassesInRegistrationOrder)
{
    const std::string cases[] = {
        "names = [n for n in vars(z) if not n.startswith('__')]\n"
        "assert names == ['Vector3', 'PolygonMeshWrapper', 'MeshSurfacePosition', 'CoordinateSpace', "
        "'ZuvoHairSimulator', 'StrandDataType', 'IHair', 'DataGenerationMethod', 'ZuvoDataGenerator', 'IFunction1', "
        "'FloatVector', 'IntVector', 'IGuidesEditor', 'BrushParameters', 'StrandGroupApplicationTester'], names",
        "for name in ['PolygonMeshWrapper', 'MeshSurfacePosition', 'ZuvoHairSimulator', 'IHair', 'ZuvoDataGenerator',\n"
        "             'IFunction1', 'IGuidesEditor', 'BrushParameters']:\n"
        "    try:\n        getattr(z, name)()\n    except TypeError:\n        pass\n"
        "    else:\n        assert False, name",
        "z.FloatVector(); z.IntVector(); z.StrandGroupApplicationTester(); z.Vector3(1, 2, 3)",
        // Enumerations: values of the class only, made from ints, and which of them compare with ints.
        "assert int(z.DataGenerationMethod.IsInsideEach) == 2 and "
        "int(z.DataGenerationMethod.IsInsideDistanceAndNormal) == 1",
        "assert list(z.DataGenerationMethod.__members__) == ['IsInsideAny', 'IsInsideEach', "
        "'IsInsideDistanceAndNormal']",
        "assert 'IsInsideDistanceAndNormal' in repr(z.DataGenerationMethod(1))",
        "assert str(z.CoordinateSpace(7)).endswith('?' * 3)",
        "assert z.StrandDataType.PerVertex == 1 and z.StrandDataType.PerStrand == 0 and z.StrandDataType.PerStrand != "
        "1",
        "assert 1 == z.StrandDataType.PerVertex and z.StrandDataType.PerVertex == z.StrandDataType(1)",
        "assert not (z.CoordinateSpace.Object == 1) and not (z.CoordinateSpace.Strand == 0)",
        "assert not (z.StrandDataType.PerStrand == z.CoordinateSpace.Strand)",
        "assert len({z.StrandDataType.PerVertex, z.StrandDataType(1)}) == 1",
        // The number vectors scripts make: empty, and an index outside ends iteration.
        "v = z.FloatVector()\nassert len(v) == 0 and str(v) == '[]' and repr(v) == str(v) and list(v) == []",
        Raises("z.FloatVector()[0]", "IndexError", "index out of range: 0"),
        Raises("z.IntVector()[-1]", "IndexError", "index out of range: -1"),
        Raises("z.IntVector()[0.5]", "TypeError"),
        Raises("z.FloatVector().x = 1", "AttributeError"),
    };
    for (const std::string& script : cases)
        EXPECT_EQ(RunScript(script), "") << script;
}

/// Three strands of four points, two per-strand channels Length and Curl, three per-vertex channels.
class ScriptedHair : public ScriptingModule
{
protected:
    // The base set-up comes first because Names() creates Python objects, which need the
    // interpreter and its lock. The channel counts are set before the names, which refer to
    // channels 0 and 1.
    void SetUp() override
    {
        ScriptingModule::SetUp();
        HairTestSupport::FillGridHair(editor.editable, 3, 4);
        IHair& hair = editor.editable;
        hair.SetStrandChannelCount(DataType::PerStrand, 2);
        hair.SetStrandChannelCount(DataType::PerVertex, 3);
        // The names go through the scripted method, so the lookups of 'Curl' in the tests depend
        // on that binding too.
        RunScript("hair.SetStrandChannelName(z.StrandDataType.PerStrand, 0, 'Length')\n"
                  "hair.SetStrandChannelName(z.StrandDataType.PerStrand, 1, 'Curl')\n",
                  Names());
    }
    // The reference policy leaves ownership with the fixture, so dropping a wrapper does not
    // delete the hair, the editor or the parameters. The casts to IHair and IGuidesEditor hand
    // scripts the interface types. Successive calls refer to the same objects, so what one script
    // writes the next one sees.
    std::vector<std::pair<const char*, py::object>> Names()
    {
        return {{"hair", py::cast(static_cast<IHair*>(&editor.editable), py::return_value_policy::reference)},
                {"editor",
                 py::cast(static_cast<Zantiv::Hirsuvel::IGuidesEditor*>(&editor), py::return_value_policy::reference)},
                {"parameters", py::cast(&parameters, py::return_value_policy::reference)}};
    }

    HairTestSupport::TestGuidesEditor editor;
    Zantiv::Hirsuvel::Brushes::Parameters parameters;
};

// The cases run in order on one hair, and writes stay: the last one renames channel 0, so a case
// that looks up 'Length' has to come before it.
TEST_F(ScriptedHair, ChannelsPointsAndIds)
{
    // Vertices are numbered through all strands, four to each: strand 1, point 3 is vertex 1 * 4 +
    // 3 = 7, and 11 is the last vertex of the hair. The grid puts point p of strand s at [s, p,
    // 0]. Reading a channel or strand that does not exist gives 0.0, and a missing name gives -1
    // or an empty string. Points have to come in a list; a tuple is refused with TypeError.
    const std::string cases[] = {
        "S = z.StrandDataType.PerStrand\nV = z.StrandDataType.PerVertex\n"
        "assert hair.GetChannelIndex(S, 'Curl') == 1 and hair.GetChannelIndex(S, 'curl') == -1\n"
        "assert hair.GetUniqueStrandChannelName(S, 'Curl') == 'Curl1'\n"
        "assert hair.GetUniqueStrandChannelName(S, 'Tilt') == 'Tilt'",
        "V = z.StrandDataType.PerVertex\nhair.SetStrandChannelAllData(V, 1, -1, 0.5)\n"
        "assert [hair.GetVertexChannelData(c, 11) for c in range(3)] == [0.0, 0.5, 0.5]",
        "hair.SetStrandChannelData(2, 1, 3, 2.5)\nassert hair.GetVertexChannelData(2, 7) == 2.5\n"
        "assert hair.GetStrandChannelData(2, 1, 3) == 2.5",
        "hair.SetStrandChannelData(0, 2, 4.0)\nassert hair.GetStrandChannelData(0, 2) == 4.0\n"
        "assert hair.GetStrandChannelData(9, 2) == 0.0 and hair.GetStrandChannelData(0, 9) == 0.0",
        "assert hair.GetStrandId(2) == 2 and hair.GetStrandPointCount(1) == 4",
        "W = z.CoordinateSpace.World\nassert hair.GetStrandPoints(1, W) == [] and not hair.SetStrandPoints(1, [], W)",
        "O = z.CoordinateSpace.Object\npoints = hair.GetStrandPoints(1, O)\n"
        "assert len(points) == 4 and points[3] == [1, 3, 0]\npoints[3] = [1, 5, 0]\n"
        "assert hair.SetStrandPoints(1, points, O) and hair.GetStrandPoints(1, O)[3] == [1, 5, 0]",
        Raises("hair.GetStrandPoints(-1, z.CoordinateSpace.Object)", "TypeError"),
        Raises("hair.SetStrandPoints(0, ([0, 0, 0],), z.CoordinateSpace.Object)", "TypeError"),
        // A list longer than the strand is refused: it would run on into the next strand.
        "O = z.CoordinateSpace.Object\nbefore = hair.GetStrandPoints(1, O)\n"
        "assert not hair.SetStrandPoints(0, [[9, 9, 9]] * 5, O) and hair.GetStrandPoints(1, O) == before\n"
        "assert hair.SetStrandPoints(0, [[7, 7, 7]], O) and hair.GetStrandPoints(0, O)[0] == [7, 7, 7]",
        "S = z.StrandDataType.PerStrand\nhair.SetStrandChannelName(S, 0, 'a' * 16)\n"
        "assert hair.GetStrandChannelName(S, 0) == 'a' * 15 and hair.GetStrandChannelName(S, 5) == ''",
    };
    {
        // Counts checks that fail in the C++ code during the cases. Refused input, such as a list
        // of five points for a strand of four, has to be answered by the return value without
        // tripping one. The block ends this capture before the next begins.
        ReportCapture checks;
        for (const std::string& script : cases)
            EXPECT_EQ(RunScript(script, Names()), "") << script;
        EXPECT_EQ(checks.Failures(), 0u) << checks.LastCondition();
    }

    // A separate capture, so that the count below covers this one call and not the 16-character
    // name set by the last case above.
    ReportCapture capture;
    EXPECT_EQ(RunScript("hair.SetStrandChannelName(z.StrandDataType.PerStrand, 1, 'b' * 20)", Names()), "");
    EXPECT_EQ(capture.log.Count(L"Strand channel name 'bbbbbbbbbbbbbbbbbbbb' too long, truncating to 16 symbols"), 1);
    EXPECT_EQ(RunScript("assert hair.GetStrandChannelName(z.StrandDataType.PerStrand, 1) == 'b' * 15", Names()), "");
}

TEST_F(ScriptedHair, EditorParametersAndGroupTester)
{
    // 0.8f read back as a double is about 0.800000012, which is why the script compares with a
    // relative tolerance of 1e-6 and not with ==.
    parameters.SetStrength(0.8f);
    editor.editable.SetHasStrandGroups(true);
    // One group per strand: with '3' allowed, only strand 1 passes, giving [False, True, False].
    const int groups[] = {0, 3, 5};
    editor.editable.SetStrandGroups(0, 3, groups);
    // A tester that has only been given a hair applies to no strand; SetAllowedGroupSet(None)
    // opens it to all of them, and a group text narrows it to the strands in those groups. The
    // weights come one per point, hence four zeros for a strand.
    const std::string cases[] = {
        "assert editor.GetVertexWeights(1) == [0.0] * 4",
        Raises("editor.GetVertexWeights(-1)", "TypeError"),
        "assert editor.GetEditableGuides().GetStrandPointCount(0) == 4",
        "import math\nassert math.isclose(parameters.GetStrength(), 0.8, rel_tol=1e-6)\n"
        "assert parameters.GetStrength() == parameters.GetStrength(True) == "
        "parameters.GetStrength(usePenPressure=True)",
        Raises("parameters.affectSelectedOnly = True", "AttributeError"),
        "assert parameters.reverseSign in (True, False)",
        "t = z.StrandGroupApplicationTester()\nt.Set(hair)\n"
        "assert not any(t.IsOperatorApplicableToStrand(s) for s in range(3))\n"
        "t.SetAllowedGroupSet(None)\nassert all(t.IsOperatorApplicableToStrand(s) for s in range(3))\n"
        "t.SetAllowedGroupSet('3')\nassert [t.IsOperatorApplicableToStrand(s) for s in range(3)] == [False, True, "
        "False]",
        Raises("z.StrandGroupApplicationTester().Set(None)", "TypeError"),
    };
    for (const std::string& script : cases)
        EXPECT_EQ(RunScript(script, Names()), "") << script;
}

// The tester has to answer from the groups as they were when Set was called, not from the live
// hair.
TEST_F(ScriptedHair, AKeptGroupTesterOutlivesTheHair)
{
    editor.editable.SetHasStrandGroups(true);
    const int groups[] = {0, 3, 5};
    editor.editable.SetStrandGroups(0, 3, groups);
    // RunScript drops its scope after each call, so this test keeps a dictionary of its own to
    // carry t from the exec to the eval. Being local, it is released while the fixture still holds
    // the lock.
    py::dict kept;
    kept["__builtins__"] = py::module_::import("builtins");
    kept["z"] = py::module_::import("zantiv_hirsuvel");
    kept["hair"] = py::cast(static_cast<IHair*>(&editor.editable), py::return_value_policy::reference);
    // Deleting hair removes the script's wrapper; the C++ hair stays, as the wrapper does not own
    // it.
    py::exec("t = z.StrandGroupApplicationTester()\nt.Set(hair)\nt.SetAllowedGroupSet('3')\ndel hair", kept, kept);
    // The hair changes, then goes away, while the script keeps its tester.
    const int changed[] = {3, 0, 0};
    // With these groups a tester reading the live hair would accept strand 0 and refuse strand 1,
    // the reverse of what is expected below.
    editor.editable.SetStrandGroups(0, 3, changed);
    editor.editable.SetStrandCount(0);
    // Index 3 lies past the three strands the tester was set with and has to give false, not an
    // error.
    EXPECT_EQ(py::eval("[t.IsOperatorApplicableToStrand(s) for s in range(4)]", kept, kept).cast<std::vector<bool>>(),
              (std::vector<bool>{false, true, false, false}));
}
} // namespace ScriptingModuleTests
