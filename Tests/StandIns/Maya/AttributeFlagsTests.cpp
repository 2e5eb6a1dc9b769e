// Attribute flags and array plugs: disconnect behaviours, readable/writable/connectable, storable values in scene
// files, keyable and hidden flags, and sparse logical indices seen by plugs and by a compute.
#include <maya/MArrayDataHandle.h>
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MIntArray.h>
#include <maya/MPxNode.h>

#include "MayaTestSupport.h"

namespace AttributeFlagsTests
{

using namespace MayaTest;

namespace
{
/// A node with inputs of each disconnect behaviour, a read-only and a write-only attribute, a transient input and a
/// sparse array whose output is the sum of index * value over its elements.
class FlagsNode : public MPxNode
{
public:
    static MObject resetIn, nothingIn, readOnly, writeOnly, transient, items, weighted, hiddenIn, unconnectable;
    static void* creator() { return new FlagsNode(); }
    static MStatus initialize()
    {
        MFnNumericAttribute n;
        resetIn = n.create("resetIn", "ri", MFnNumericData::kDouble, 1.5);
        n.setDisconnectBehavior(MFnAttribute::kReset);
        n.setKeyable(true);
        addAttribute(resetIn);
        nothingIn = n.create("nothingIn", "ni", MFnNumericData::kDouble, 2.5);
        n.setDisconnectBehavior(MFnAttribute::kNothing);
        addAttribute(nothingIn);
        readOnly = n.create("readOnly", "ro", MFnNumericData::kDouble, 7.0);
        n.setWritable(false);
        n.setStorable(false);
        addAttribute(readOnly);
        writeOnly = n.create("writeOnly", "wo", MFnNumericData::kDouble, 0.0);
        n.setReadable(false);
        addAttribute(writeOnly);
        transient = n.create("transient", "tr", MFnNumericData::kDouble, 0.0);
        n.setStorable(false);
        addAttribute(transient);
        hiddenIn = n.create("hiddenIn", "hi", MFnNumericData::kDouble, 0.0);
        n.setHidden(true);
        addAttribute(hiddenIn);
        unconnectable = n.create("unconnectable", "uc", MFnNumericData::kDouble, 0.0);
        n.setConnectable(false);
        addAttribute(unconnectable);
        items = n.create("items", "it", MFnNumericData::kDouble, 0.0);
        n.setArray(true);
        addAttribute(items);
        weighted = n.create("weighted", "w", MFnNumericData::kDouble, 0.0);
        n.setWritable(false);
        n.setStorable(false);
        addAttribute(weighted);
        attributeAffects(items, weighted);
        return MS::kSuccess;
    }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug != weighted)
            return MS::kUnknownParameter;
        MArrayDataHandle array = block.inputArrayValue(items);
        double sum = 0.0;
        for (unsigned i = 0; i < array.elementCount(); ++i, array.next())
            sum += array.elementIndex() * array.inputValue().asDouble();
        block.outputValue(weighted).setDouble(sum);
        block.setClean(plug);
        return MS::kSuccess;
    }
};
MObject FlagsNode::resetIn, FlagsNode::nothingIn, FlagsNode::readOnly, FlagsNode::writeOnly, FlagsNode::transient,
    FlagsNode::items, FlagsNode::weighted, FlagsNode::hiddenIn, FlagsNode::unconnectable;

class MayaAttributeFlags : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        static bool registered = false;
        if (!registered)
        {
            MObject plugin = MHostCreatePlugin("AttributeFlagTypes", "tests", "1.0");
            MFnPlugin fn(plugin);
            ASSERT_TRUE(fn.registerNode("testFlags", MTypeId(0x0012a1e0), FlagsNode::creator, FlagsNode::initialize));
            registered = true;
        }
    }
};
} // namespace

TEST_F(MayaAttributeFlags, DisconnectBehaviours)
{
    ASSERT_TRUE(Mel("createNode testFlags -n f; createNode testAdd -n src; setAttr src.a 9;"
                    "connectAttr src.sum f.ri; connectAttr src.sum f.ni;"));
    EXPECT_DOUBLE_EQ(Plug("f.ri").asDouble(), 9.0);
    EXPECT_DOUBLE_EQ(Plug("f.ni").asDouble(), 9.0);
    ASSERT_TRUE(Mel("disconnectAttr src.sum f.ri; disconnectAttr src.sum f.ni;"));
    EXPECT_DOUBLE_EQ(Plug("f.ri").asDouble(), 1.5) << "kReset goes back to the default";
    EXPECT_DOUBLE_EQ(Plug("f.ni").asDouble(), 9.0) << "kNothing keeps the value it last had";
    ASSERT_TRUE(Mel("undo; undo;"));
    EXPECT_EQ(MelStrings("listConnections -p 1 f.ri"), std::vector<std::string>{"src.sum"});
    ASSERT_TRUE(Mel("setAttr src.a 4;"));
    EXPECT_DOUBLE_EQ(Plug("f.ri").asDouble(), 4.0);
}

