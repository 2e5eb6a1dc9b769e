// Arrays kept in a node's own output values: empty until written, written values read back (vectors narrowed to
// floats and widened again), the attribute marked clean, data of another type read as empty after a report, and
// a missing attribute raised.
#include "MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/MayaArrayDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Support/CheckRecorder.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MPxNode.h>

#include <stdexcept>

namespace MayaArrayDataAccessTests
{
using namespace Zantiv::Plugins::Autodesk::Maya;
using Zantiv::Testing::CreateTestNode;
using Zantiv::Testing::Mel;
using Zantiv::Testing::RegisterTestNode;

class ArrayNode : public MPxNode
{
public:
    static void* Create() { return new ArrayNode(); }
    static MStatus Initialize()
    {
        MFnTypedAttribute typed;
        ids = typed.create("ids", "i", MFnData::kIntArray);
        angles = typed.create("angles", "a", MFnData::kFloatArray);
        points = typed.create("points", "p", MFnData::kVectorArray);
        for (MObject* attribute : {&ids, &angles, &points})
        {
            typed.setObject(*attribute);
            typed.setStorable(true);
            addAttribute(*attribute);
        }
        return MStatus::kSuccess;
    }
    static MObject ids, angles, points;
};
MObject ArrayNode::ids, ArrayNode::angles, ArrayNode::points;

class MayaArrayDataAccess : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(RegisterTestNode<ArrayNode>("ArrayAccessTestNodes", "arrayAccessTestNode", MTypeId(0x7f00, 42)));
        user = CreateTestNode<ArrayNode>("arrayAccessTestNode", "arrays");
        ASSERT_NE(user, nullptr);
        node = GetDepNodeByName("arrays");
    }
    MDataBlock Block() { return user->forceCache(); }

    MObject node;
    ArrayNode* user = nullptr;
};

TEST_F(MayaArrayDataAccess, ArraysReadEmptyUntilWrittenAndThenRoundTrip)
{
    MDataBlock block = Block();
    EXPECT_TRUE(GetOutputIntArray(block, ArrayNode::ids).empty());
    EXPECT_TRUE(GetOutputFloatArray(block, ArrayNode::angles).empty());
    EXPECT_TRUE(GetOutputVector3Array(block, ArrayNode::points).empty());

    SetOutputIntArray(block, ArrayNode::ids, {4, -1, 7});
    SetOutputFloatArray(block, ArrayNode::angles, {0.5f, -1.25f});
    SetOutputVector3Array(block, ArrayNode::points, {ArrayVector3(1.0f, 2.0f, 3.0f), ArrayVector3(0.1f, 0.2f, 0.3f)});
    EXPECT_TRUE(block.isClean(ArrayNode::ids));
    EXPECT_EQ(GetOutputIntArray(block, ArrayNode::ids), (std::vector<int>{4, -1, 7}));
    EXPECT_EQ(GetOutputFloatArray(block, ArrayNode::angles), (std::vector<float>{0.5f, -1.25f}));
    const auto points = GetOutputVector3Array(block, ArrayNode::points);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1], ArrayVector3(0.1f, 0.2f, 0.3f));

    // A new array replaces the whole value.
    SetOutputIntArray(block, ArrayNode::ids, {});
    EXPECT_TRUE(GetOutputIntArray(block, ArrayNode::ids).empty());
}

TEST_F(MayaArrayDataAccess, ArrayDataObjectsHoldTheirValues)
{
    const MObject angles = CreateFloatArrayData({1.0f, 2.0f});
    const MObject points = CreateVector3ArrayData({ArrayVector3(1.0f, 0.0f, -1.0f)});
    MPlug(node, ArrayNode::angles).setValue(angles);
    MPlug(node, ArrayNode::points).setValue(points);
    MDataBlock block = Block();
    EXPECT_EQ(GetOutputFloatArray(block, ArrayNode::angles), (std::vector<float>{1.0f, 2.0f}));
    EXPECT_EQ(GetOutputVector3Array(block, ArrayNode::points),
              (std::vector<ArrayVector3>{ArrayVector3(1.0f, 0.0f, -1.0f)}));
}

TEST_F(MayaArrayDataAccess, OtherDataReadsEmptyAndAMissingAttributeRaises)
{
    MDataBlock block = Block();
    SetOutputFloatArray(block, ArrayNode::ids, {1.0f});
    {
        Zantiv::Testing::CheckRecorder checks;
        EXPECT_TRUE(GetOutputIntArray(block, ArrayNode::ids).empty());
        EXPECT_GE(checks.Count(), 1u);
    }
    MFnTypedAttribute typed;
    const MObject stray = typed.create("stray", "st", MFnData::kIntArray);
    EXPECT_THROW(GetOutputIntArray(block, stray), std::logic_error);
    EXPECT_THROW(SetOutputVector3Array(block, stray, {}), std::logic_error);
}

} // namespace MayaArrayDataAccessTests
