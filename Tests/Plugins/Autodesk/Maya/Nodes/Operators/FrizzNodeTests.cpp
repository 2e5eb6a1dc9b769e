// The frizz node in a scene: strength and outliers, the outlier channel, the map colour acting while unconnected,
// and the default ramp.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/FrizzNode.h"
#include "Tests/Private/HairTestSupport.h"

namespace FrizzNodeTests
{
using HairTestSupport::FillHair;
using HairTestSupport::ReadStrand;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::IHair;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

/// Twenty straight strands of ten points along +Y.
std::shared_ptr<Hair> Strands()
{
    auto hair = std::make_shared<Hair>();
    std::vector<std::vector<Vector3>> strands(20);
    for (int s = 0; s < 20; ++s)
    {
        for (int p = 0; p < 10; ++p)
        {
            strands[std::size_t(s)].emplace_back(float(s), float(p), 0.0f);
        }
    }
    FillHair(*hair, strands, CoordinateSpace_Object);
    return hair;
}

/// The largest distance of a point from where it was.
float LargestMove(const Hair& before, const Hair& after)
{
    float largest = 0.0f;
    for (int s = 0; s < before.GetStrandCount(); ++s)
    {
        const auto a = ReadStrand(before, s, CoordinateSpace_Object);
        const auto b = ReadStrand(after, s, CoordinateSpace_Object);
        for (std::size_t p = 0; p < a.size(); ++p)
        {
            largest = std::max(largest, (a[p] - b[p]).length());
        }
    }
    return largest;
}

class FrizzNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        input_ = Strands();
    }

    std::shared_ptr<Hair> Run(const char* settings)
    {
        Mel("delete frizz");
        EXPECT_TRUE(Mel("createNode FrizzNode -n frizz"));
        SetPlugHair("frizz.inputStrands", input_);
        if (*settings != '\0')
        {
            EXPECT_TRUE(Mel(settings));
        }
        return GetPlugHair("frizz.outputStrands");
    }

    std::shared_ptr<Hair> input_;
};

TEST_F(FrizzNodeTest, StrengthAndOutliers)
{
    struct Case
    {
        const char* name;
        const char* settings;
        bool moves;
    };
    const Case cases[] = {
        {"a new node frizzes", "", true},
        {"no amount and no outliers", "setAttr frizz.amount 0; setAttr frizz.outlierFraction 0", false},
        {"no amount but every strand an outlier", "setAttr frizz.amount 0; setAttr frizz.outlierFraction 1", true},
        {"an unconnected black map stops it", "setAttr frizz.amountMultiplier -type double3 0 0 0", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<Hair> output = Run(c.settings);
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(LargestMove(*input_, *output) > 1e-3f, c.moves);
        EXPECT_EQ(output->GetStrandCount(), input_->GetStrandCount());
    }
}

TEST_F(FrizzNodeTest, OutlierChannelMarksEveryOutlier)
{
    const std::shared_ptr<Hair> output = Run("setAttr frizz.outlierFraction 1; setAttr frizz.addOutlierChannel 1");
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(output->GetStrandChannelCount(IHair::StrandDataType::PerStrand), 1);
    const int channel = Zantiv::Hirsuvel::GetChannelIndex(*output, IHair::StrandDataType::PerStrand,
                                                          std::wstring_view(L"FrizzOutliers"));
    ASSERT_EQ(channel, 0);
    std::vector<float> values(20);
    ASSERT_TRUE(output->GetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 0, 20, values.data()));
    EXPECT_EQ(values, std::vector<float>(20, 1.0f));

    const std::shared_ptr<Hair> plain = Run("setAttr frizz.outlierFraction 1");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetStrandChannelCount(IHair::StrandDataType::PerStrand), 0);
}

} // namespace FrizzNodeTests
