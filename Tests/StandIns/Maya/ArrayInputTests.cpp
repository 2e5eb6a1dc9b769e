// Array inputs fed by connections: a node reading a multi of curve data sees each connected element with the value
// upstream, through its data block and through its plugs, and sees it change when the curve changes.
#include <map>

#include <maya/MArrayDataHandle.h>
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnNurbsCurve.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MIntArray.h>
#include <maya/MPointArray.h>
#include <maya/MPxNode.h>

#include "MayaTestSupport.h"

namespace ArrayInputTests
{

using namespace MayaTest;

/// Per logical index, the world-space tip of the curve the last compute read.
std::map<unsigned, MPoint> gTipsRead;

/// A node whose output counts the curves on its array input, remembering each one's tip.
class CurveInputsNode : public MPxNode
{
public:
    static MObject inputCurve, curveCount;
    static void* creator() { return new CurveInputsNode(); }
    static MStatus initialize()
    {
        MFnTypedAttribute typed;
        inputCurve = typed.create("inputCurve", "ic", MFnData::kNurbsCurve);
        typed.setArray(true);
        typed.setReadable(false);
        typed.setIndexMatters(false);
        addAttribute(inputCurve);
        MFnNumericAttribute numeric;
        curveCount = numeric.create("curveCount", "cc", MFnNumericData::kInt, 0);
        numeric.setWritable(false);
        numeric.setStorable(false);
        addAttribute(curveCount);
        attributeAffects(inputCurve, curveCount);
        return MS::kSuccess;
    }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug != curveCount)
            return MS::kUnknownParameter;
        gTipsRead.clear();
        MArrayDataHandle curves = block.inputArrayValue(inputCurve);
        int count = 0;
        for (unsigned i = 0; i < curves.elementCount(); ++i, curves.next())
        {
            MObject curve = curves.inputValue().asNurbsCurveTransformed();
            if (curve.isNull())
                continue;
            MPointArray cvs;
            MFnNurbsCurve(curve).getCVs(cvs);
            gTipsRead[curves.elementIndex()] = cvs[cvs.length() - 1];
            ++count;
        }
        block.outputValue(curveCount).setInt(count);
        block.setClean(plug);
        return MS::kSuccess;
    }
};
MObject CurveInputsNode::inputCurve, CurveInputsNode::curveCount;

class MayaArrayInputs : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        static bool registered = false;
        if (!registered)
        {
            MObject plugin = MHostCreatePlugin("ArrayInputTypes", "tests", "1.0");
            MFnPlugin fn(plugin);
            ASSERT_TRUE(fn.registerNode("testCurveInputs", MTypeId(0x0012a1e4), CurveInputsNode::creator,
                                        CurveInputsNode::initialize));
            registered = true;
        }
        BuildCurves();
    }

    /// Three straight curves and the node, nothing connected.
    static void BuildCurves()
    {
        // Straight curves; the second's transform moves it +3 in z, which world space shows.
        ASSERT_TRUE(
            Mel("curve -d 1 -p 0 0 0 -p 0 4 0 -n first; curve -d 1 -p 5 0 0 -p 5 0 2 -n second;"
                "curve -d 1 -p 9 0 0 -p 9 1 0 -n third; move -r 0 0 3 second; createNode testCurveInputs -n in;"));
    }

    static std::map<unsigned, MPoint> TipsAfterCompute(int expectedCount)
    {
        EXPECT_EQ(Plug("in.curveCount").asInt(), expectedCount);
        return gTipsRead;
    }
};

TEST_F(MayaArrayInputs, AComputeReadsEachConnectedElementFromUpstream)
{
    struct Case
    {
        const char* wiring;
        std::map<unsigned, MPoint> tips;
    };
    const std::vector<Case> cases = {
        {"connectAttr firstShape.ws[0] in.ic[0]; connectAttr secondShape.ws[0] in.ic[1];",
         {{0, MPoint(0, 4, 0)}, {1, MPoint(5, 0, 5)}}},
        {"connectAttr firstShape.ws[0] in.ic[3]; connectAttr thirdShape.ws[0] in.ic[7];",
         {{3, MPoint(0, 4, 0)}, {7, MPoint(9, 1, 0)}}},
        {"connectAttr -na secondShape.ws[0] in.ic; connectAttr -na thirdShape.ws[0] in.ic;",
         {{0, MPoint(5, 0, 5)}, {1, MPoint(9, 1, 0)}}},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(MFileIO::newFile(true));
        BuildCurves();
        ASSERT_TRUE(Mel(c.wiring)) << c.wiring;
        std::map<unsigned, MPoint> tips = TipsAfterCompute(static_cast<int>(c.tips.size()));
        ASSERT_EQ(tips.size(), c.tips.size()) << c.wiring;
        for (const auto& [index, tip] : c.tips)
            EXPECT_TRUE(tips[index].isEquivalent(tip, 1e-9))
                << c.wiring << " element " << index << ": " << tips[index].x << " " << tips[index].y << " "
                << tips[index].z;
    }
}

TEST_F(MayaArrayInputs, UpstreamChangesReachTheElements)
{
    ASSERT_TRUE(Mel("connectAttr firstShape.ws[0] in.ic[0]; connectAttr secondShape.ws[0] in.ic[1];"));
    TipsAfterCompute(2);
    ASSERT_TRUE(Mel("move -r 1 0 0 second; move -r 0 2 0 first.cv[1];"));
    std::map<unsigned, MPoint> tips = TipsAfterCompute(2);
    EXPECT_TRUE(tips[0].isEquivalent(MPoint(0, 6, 0), 1e-9));
    EXPECT_TRUE(tips[1].isEquivalent(MPoint(6, 0, 5), 1e-9)) << "a move of the parent reaches the element";

    ASSERT_TRUE(Mel("connectAttr thirdShape.ws[0] in.ic[2];"));
    tips = TipsAfterCompute(3);
    EXPECT_TRUE(tips[2].isEquivalent(MPoint(9, 1, 0), 1e-9)) << "a new connection dirties the output";
}

TEST_F(MayaArrayInputs, PlugsOfTheArrayListTheConnectedElements)
{
    ASSERT_TRUE(Mel("connectAttr firstShape.ws[0] in.ic[2]; connectAttr secondShape.ws[0] in.ic[5];"));
    MPlug array = Plug("in.ic");
    ASSERT_FALSE(array.isNull());
    EXPECT_EQ(array.numElements(), 2u);
    EXPECT_EQ(array.evaluateNumElements(), 2u);
    EXPECT_EQ(array.numConnectedElements(), 2u);
    MIntArray indices;
    EXPECT_EQ(array.getExistingArrayAttributeIndices(indices), 2u);
    ASSERT_EQ(indices.length(), 2u);
    EXPECT_EQ(indices[0], 2);
    EXPECT_EQ(indices[1], 5);
    for (unsigned i = 0; i < 2; ++i)
    {
        MPlug element = array.elementByPhysicalIndex(i);
        EXPECT_EQ(element.logicalIndex(), static_cast<unsigned>(indices[i]));
        EXPECT_TRUE(element.isConnected());
        EXPECT_EQ(array.connectionByPhysicalIndex(i).logicalIndex(), static_cast<unsigned>(indices[i]));
        MObject curve = element.asMObject();
        ASSERT_FALSE(curve.isNull()) << "element " << indices[i] << " gives its source's curve";
        EXPECT_EQ(MFnNurbsCurve(curve).numCVs(), 2);
    }
    EXPECT_EQ(MelDouble("getAttr -s in.ic"), 2.0);
}

} // namespace ArrayInputTests
