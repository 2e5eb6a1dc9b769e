// Keyed values over argument lists and as MEL text: the encoded vectors, reading back, flags and positions.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/MArgListValueReader.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/MArgListValueWriter.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/StringValueWriter.h"

#include "NativeTools/StringTools.h"

#include <maya/MFnPlugin.h>
#include <maya/MGlobal.h>
#include <maya/MHostMel.h>
#include <maya/MPxCommand.h>

#include <gtest/gtest.h>

#include <cmath>

namespace ValueStreamTests
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Hirsuvel::Vector3;

TEST(MArgListValues, VectorsAreEncodedAndReadBack)
{
    const struct
    {
        Vector3 value;
        const char* encoded;
    } cases[] = {{Vector3(1.5f, -0.25f, 3.0f), "v1p5_m0p25_3"},
                 {Vector3(0.0f, 0.0f, 0.0f), "v0_0_0"},
                 {Vector3(-std::ldexp(1.0f, -20), 0.0f, 0.0f), "vm9p536743164em07_0_0"},
                 {Vector3(-0.0f, 0.1f, 2.0f), "vm0_0p1000000015_2"}};
    for (const auto& c : cases)
    {
        MArgList list;
        MArgListValueWriter writer(list);
        writer.Write(c.value);
        ASSERT_EQ(list.length(), 1u);
        EXPECT_EQ(std::string(list.asString(0).asChar()), c.encoded);
        MArgListValueReader reader(list);
        const Vector3 read = reader.ReadVector3();
        EXPECT_EQ(read.x(), c.value.x()) << c.encoded;
        EXPECT_EQ(read.y(), c.value.y()) << c.encoded;
        EXPECT_EQ(read.z(), c.value.z()) << c.encoded;
        EXPECT_EQ(reader.GetPosition(), 1);
    }
}

TEST(MArgListValues, OtherVectorFormsFallBackOrReadAsOrigin)
{
    MArgList list;
    list.addArg(MString("v1_2;3"));
    list.addArg(1);
    list.addArg(2);
    list.addArg(3);
    list.addArg(MString("tail"));
    MArgListValueReader reader(list);
    const Vector3 wrongSeparator = reader.ReadVector3();
    EXPECT_EQ(wrongSeparator, Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(reader.GetPosition(), 1);
    EXPECT_EQ(reader.ReadVector3(), Vector3(1.0f, 2.0f, 3.0f)) << "three numbers";
    EXPECT_EQ(reader.GetPosition(), 4);
    EXPECT_EQ(reader.ReadString(), L"tail");
}

TEST(MArgListValues, FlagsAndPositions)
{
    MArgList list;
    MArgListValueWriter writer(list);
    writer.Write(L"-eg");
    writer.Write(10);
    writer.Write(2.5);
    MArgListValueReader reader(list);
    EXPECT_EQ(reader.FindFlag(L"cg"), -1);
    EXPECT_EQ(reader.GetPosition(), 0);
    EXPECT_EQ(reader.GetMaximumPosition(), 0);
    EXPECT_EQ(reader.FindFlag(L"eg"), 1) << "the first value after the flag";
    EXPECT_EQ(reader.ReadInt(), 10);
    EXPECT_EQ(reader.ReadDouble(), 2.5);
    EXPECT_EQ(reader.GetMaximumPosition(), 3);

    MArgListValueReader fresh(list);
    EXPECT_EQ(fresh.SetPosition(5), 0);
    EXPECT_EQ(fresh.GetMaximumPosition(), 5);
    int start = 1;
    MArgListValueReader fromIndex(list, &start);
    EXPECT_EQ(fromIndex.ReadInt(), 10);
}

/// A command that keeps the arguments MEL parsed for it.
class CaptureArguments : public MPxCommand
{
public:
    static void* Create() { return new CaptureArguments(); }
    MStatus doIt(const MArgList& args) override
    {
        captured = args;
        return MS::kSuccess;
    }
    static MArgList captured;
};
MArgList CaptureArguments::captured;

TEST(StringValueWriter, WritesMelArgumentsThatReadBackExactly)
{
    Zantiv::Plugins::Hirsuvel::StringValueWriter writer;
    writer.Write(10);
    writer.Write(L"v");
    EXPECT_EQ(writer.GetText(), L"10 \"v\" ");
    writer.Write(L"a \"name\"; delete");
    writer.Write(0.1);
    writer.Write(Vector3(0.1f, -2.0f, 1e-7f));
    EXPECT_EQ(writer.GetText(), L"10 \"v\" \"a \\\"name\\\"; delete\" 0.1 0.1 -2 1e-07 ");

    // Appended to a command, the text gives back the same values.
    MObject pluginObject = MHostCreatePlugin("ValueStreamTestPlugin");
    MFnPlugin plugin(pluginObject);
    ASSERT_TRUE(plugin.registerCommand("captureArguments", &CaptureArguments::Create));
    const std::string command = "captureArguments " + Zantiv::ToNarrowString(writer.GetText());
    ASSERT_TRUE(MGlobal::executeCommand(MString(command.c_str())));
    MArgListValueReader reader(CaptureArguments::captured);
    EXPECT_EQ(reader.ReadInt(), 10);
    EXPECT_EQ(reader.ReadString(), L"v");
    EXPECT_EQ(reader.ReadString(), L"a \"name\"; delete");
    EXPECT_EQ(reader.ReadDouble(), 0.1);
    EXPECT_EQ(reader.ReadVector3(), Vector3(0.1f, -2.0f, 1e-7f));
    EXPECT_EQ(reader.GetPosition(), static_cast<int>(CaptureArguments::captured.length()));
}
} // namespace ValueStreamTests