TEST_F(MayaAttributeFlags, ReadableWritableConnectable)
{
    ASSERT_TRUE(Mel("createNode testFlags -n f; createNode testAdd -n src;"));
    EXPECT_FALSE(Mel("connectAttr src.sum f.ro;")) << "a non-writable attribute cannot be a destination";
    EXPECT_FALSE(Mel("connectAttr f.wo src.a;")) << "a write-only attribute cannot be a source";
    EXPECT_FALSE(Mel("connectAttr src.sum f.uc;")) << "an unconnectable attribute takes no connection";
    EXPECT_TRUE(Mel("setAttr f.wo 2;"));
    EXPECT_TRUE(Mel("connectAttr f.ro src.a;"));
    EXPECT_DOUBLE_EQ(Plug("src.sum").asDouble(), 7.0);

    MFnAttribute ri(FlagsNode::resetIn), hi(FlagsNode::hiddenIn), ro(FlagsNode::readOnly);
    EXPECT_TRUE(ri.isKeyable());
    EXPECT_FALSE(ri.isHidden());
    EXPECT_TRUE(hi.isHidden());
    EXPECT_FALSE(ro.isWritable());
    EXPECT_FALSE(ro.isStorable());
    EXPECT_TRUE(Plug("f.ri").isKeyable());
}

TEST_F(MayaAttributeFlags, OnlyStorableValuesReachTheSceneFile)
{
    ASSERT_TRUE(Mel("createNode testFlags -n f; setAttr f.tr 5; setAttr f.ni 6;"));
    for (const char* type : {"mayaAscii", "mayaBinary"})
    {
        std::string path = OutputPath(std::string("flags.") + (type[4] == 'A' ? "ma" : "mb"));
        ASSERT_TRUE(MFileIO::saveAs(path.c_str(), type, true));
        ASSERT_TRUE(MFileIO::open(path.c_str(), nullptr, true)) << type;
        EXPECT_DOUBLE_EQ(Plug("f.ni").asDouble(), 6.0) << type;
        EXPECT_DOUBLE_EQ(Plug("f.tr").asDouble(), 0.0) << type << ": a transient value is not saved";
        ASSERT_TRUE(Mel("setAttr f.tr 5;"));
    }
}

TEST_F(MayaAttributeFlags, SparseLogicalIndices)
{
    ASSERT_TRUE(Mel("createNode testFlags -n f; setAttr f.it[100] 2; setAttr f.it[5] 3; createNode testAdd -n src;"
                    "setAttr src.a 1; connectAttr src.sum f.it[40];"));
    MPlug items = Plug("f.it");
    EXPECT_EQ(items.numElements(), 3u);
    MIntArray indices;
    items.getExistingArrayAttributeIndices(indices);
    ASSERT_EQ(indices.length(), 3u);
    EXPECT_EQ(indices[0], 5);
    EXPECT_EQ(indices[1], 40);
    EXPECT_EQ(indices[2], 100);
    EXPECT_EQ(items.elementByPhysicalIndex(2).logicalIndex(), 100u);
    EXPECT_DOUBLE_EQ(Plug("f.w").asDouble(), 100 * 2 + 5 * 3 + 40 * 1);
    EXPECT_EQ(MelDouble("getAttr -size f.it"), 3.0);
    ASSERT_TRUE(Mel("removeMultiInstance f.it[5];"));
    EXPECT_DOUBLE_EQ(Plug("f.w").asDouble(), 100 * 2 + 40 * 1);
    ASSERT_TRUE(Mel("setAttr src.a 2;"));
    EXPECT_DOUBLE_EQ(Plug("f.w").asDouble(), 100 * 2 + 40 * 2);
    std::string path = OutputPath("sparse.ma");
    ASSERT_TRUE(MFileIO::saveAs(path.c_str(), "mayaAscii", true));
    ASSERT_TRUE(MFileIO::open(path.c_str(), nullptr, true));
    EXPECT_DOUBLE_EQ(Plug("f.w").asDouble(), 100 * 2 + 40 * 2);
    items = Plug("f.it");
    items.getExistingArrayAttributeIndices(indices);
    ASSERT_EQ(indices.length(), 2u);
    EXPECT_EQ(indices[0], 40);
}

} // namespace AttributeFlagsTests
