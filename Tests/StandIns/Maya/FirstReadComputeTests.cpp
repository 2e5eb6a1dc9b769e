// Outputs that no input affects: a new node computes them the first time they are read, and only then; settable
// attributes of a new node hold their defaults without a compute.
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MPxNode.h>

#include "MayaTestSupport.h"

namespace FirstReadComputeTests
{

using namespace MayaTest;

int gComputes = 0;

/// A node with an output nothing affects (its value says how many computes ran) and a settable attribute.
class StampNode : public MPxNode
{
public:
    static MObject stamp, setting;
    static void* creator() { return new StampNode(); }
    static MStatus initialize()
    {
        MFnNumericAttribute numeric;
        stamp = numeric.create("stamp", "st", MFnNumericData::kInt, -1);
        numeric.setWritable(false);
        numeric.setStorable(false);
        addAttribute(stamp);
        setting = numeric.create("setting", "se", MFnNumericData::kInt, 7);
        addAttribute(setting);
        return MS::kSuccess;
    }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        ++gComputes;
        if (plug != stamp)
            return MS::kUnknownParameter;
        block.outputValue(stamp).setInt(gComputes);
        block.setClean(plug);
        return MS::kSuccess;
    }
};
MObject StampNode::stamp, StampNode::setting;

class FirstReadCompute : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        static bool registered = false;
        if (!registered)
        {
            MObject plugin = MHostCreatePlugin("FirstReadComputeTypes", "tests", "1.0");
            ASSERT_TRUE(MFnPlugin(plugin).registerNode("testStamp", MTypeId(0x0012a1e8), StampNode::creator,
                                                       StampNode::initialize));
            registered = true;
        }
        gComputes = 0;
    }
};

TEST_F(FirstReadCompute, AnOutputNoInputAffectsIsComputedOnItsFirstRead)
{
    ASSERT_TRUE(Mel("createNode testStamp -n a; createNode testStamp -n b"));
    EXPECT_EQ(gComputes, 0) << "nothing computes before a read";
    EXPECT_EQ(Plug("a.setting").asInt(), 7);
    EXPECT_EQ(gComputes, 0) << "a settable attribute holds its default";
    EXPECT_EQ(Plug("a.stamp").asInt(), 1) << "the default is not the output";
    EXPECT_EQ(Plug("a.stamp").asInt(), 1) << "read again, it is clean";
    EXPECT_EQ(Plug("b.stamp").asInt(), 2) << "each new node computes its own";
    ASSERT_TRUE(Mel("setAttr a.setting 3"));
    EXPECT_EQ(Plug("a.stamp").asInt(), 1) << "nothing dirties it afterwards";
    EXPECT_EQ(gComputes, 2);
}

} // namespace FirstReadComputeTests
