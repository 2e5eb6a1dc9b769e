// The rotate node in a scene: the angle scaled by the map's grey value, or by one minus it when inverted, and the
// channel selector.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Tests/Private/HairTestSupport.h"

namespace RotateNodeTests
{
using HairTestSupport::FillHair;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

/// Three straight strands of four points along +Y.
std::shared_ptr<Hair> Strands()
{
    auto hair = std::make_shared<Hair>();
    std::vector<std::vector<Vector3>> strands(3);
    for (int s = 0; s < 3; ++s)
    {
        for (int p = 0; p < 4; ++p)
        {
            strands[std::size_t(s)].emplace_back(float(s), float(p), 0.0f);
        }
    }
    FillHair(*hair, strands, CoordinateSpace_Object);
    return hair;
}

class RotateNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("createNode RotateNode -n rotate; setAttr rotate.globalAngle 1"));
        SetPlugHair("rotate.inputStrands", Strands());
    }

    /// The rotation angle the output gives each strand.
    std::vector<float> Angles()
    {
        const std::shared_ptr<Hair> output = GetPlugHair("rotate.outputStrands");
        EXPECT_NE(output, nullptr);
        std::vector<float> angles(3, -1.0f);
        if (output != nullptr)
        {
            EXPECT_TRUE(output->GetPerStrandRotationAngles(0, 3, angles.data()));
        }
        return angles;
    }
};

TEST_F(RotateNodeTest, TheMapScalesTheAngleAndItsInversionUsesOneMinusGrey)
{
    struct Case
    {
        const char* name;
        const char* settings;
        float angle;
    };
    const Case cases[] = {
        {"white map", "", 1.0f},
        {"grey map", "setAttr rotate.globalAngleMultiplier -type double3 0.25 0.25 0.25", 0.25f},
        {"grey map inverted", "setAttr rotate.invertGlobalAngleMultiplier 1", 0.75f},
        {"no angle", "setAttr rotate.globalAngle 0", 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (*c.settings != '\0')
        {
            ASSERT_TRUE(Mel(c.settings));
        }
        for (const float angle : Angles())
        {
            EXPECT_NEAR(angle, c.angle, 1e-4f);
        }
    }
}

} // namespace RotateNodeTests
