// The hair query commands' frame as scripts meet it: every refused call fails with the one message that names its
// fault, a hair plug is read with an identity world matrix, and a hair without strand ids answers its indices.
#include "Tests/Plugins/Autodesk/Maya/HairCommandsTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/HairInputSupport.h"
#include "Tests/Private/HairTestSupport.h"

#include "NativeTools/ParallelFor.h"

#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace HairQueryCommandsTests
{
using namespace HairCommandsTestSupport;
using Zantiv::Hirsuvel::StrandTransform;
using Zantiv::Hirsuvel::Vector3;

/// holder.value holds a hair of three strands (2, 3 and 4 points) without surface dependency; holder.other is a
/// number; movedShape, under the transform "moved", shows that hair; planeShape is a mesh.
class HairQueryCommands : public HairCommands
{
protected:
    void SetUp() override
    {
        HairCommands::SetUp();
        ASSERT_TRUE(Mel("createNode transform -n holder; addAttr -ln value -dt HairData holder; "
                        "addAttr -ln other -at double holder"));
        HairInputSupport::SetHolderHair(
            [](HairInputSupport::Hair& hair)
            {
                HairTestSupport::FillHair(hair,
                                          {{Vector3(0, 0, 0), Vector3(0, 1, 0)},
                                           {Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(1, 2, 0)},
                                           {Vector3(2, 0, 0), Vector3(2, 1, 0), Vector3(2, 2, 0), Vector3(2, 3, 0)}});
            });
        ASSERT_TRUE(Mel("createNode transform -n moved; setAttr moved.translate 1 2 3; "
                        "createNode HairShape -n movedShape -p moved; connectAttr holder.value movedShape.inputHair; "
                        "polyPlane -n plane"));
        messages.clear();
    }
    void TearDown() override
    {
        EXPECT_TRUE(MFileIO::newFile(true));
        HairCommands::TearDown();
    }
};

TEST_F(HairQueryCommands, EachRefusedCallFailsWithTheMessageOfItsFault)
{
    const struct
    {
        const char* command;
        const char* message;
    } cases[] = {
        {"HvGetStrandTopology holder.value 3", "The index 3 is outside the range of [0, 3)."},
        {"HvGetStrandTopology holder.value -1", "The index -1 is outside the range of [0, 3)."},
        // The syntax declares the indices: a missing one is refused before the parse could name its position.
        {"HvGetStrandTopology holder.value", "Invalid syntax"},
        {"HvGetStrandPoint holder.value 1 3", "The index 3 is outside the range of [0, 3)."},
        {"HvGetVertex holder.value 9", "The index 9 is outside the range of [0, 9)."},
        {"HvGetPointData holder.value 0 0 0", "Invalid channel type"},
        {"HvGetPointData -t 3 holder.value 0 0 0", "Invalid channel type"},
        {"HvGetTextureCoordinates -t 2 holder.value 0", "The index 0 is outside the range of [0, 0)."},
        {"HvGetStrandCount -x holder.value", "Invalid syntax"},
        {"HvGetStrandCount -x nothing", "Invalid syntax"},
        {"HvGetStrandCount moved", "No hair found in node 'moved'"},
        {"HvGetStrandCount planeShape", "No hair found in node 'planeShape'"},
        {"HvGetStrandCount nothing", "Could not find node or plug 'nothing'"},
        {"HvGetStrandCount holder.other", "Could not get HairData from plug 'holder.other'"},
        {"HvGetSurfaceDependency holder.value 0", "An exception occured during execution of the command."},
    };
    for (const auto& c : cases)
    {
        messages.clear();
        EXPECT_FALSE(Mel(c.command)) << c.command;
        EXPECT_TRUE(Shown(2, c.message)) << c.command;
    }
    messages.clear();
    EXPECT_FALSE(Mel("HvGetSurfaceDependency holder.value 0"));
    EXPECT_FALSE(Shown(2, "The hair keeps no surface dependency")) << "the body's own text stays inside";
}

TEST_F(HairQueryCommands, APlugIsReadWithAnIdentityWorldMatrix)
{
    MDoubleArray objectSpace;
    MDoubleArray worldSpace;
    ASSERT_TRUE(MGlobal::executeCommand("HvGetVertices -os holder.value", objectSpace));
    ASSERT_TRUE(MGlobal::executeCommand("HvGetVertices -ws holder.value", worldSpace));
    ASSERT_EQ(objectSpace.length(), 27u);
    EXPECT_EQ(worldSpace, objectSpace);
    // The shape showing the same hair answers through its transform.
    ASSERT_TRUE(MGlobal::executeCommand("HvGetVertices -ws movedShape", worldSpace));
    ASSERT_EQ(worldSpace.length(), 27u);
    for (unsigned i = 0; i < 27u; ++i)
    {
        EXPECT_EQ(worldSpace[i], objectSpace[i] + double(i % 3 + 1)) << i;
    }
    MDoubleArray transform;
    ASSERT_TRUE(MGlobal::executeCommand("HvGetStrandTransform holder.value 1", transform));
    EXPECT_EQ(std::vector<double>(transform.begin(), transform.end()),
              (std::vector<double>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

TEST_F(HairQueryCommands, AHairStoredInStrandSpaceIsReadConvertedInEveryBlock)
{
    // Enough strands for several read blocks and a part block; each strand has its own turn and shift, so a point
    // converted with another strand's transform or written to another place shows.
    const int strandCount = 1800;
    const int pointCount = 7;
    const auto transformOf = [](int strand)
    {
        const float angle = 0.01f * float(strand);
        StrandTransform transform = StrandTransform::Identity();
        transform.setColumn(0, Vector3(std::cos(angle), std::sin(angle), 0.0f));
        transform.setColumn(1, Vector3(-std::sin(angle), std::cos(angle), 0.0f));
        transform.setColumn(3, Vector3(float(strand), 0.25f, -1.0f));
        return transform;
    };
    HairInputSupport::SetHolderHair(
        [&](HairInputSupport::Hair& hair)
        {
            std::vector<std::vector<Vector3>> strands(static_cast<std::size_t>(strandCount));
            for (int s = 0; s < strandCount; ++s)
            {
                for (int p = 0; p < pointCount; ++p)
                {
                    strands[std::size_t(s)].push_back(Vector3(0.5f, float(p), 0.1f * float(s % 5)));
                }
            }
            HairTestSupport::FillHair(hair, strands);
            Zantiv::Hirsuvel::IHair& storage = hair;
            storage.SetHasStrandToObjectTransforms(true);
            for (int s = 0; s < strandCount; ++s)
            {
                const StrandTransform transform = transformOf(s);
                storage.SetStrandToObjectTransforms(s, 1, &transform);
            }
        });
    std::vector<double> expected;
    for (int s = 0; s < strandCount; ++s)
    {
        for (int p = 0; p < pointCount; ++p)
        {
            const Vector3 point = transformOf(s).transformPoint(Vector3(0.5f, float(p), 0.1f * float(s % 5)));
            expected.insert(expected.end(), {point[0], point[1], point[2]});
        }
    }
    for (const bool parallel : {false, true})
    {
        SCOPED_TRACE(testing::Message() << "parallel " << parallel);
        Zantiv::ParallelLoopsEnabled = parallel;
        MDoubleArray objectSpace;
        MDoubleArray worldSpace;
        const bool readObject = bool(MGlobal::executeCommand("HvGetVertices -os holder.value", objectSpace));
        const bool readWorld = bool(MGlobal::executeCommand("HvGetVertices -ws movedShape", worldSpace));
        Zantiv::ParallelLoopsEnabled = true;
        ASSERT_TRUE(readObject && readWorld);
        ASSERT_EQ(objectSpace.length(), expected.size());
        ASSERT_EQ(worldSpace.length(), expected.size());
        for (unsigned i = 0; i < objectSpace.length(); ++i)
        {
            ASSERT_EQ(objectSpace[i], expected[i]) << "value " << i;
            // The world-space points are computed in single precision: two units in the last place of the value.
            const double moved = expected[i] + double(i % 3 + 1);
            const double tolerance = 2.0 * std::numeric_limits<float>::epsilon() * std::max(1.0, std::abs(moved));
            ASSERT_NEAR(worldSpace[i], moved, tolerance) << "value " << i;
        }
    }
}

TEST_F(HairQueryCommands, AHairWithoutStrandIdsAnswersItsIndices)
{
    MIntArray ids;
    ASSERT_TRUE(MGlobal::executeCommand("HvGetStrandIds holder.value", ids));
    EXPECT_EQ(ids.vector(), (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(MGlobal::executeCommand("HvGetStrandIds movedShape", ids));
    EXPECT_EQ(ids.vector(), (std::vector<int>{0, 1, 2}));
}

} // namespace HairQueryCommandsTests
