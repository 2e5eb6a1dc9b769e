// Parameter files of the physics script: the text a save writes, the values a load gives back, the entries a load
// passes over, and files that are refused because they hold more than literals.
#include "Plugins/Hirsuvel/Python/ParamsToString.h"
#include "Plugins/Hirsuvel/Python/ZuvoPythonContext.h"
#include "Tests/Plugins/Python/ZuvoScriptSupport.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace ParameterFilesTests
{
using HairTestSupport::Logged;
using HairTestSupport::ReportCapture;
using Zantiv::Log::Level;
using Zantiv::Plugins::Hirsuvel::ZuvoPythonContext;
using Type = ZuvoPythonContext::ParameterType;

namespace
{
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class ParameterFiles : public Zantiv::Testing::ZuvoLibraryTest
{
protected:
    /// A context whose script declares the list.
    void Load(ZuvoPythonContext& context, const std::string& list)
    {
        const std::string script = "ZuvoDefaultParameters = " + list + "\ndef Evaluate(*a):\n    return True\n";
        ASSERT_TRUE(context.InitFromPythonScript(script.c_str(), nullptr));
        context.CreateParametersFromPythonTuple(nullptr);
    }

    Zantiv::Testing::ScratchFolder folder;
    const std::string path = folder.File("saved.py");
};
} // namespace

TEST_F(ParameterFiles, TheSavedText)
{
    ZuvoPythonContext context;
    Load(context, "(('p1', 'int', 4), ('p2', 'float', 0.5, 0, 1), ('p3', 'enum', 1, 'A', 'B'),"
                  " ('p4', 'RampCurve', 0, 1, 1, 1, 0, 1), ('p5', 'Group', 1))");
    ASSERT_TRUE(context.SaveParameterValues(path.c_str()));
    EXPECT_EQ(ReadFile(path), "ZuvoSavedParameters = (\n"
                              "('p1', 'int', 4),\n"
                              "('p2', 'float', 0.5, 0, 1),\n"
                              "('p3', 'enum', 1, 'A', 'B'),\n"
                              "('p4', 'RampCurve', 0, 1, 1, 1, 0, 1),\n"
                              "('p5', 'Group', 1),\n"
                              "\n"
                              ")\n");

    ZuvoPythonContext empty;
    Load(empty, "()");
    ASSERT_TRUE(empty.SaveParameterValues(path.c_str()));
    EXPECT_EQ(ReadFile(path), "ZuvoSavedParameters = (\n\n)\n");
    EXPECT_TRUE(empty.LoadParameterValues(path.c_str()));
    EXPECT_TRUE(empty.GetParameters().empty());
}

TEST_F(ParameterFiles, NumbersAndTextsReadBackUnchanged)
{
    const struct
    {
        float value;
        const char* text;
    } floats[] = {{0.5f, "0.5"},           {2.0f, "2"},       {1e-06f, "1e-06"}, {0.1234567f, "0.1234567"},
                  {1234567.0f, "1234567"}, {-3.25f, "-3.25"}, {0.1f, "0.1"}};
    for (const auto& f : floats)
    {
        EXPECT_EQ(Zantiv::Plugins::Hirsuvel::FloatToShortestText(f.value), f.text);
    }
    EXPECT_EQ(Zantiv::Plugins::Hirsuvel::ToPythonStringLiteral("C:\\hair's\nend\r\x01"),
              "'C:\\\\hair\\'s\\nend\\r\\x01'");

    ZuvoPythonContext context;
    Load(context, "(('f', 'float', 0.1234567, -1e-07, 3e+20), ('s', 'string', 'x'), ('t', 'time', 1.0),"
                  " ('b', 'bool', False), ('i', 'int', -7, 0, 10))");
    const std::string text = std::string("C:\\groom\\it's \"here\"\n\tcaf\xc3\xa9\r") + '\0' + "end";
    context.GetParameters()[1].s = text;
    context.GetParameters()[2].f = 1.0f / 3.0f;
    ASSERT_TRUE(context.SaveParameterValues(path.c_str()));

    ZuvoPythonContext reloaded;
    Load(reloaded, "(('f', 'float', 0), ('s', 'string', ''), ('t', 'time', 0), ('b', 'bool', True),"
                   " ('i', 'int', 0))");
    ASSERT_TRUE(reloaded.LoadParameterValues(path.c_str()));
    const auto& p = reloaded.GetParameters();
    EXPECT_EQ(p[0].f, 0.1234567f);
    EXPECT_EQ(p[0].extra[0], -1e-07f);
    EXPECT_EQ(p[0].extra[1], 3e+20f);
    EXPECT_EQ(p[1].s, text);
    EXPECT_EQ(p[2].f, 1.0f / 3.0f);
    EXPECT_FALSE(p[3].b);
    EXPECT_EQ(p[4].i, -7);
    EXPECT_EQ(p[4].extraCount, 2);
}

TEST_F(ParameterFiles, LoadingMatchesNamesAndTypes)
{
    ZuvoPythonContext context;
    Load(context, "(('n', 'int', 1), ('m', 'float', 1.0), ('c', 'ChannelSelector'), ('d', 'DataGenerator'),"
                  " ('e', 'enum', 0, 'A', 'B'), ('r', 'RampCurve', 0, 0, 1))");
    auto& p = context.GetParameters();
    p[2].i = 3;
    const auto holder = p[3].dataGenerator;
    WriteFile(path, "ZuvoSavedParameters = (\n"
                    "('n', 'float', 9.5),\n" // the script changed n to an int: ignored
                    "('gone', 'int', 4),\n"  // no longer in the script: ignored
                    "('m', 'float', 2.5, 0, 5),\n"
                    "('c', 'ChannelSelector'),\n"
                    "('d', 'DataGenerator'),\n"
                    "('e', 'enum', 2, 'X', 'Y', 'Z'),\n"
                    "('r', 'RampCurve', 0, 1, 2, 1, 0, 2),\n"
                    "('bad', 'Float', 1),\n"
                    "\n"
                    ")\n");
    ReportCapture capture;
    ASSERT_TRUE(context.LoadParameterValues(path.c_str()));
    EXPECT_EQ(p[0].type, Type::Int);
    EXPECT_EQ(p[0].i, 1);
    EXPECT_EQ(p[1].f, 2.5f);
    EXPECT_EQ(p[1].extraCount, 2);
    EXPECT_EQ(p[2].i, 0) << "the channel is not saved";
    EXPECT_NE(p[3].dataGenerator, holder) << "a new empty holder";
    EXPECT_EQ(p[4].enumNames, (std::vector<std::string>{"X", "Y", "Z"}));
    EXPECT_EQ(p[4].i, 2);
    EXPECT_EQ(p[5].rampPoints.size(), 2u);
    EXPECT_TRUE(Logged(capture, Level::Warning, "Invalid parameter list entry in Python script"));
}

TEST_F(ParameterFiles, RefusedFilesKeepTheParameters)
{
    const std::string marker = folder.File("ran");
    const std::string call = "__import__('pathlib').Path('" + marker + "').touch()";
    const struct
    {
        std::string text;
        int applied;
        const char* error;
    } cases[] = {
        {"ZuvoSavedParameters = (('a', 'int', 5), ('b', 'int', 6), ('c', 'int', 2.5), ('d', 'int', 8))", 2,
         "Unable to cast Python instance to C++ type (compile in debug mode for details)"},
        {"Other = ()\n", 0, "a parameters file holds one assignment of literals to ZuvoSavedParameters"},
        {"ZuvoSavedParameters = ((" + call + ", 'int', 5),)\n", 0, "ValueError: malformed node or string"},
        {"import os\nZuvoSavedParameters = (('a', 'int', 5),)\n", 0,
         "a parameters file holds one assignment of literals to ZuvoSavedParameters"},
        {"ZuvoSavedParameters = (('a', 'int', 5),)\n" + call + "\n", 0,
         "a parameters file holds one assignment of literals to ZuvoSavedParameters"},
        {"ZuvoSavedParameters = (('a', 'int', 5),\n", 0, "SyntaxError"},
        {"ZuvoSavedParameters = 5\n", 0, "TypeError"},
        {"ZuvoSavedParameters = ('\xff',)\n", 0, "UnicodeDecodeError"},
    };
    for (const auto& c : cases)
    {
        ZuvoPythonContext context;
        Load(context, "(('a', 'int', 1), ('b', 'int', 1), ('c', 'int', 1), ('d', 'int', 1))");
        WriteFile(path, c.text);
        ReportCapture capture;
        EXPECT_FALSE(context.LoadParameterValues(path.c_str())) << c.text;
        const std::string start = "Python parameters file " + path + " script evaluation failed: ";
        EXPECT_TRUE(Logged(capture, Level::Error, start + c.error)) << c.text;
        int applied = 0;
        for (const auto& parameter : context.GetParameters())
            applied += parameter.i != 1 ? 1 : 0;
        EXPECT_EQ(applied, c.applied) << c.text;
    }
    EXPECT_FALSE(std::filesystem::exists(marker)) << "a parameters file ran code";
}

TEST_F(ParameterFiles, FilesThatCannotBeOpenedOrWritten)
{
    ZuvoPythonContext context;
    Load(context, "(('a', 'int', 3),)");
    ReportCapture capture;
    EXPECT_FALSE(context.SaveParameterValues(""));
    EXPECT_FALSE(context.LoadParameterValues(nullptr));
    EXPECT_TRUE(capture.log.messages.empty());

    const std::string missing = folder.File("no-folder/saved.py");
    EXPECT_FALSE(context.SaveParameterValues(missing.c_str()));
    EXPECT_TRUE(Logged(capture, Level::Error,
                       "Python parameters file " + missing + " write error: could not open file for writing"));
    EXPECT_FALSE(context.LoadParameterValues(missing.c_str()));
    EXPECT_TRUE(
        Logged(capture, Level::Error, "Python parameters file " + missing + " read error: could not open file"));

    // A folder in the file's place cannot be replaced: the save reports it.
    const std::string taken = folder.File("taken");
    std::filesystem::create_directory(taken);
    EXPECT_FALSE(context.SaveParameterValues(taken.c_str()));
    EXPECT_TRUE(Logged(capture, Level::Error, "Python parameters file " + taken + " write error: "));
    EXPECT_TRUE(std::filesystem::is_directory(taken));
}

} // namespace ParameterFilesTests
