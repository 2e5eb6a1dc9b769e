// What the Arnold bridges lay out on curves nodes, with hairs that misbehave as a shape's hair cannot be made to:
// the up vector from a strand frame the hair keeps, and a hair whose point counts cannot be read.
#include "Plugins/Autodesk/Maya/Hirsuvel/Arnold/CurveKeyWriter.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Arnold/CurveStrands.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Tests/Private/HairTestSupport.h"

#include <ai/AiHost.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace CurveLayoutTests
{
using Zantiv::Hirsuvel::StrandTransform;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::CurveKeyWriter;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::SelectCurveStrands;

namespace
{

/// A hair that reports one given strand frame for every strand, or fails to give its point counts.
class TestedHair final : public Hair
{
public:
    StrandTransform frame = StrandTransform::Identity();
    bool framed = false;
    bool countsFail = false;

    bool HasStrandToObjectTransforms() const override { return framed; }
    bool GetStrandToObjectTransforms(int, int count, StrandTransform* out) const override
    {
        std::fill_n(out, count, frame);
        return true;
    }
    bool GetStrandPointCounts(int first, int count, int* out) const override
    {
        return !countsFail && Hair::GetStrandPointCounts(first, count, out);
    }
};

} // namespace

TEST(CurveLayout, TheUpVectorTurnsWithTheStrandFrameAndAngle)
{
    // A strand rising along +Z: the first orientation is the normalized up × +Z.
    StrandTransform turned = StrandTransform::Identity();
    turned.setColumn(0, Vector3(0, 1, 0));
    turned.setColumn(1, Vector3(-1, 0, 0));
    struct Case
    {
        const char* what;
        bool turnedFrame;
        float angle;
        bool angles;
        Vector3 first;
    };
    const float quarter = 1.5707964f;
    const Case cases[] = {{"turned frame: up = its Y", true, 0.0f, false, Vector3(0, 1, 0)},
                          {"turned frame, angle pi/2: up = its Y", true, quarter, true, Vector3(0, 1, 0)},
                          {"turned frame, angle 0: up = its -X", true, 0.0f, true, Vector3(-1, 0, 0)},
                          {"no frame, angle pi: up = +X", false, 2 * quarter, true, Vector3(0, -1, 0)}};
    for (const Case& c : cases)
    {
        TestedHair hair;
        HairTestSupport::FillHair(hair, {{Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, 2), Vector3(0, 0, 3)}},
                                  Zantiv::Hirsuvel::CoordinateSpace_Object);
        hair.framed = c.turnedFrame;
        hair.frame = turned;
        if (c.angles)
        {
            hair.SetUsingPerStrandRotationAngles(true);
            hair.SetPerStrandRotationAngles(0, 1, &c.angle);
        }
        AtArray* points = AiArrayAllocate(6, 1, AI_TYPE_VECTOR);
        AtArray* radius = AiArrayAllocate(4, 1, AI_TYPE_FLOAT);
        AtArray* orientations = AiArrayAllocate(6, 1, AI_TYPE_VECTOR);
        CurveKeyWriter(hair, false, 0, points, radius, orientations).WriteStrand(0, 4, 0);
        for (std::uint32_t i = 0; i < 6; ++i)
        {
            const AtVector axis = AiArrayGetVec(orientations, i);
            EXPECT_NEAR(axis.x, c.first[0], 1e-6f) << c.what << ", element " << i;
            EXPECT_NEAR(axis.y, c.first[1], 1e-6f) << c.what << ", element " << i;
            EXPECT_NEAR(axis.z, c.first[2], 1e-6f) << c.what << ", element " << i;
        }
        for (AtArray* array : {points, radius, orientations})
        {
            AiArrayDestroy(array);
        }
    }
}

TEST(CurveLayout, AHairWhoseCountsCannotBeReadGivesNoStrands)
{
    ArnoldHost::Reset();
    TestedHair hair;
    HairTestSupport::FillHair(hair, {{Vector3(0, 0, 0), Vector3(0, 1, 0)}}, Zantiv::Hirsuvel::CoordinateSpace_Object);
    hair.countsFail = true;
    const auto strands = SelectCurveStrands(hair, true, "linear", "cubic");
    EXPECT_EQ(strands.size(), 0u);
    EXPECT_EQ(strands.vertexCount, 0);
    EXPECT_EQ(
        ArnoldHost::MessageTexts(ArnoldHost::Severity::Error),
        std::vector<std::string>{"[Hirsuvel] The point counts of the hair cannot be read: no strand is exported"});
}

} // namespace CurveLayoutTests
