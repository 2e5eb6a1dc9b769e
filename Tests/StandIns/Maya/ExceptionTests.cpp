// Exceptions thrown by code the host does not own stop at the host's boundary as failures that name them: a
// command, a MEL procedure, a node type's initializer, and a plug-in data value's scene writers.
#include <stdexcept>

#include <maya/MFnPlugin.h>
#include <maya/MFnPluginData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MPxCommand.h>
#include <maya/MPxData.h>
#include <maya/MPxNode.h>

#include "MayaTestSupport.h"

namespace ExceptionTests
{

using namespace MayaTest;

namespace
{
class MayaExceptions : public SceneTest
{
};

class ThrowingCommand : public MPxCommand
{
public:
    static void* creator() { return new ThrowingCommand(); }
    MStatus doIt(const MArgList&) override { throw std::runtime_error("the command broke"); }
};

class OddThrowingCommand : public MPxCommand
{
public:
    static void* creator() { return new OddThrowingCommand(); }
    MStatus doIt(const MArgList&) override { throw 42; }
};

MStatus ThrowingInitialize()
{
    throw std::runtime_error("no attributes today");
}

/// Data whose scene writers throw.
class ThrowingData : public MPxData
{
public:
    static const MTypeId id;
    static void* creator() { return new ThrowingData(); }
    MStatus readASCII(const MArgList&, unsigned&) override { return MS::kSuccess; }
    MStatus writeASCII(std::ostream&) override { throw std::runtime_error("cannot write as text"); }
    MStatus readBinary(std::istream&, unsigned) override { return MS::kSuccess; }
    MStatus writeBinary(std::ostream&) override { throw 7; }
    void copy(const MPxData&) override {}
    MTypeId typeId() const override { return id; }
    MString name() const override { return "throwingData"; }
};
const MTypeId ThrowingData::id(0x0012a1f0);

class HolderNode : public MPxNode
{
public:
    static MObject value;
    static void* creator() { return new HolderNode(); }
    static MStatus initialize()
    {
        MFnTypedAttribute typed;
        value = typed.create("value", "v", ThrowingData::id);
        return addAttribute(value);
    }
};
MObject HolderNode::value;

void RegisterOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    MObject object = MHostCreatePlugin("ExceptionTypes", "tests", "1.0");
    MFnPlugin plugin(object);
    ASSERT_TRUE(plugin.registerCommand("throwingCmd", ThrowingCommand::creator));
    ASSERT_TRUE(plugin.registerCommand("oddThrowingCmd", OddThrowingCommand::creator));
    ASSERT_TRUE(plugin.registerData("throwingData", ThrowingData::id, ThrowingData::creator));
    ASSERT_TRUE(
        plugin.registerNode("throwingHolder", MTypeId(0x0012a1f1), HolderNode::creator, HolderNode::initialize));
}
} // namespace

TEST_F(MayaExceptions, CommandsAndProceduresThatThrowFail)
{
    RegisterOnce();
    EXPECT_FALSE(Mel("throwingCmd;"));
    EXPECT_TRUE(hasError("throwingCmd: the command broke"));
    EXPECT_FALSE(Mel("oddThrowingCmd;"));
    EXPECT_TRUE(hasError("oddThrowingCmd: unknown exception"));

    ASSERT_TRUE(MHostRegisterMelProcedure(
        "throwingProc", [](const MArgList&) -> MStatus { throw std::logic_error("the procedure broke"); }));
    EXPECT_FALSE(Mel("throwingProc();"));
    EXPECT_TRUE(hasError("throwingProc: the procedure broke"));
    MHostDeregisterMelProcedure("throwingProc");
    EXPECT_TRUE(Mel("createNode transform -n afterwards;")) << "the host goes on";
}

TEST_F(MayaExceptions, NodeTypeWhoseInitializerThrowsIsRefused)
{
    MObject object = MHostCreatePlugin("ExceptionTypes", "tests", "1.0");
    MFnPlugin plugin(object);
    MStatus status = plugin.registerNode("brokenType", MTypeId(0x0012a1f2), HolderNode::creator, ThrowingInitialize);
    EXPECT_FALSE(status);
    EXPECT_NE(std::string(status.errorString().asChar()).find("no attributes today"), std::string::npos)
        << status.errorString().asChar();
    EXPECT_FALSE(Mel("createNode brokenType;"));
}

TEST_F(MayaExceptions, DataWritersThatThrowFailTheSave)
{
    RegisterOnce();
    ASSERT_TRUE(Mel("createNode throwingHolder -n holder;"));
    MFnPluginData fn;
    MObject data = fn.create(ThrowingData::id);
    ASSERT_TRUE(Plug("holder.value").setValue(data));
    for (const char* file : {"throwing.ma", "throwing.mb"})
    {
        const std::string path = OutputPath(file);
        EXPECT_FALSE(Mel("file -rename \"" + path + "\"; file -save;")) << file;
        EXPECT_TRUE(hasError("could not be written")) << file;
        EXPECT_FALSE(std::filesystem::exists(path)) << "a failed save leaves nothing behind";
        messages.clear();
    }
}

} // namespace ExceptionTests
