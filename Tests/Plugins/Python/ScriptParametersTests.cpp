// The parameters of a physics script: the records read from the entries of its default parameter list, the
// entries refused with their messages, and the Python values the script receives in its parameter dictionary.
#include "Plugins/Hirsuvel/Python/ZuvoPythonContext.h"
#include "Tests/Plugins/Python/ZuvoScriptSupport.h"
#include "Tests/Private/HairTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ScriptParametersTests
{
using HairTestSupport::Logged;
using HairTestSupport::ReportCapture;
using Zantiv::Log::Level;
using Zantiv::Plugins::Hirsuvel::ZuvoPythonContext;
using Type = ZuvoPythonContext::ParameterType;
using Parameter = ZuvoPythonContext::Parameter;

namespace
{
class ScriptParameters : public Zantiv::Testing::ZuvoLibraryTest
{
protected:
    /// Loads a script with the default list and an Evaluate that returns the expression, and reads the list.
    void Load(const std::string& list, const std::string& evaluate = "True")
    {
        const std::string script = "import zantiv_hirsuvel as h\nZuvoDefaultParameters = " + list +
                                   "\ndef Evaluate(s, t, r, c, p, i):\n    return " + evaluate + "\n";
        ASSERT_TRUE(context.InitFromPythonScript(script.c_str(), nullptr)) << script;
        types.clear();
        context.CreateParametersFromPythonTuple(&types);
    }

    ZuvoPythonContext context;
    std::string types;
};
} // namespace

TEST_F(ScriptParameters, EntriesOfEachType)
{
    Load("[('p1', 'float', 0.5, 0.0, 1.0), ('p2', 'int', 4), ('p3', 'enum', 1, 'A', 'B'),\n"
         " ('p4', 'RampCurve', 0.0, 1.0, 1, 1.0, 0.0, 1), ('p5', 'DataGenerator'), ('p6', 'Separator'),\n"
         " ('p7', 'bool', None), ('p8', 'string', 7), ('p9', 'ChannelSelector', 5), ('p10', 'time', 2),\n"
         " ('p11', 'Group', 3), ('p12', 'string')]");
    const std::vector<Parameter>& p = context.GetParameters();
    ASSERT_EQ(p.size(), 12u);
    EXPECT_EQ(types, "p1,float, p2,int, p3,enum, p4,RampCurve, p5,DataGenerator, p6,Separator, p7,bool, p8,string, "
                     "p9,ChannelSelector, p10,time, p11,Group, p12,string, ");
    EXPECT_EQ(p[0].type, Type::Float);
    EXPECT_EQ(p[0].f, 0.5f);
    EXPECT_EQ(p[0].extraCount, 2);
    EXPECT_EQ(p[0].extra[1], 1.0f);
    EXPECT_EQ(p[1].i, 4);
    EXPECT_EQ(p[2].i, 1);
    EXPECT_EQ(p[2].enumNames, (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(p[3].rampPoints.size(), 2u);
    EXPECT_EQ(p[3].rampPoints[1].position, 1.0f);
    EXPECT_EQ(p[3].rampPoints[1].index, 1);
    EXPECT_EQ(p[3].rampPoints[1].interpolation, 1);
    EXPECT_NE(p[4].dataGenerator, nullptr);
    EXPECT_EQ(p[5].type, Type::Separator);
    EXPECT_FALSE(p[6].b);
    EXPECT_EQ(p[7].s, "7");
    EXPECT_EQ(p[8].i, 0) << "the channel is the node's";
    EXPECT_EQ(p[9].f, 2.0f);
    EXPECT_TRUE(p[10].b);
    EXPECT_EQ(p[11].s, "");
    EXPECT_EQ(context.FindParameter("p10"), 9);
    EXPECT_EQ(context.FindParameter("p1 "), -1);
}

TEST_F(ScriptParameters, ValuesAndRefusals)
{
    const char* const castError = "Unable to cast Python instance to C++ type (compile in debug mode for details)";
    const struct
    {
        const char* entry;
        bool read;
        const char* error;
    } cases[] = {
        {"('count', 'int', 2.5)", false, castError},
        {"('count', 'int', True)", true, nullptr},
        {"('count', 'int', 2 ** 40)", false, castError},
        {"('count', 'int')", false, castError},
        {"('scale', 'float', 3)", true, nullptr},
        {"('scale', 'float', 1.0, 0.0)", true, nullptr},
        {"('scale', 'float', 'big')", false, castError},
        {"('mode', 'enum', 5, 'A', 'B')", true, nullptr},
        {"('mode', 'enum', -1, 'A')", true, nullptr},
        {"('mode', 'enum', 0)", false, nullptr},
        {"('curve', 'RampCurve', 0.0, 1.0, 1, 0.5)", true, nullptr},
        {"('g', 'Float', 1.0)", false, nullptr},
        {"('g',)", false, nullptr},
        {"None", false, nullptr},
        {"7", false, "TypeError"},
    };
    for (const auto& c : cases)
    {
        ReportCapture capture;
        Load(std::string("[") + c.entry + ", ('after', 'int', 1)]");
        EXPECT_EQ(context.GetParameters().size(), c.read ? 2u : 1u) << c.entry;
        EXPECT_EQ(context.FindParameter("after"), c.read ? 1 : 0) << c.entry << ": the other entries are still read";
        EXPECT_EQ(Logged(capture, Level::Warning, "Invalid parameter list entry in Python script"), !c.read) << c.entry;
        if (c.error != nullptr)
        {
            EXPECT_TRUE(Logged(capture, Level::Error, c.error)) << c.entry;
        }
    }
    Load("[('count', 'int', True), ('scale', 'float', 1.0, 0.0), ('mode', 'enum', 5, 'A', 'B'),"
         " ('curve', 'RampCurve', 0.0, 1.0, 1, 0.5), ('pick', 'enum', -1, 'A')]");
    const std::vector<Parameter>& p = context.GetParameters();
    EXPECT_EQ(p[0].i, 1);
    EXPECT_EQ(p[1].extraCount, 0);
    EXPECT_EQ(p[2].i, 0);
    ASSERT_EQ(p[3].rampPoints.size(), 1u) << "the trailing 0.5 completes no point";
    EXPECT_EQ(p[3].rampPoints[0].value, 1.0f);
    // A negative index selects the first name, so that evaluations do not fail on it.
    EXPECT_EQ(p[4].i, 0);
    EXPECT_TRUE(context.Evaluate(0, false, false));
}

TEST_F(ScriptParameters, DuplicatesAndListsThatAreNone)
{
    ReportCapture capture;
    Load("(('g', 'int', 1), ('g', 'float', 2.0))");
    ASSERT_EQ(context.GetParameters().size(), 1u);
    EXPECT_EQ(context.GetParameters()[0].type, Type::Int);
    EXPECT_EQ(types, "g,int, ");
    EXPECT_TRUE(Logged(capture, Level::Warning, "Duplicated parameter found in Python script: 'g'"));

    Load("None");
    EXPECT_TRUE(context.GetParameters().empty());
    EXPECT_EQ(types, "");
    Load("5");
    EXPECT_TRUE(context.GetParameters().empty());
    EXPECT_TRUE(Logged(capture, Level::Error, "Unable to compute length of object"));
}

TEST_F(ScriptParameters, TheScriptReceivesPythonValues)
{
    Load("[('i', 'int', 4), ('f', 'float', 0.5), ('b', 'bool', 1), ('s', 'string', 'caf\\u00e9'),"
         " ('e', 'enum', 1, 'A', 'B'), ('d', 'DataGenerator'), ('r', 'RampCurve', 0, 0, 0), ('c', 'ChannelSelector'),"
         " ('t', 'time', 1.5), ('g', 'Group', 0), ('x', 'Separator')]",
         "p == {'i': 4, 'f': 0.5, 'b': True, 's': 'caf\\u00e9', 'e': 'B', 'd': p['d'], 'r': None, 'c': 0, 't': 1.5,"
         " 'g': False} and isinstance(p['d'], h.ZuvoDataGenerator) and p['d'].GetObjectCount() == 0 and"
         " type(p['i']) is int and type(p['b']) is bool");
    EXPECT_TRUE(context.Evaluate(0, false, false));

    // An index the node set outside the names fails the evaluation at the check.
    context.GetParameters()[4].i = 2;
    ReportCapture capture;
    EXPECT_FALSE(context.Evaluate(0, false, false));
    EXPECT_EQ(capture.LastCondition(), "p.i >= 0 && p.i < int( p.enumNames.size() )");
}

} // namespace ScriptParametersTests
