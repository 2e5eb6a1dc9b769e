#include "Tests/Private/Operators/ClumpTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace ClumperPatternTests
{

namespace
{

using namespace ClumpTestSupport;
using namespace OperatorTestSupport;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;
using Zantiv::Span;

constexpr float Pi = 3.14159265358979323846f;

// A pattern hair: one strand along +Z per root (in the pattern's x-y plane).
void FillPattern(TestHair& pattern, const std::vector<Vector3>& roots)
{
    std::vector<std::vector<Vector3>> strands;
    for (const Vector3& root : roots)
    {
        strands.push_back(StraightStrand(root, Vector3(0, 0, 1), 3));
    }
    HairTestSupport::FillHair(pattern, strands, CoordinateSpace_Object);
}

struct PatternFixture
{
    PatternFixture()
        : mesh(HairTestSupport::MakePlaneMesh(20.0f, 20.0f, 10, 10))
    {
        FillGroundedHair(hair, mesh, GridRoots(9, 0.5f), 5);
        clumper.GenerateClumpsFromStrandGroups(hair, nullptr, &mesh);
        clumper.SetFloat(Clumper::Parameter_FlyawayFraction, 0.0f);
        clumper.SetIntArray(Clumper::Parameter_ClumpPatternIndices, Span<const int>(&zero, 1));
    }

    void SetPatterns(std::vector<IHair*> hairs, bool expectChanged)
    {
        patterns = std::move(hairs);
        bool changed = false;
        clumper.SetClumpPatterns(Span<IHair* const>(patterns.data(), int(patterns.size())), changed);
        EXPECT_EQ(changed, expectChanged);
        if (changed)
        {
            context.Clear();
        }
    }

    std::vector<Vector3> SubClumpPoints() const
    {
        std::vector<Vector3> points;
        Clumper::SurfacePositionsToPoints(clumper.GetSubClumpSurfacePositions(), &mesh, points);
        return points;
    }

    const int zero = 0;
    InMemoryPolygonMeshSA mesh;
    TestHair hair;
    Clumper clumper;
    Clumper::TargetHairContext context;
    std::vector<IHair*> patterns;
};

} // namespace

TEST(ClumperPatterns, PatternTransformFitsTheFootprint)
{
    const Zantiv::Geometry::Box<3, float> pattern(Vector3(-1, 0, 0), Vector3(1, 1, 5));
    const Zantiv::Geometry::Box<2, float> footprint(Zantiv::Geometry::Vector2(-2, -3), Zantiv::Geometry::Vector2(2, 3));
    // Wider pattern than footprint: the width fits, scale 2 both ways.
    const StrandTransform fitted = Clumper::GetPatternTransform(pattern, footprint, 0.0f);
    ExpectNear(fitted.transformPoint(Vector3(1, 1, 7)), Vector3(2, 2, 7));
    const StrandTransform turned = Clumper::GetPatternTransform(pattern, footprint, 0.5f * Pi);
    ExpectNear(turned.transformPoint(Vector3(1, 0, 0)), Vector3(0, 2, 0), 1e-5f);
    // A flat pattern uses height 1; an empty footprint keeps the pattern's size.
    const Zantiv::Geometry::Box<3, float> flat(Vector3(0, 0, 0), Vector3(4, 0, 1));
    ExpectNear(Clumper::GetPatternTransform(flat, footprint, 0.0f).transformPoint(Vector3(4, 1, 0)), Vector3(4, 1, 0));
    ExpectNear(Clumper::GetPatternTransform(pattern, Zantiv::Geometry::Box<2, float>::makeEmpty(), 0.0f)
                   .transformPoint(Vector3(1, 1, 0)),
               Vector3(1, 1, 0));

    // Sub-clump stems run along the clump stem, displaced by the pattern strand's place.
    const std::vector<StrandTransform> stem{StrandTransform::Identity(), StrandTransform::Identity(),
                                            StrandTransform::Identity()};
    std::vector<StrandTransform> stemFrames = stem;
    for (int i = 0; i < 3; ++i)
    {
        stemFrames[std::size_t(i)].setColumn(3, Vector3(0, 0, float(i)));
    }
    std::vector<StrandTransform> patternFrames(2, StrandTransform::Identity());
    patternFrames[0].setColumn(3, Vector3(1, 0, 0));
    patternFrames[1].setColumn(3, Vector3(1, 0, 9));
    std::vector<StrandTransform> out;
    Clumper::BuildSubClumpStem(Span<const StrandTransform>(stemFrames.data(), 3),
                               Span<const StrandTransform>(patternFrames.data(), 2), fitted, out);
    ASSERT_EQ(out.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        ExpectNear(out[std::size_t(i)].column(3), Vector3(2, 0, float(i)));
    }
}

TEST(ClumperPatterns, StrandsFollowTheNearestSubClumpStem)
{
    PatternFixture f;
    // Without patterns no clump has sub-clumps.
    f.clumper.Apply(f.hair, nullptr, nullptr, f.context, &f.mesh);
    EXPECT_TRUE(f.clumper.GetSubClumpSurfacePositions().empty());

    TestHair pattern;
    FillPattern(pattern, {Vector3(-1, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)});
    FillGroundedHair(f.hair, f.mesh, GridRoots(9, 0.5f), 5);
    f.SetPatterns({&pattern}, true);
    f.clumper.Apply(f.hair, nullptr, nullptr, f.context, &f.mesh);
    ASSERT_EQ(f.clumper.GetSubClumpSurfacePositions().size(), 3u);
    EXPECT_EQ(f.clumper.GetClumpPatternChoices(), (std::vector<int>{0}));
    ASSERT_EQ(f.context.subClumpStemStrandIndices_.size(), 3u);

    // Every strand ends on one of three stems that run up from their places like the clump stem.
    const auto after = ReadAll(f.hair, CoordinateSpace_Object);
    std::set<int> subClumps;
    std::vector<Vector3> tips(3);
    std::vector<bool> seen(3, false);
    for (int s = 0; s < 81; ++s)
    {
        const int m = f.context.targetHairClumpIndices_[std::size_t(s)].second;
        ASSERT_GE(m, 0);
        subClumps.insert(m);
        const Vector3 tip = after[std::size_t(s)][4];
        if (!seen[std::size_t(m)])
        {
            tips[std::size_t(m)] = tip;
            seen[std::size_t(m)] = true;
        }
        ExpectNear(tip, tips[std::size_t(m)], 1e-4f);
        ExpectNear(after[std::size_t(s)][4] - after[std::size_t(s)][2], Vector3(0, 2, 0), 1e-4f);
    }
    EXPECT_EQ(subClumps.size(), 3u);
    const std::vector<Vector3> places = f.SubClumpPoints();
    for (int m = 0; m < 3; ++m)
    {
        ExpectNear(tips[std::size_t(m)] - Vector3(0, 4, 0), places[std::size_t(m)], 1e-3f);
    }
    // The layout spreads over the footprint: the two outer strands of the pattern are 4 apart (pattern width 2 in
    // a footprint of 4).
    EXPECT_NEAR((places[0] - places[1]).length(), 4.0f, 1e-3f);

    // Half a turn of the pattern turns the layout about the clump stem.
    f.clumper.SetFloat(Clumper::Parameter_ClumpPatternRotation, Pi);
    f.clumper.ClearSubClumps();
    f.context.Clear();
    FillGroundedHair(f.hair, f.mesh, GridRoots(9, 0.5f), 5);
    f.clumper.Apply(f.hair, nullptr, nullptr, f.context, &f.mesh);
    const std::vector<Vector3> turned = f.SubClumpPoints();
    ASSERT_EQ(turned.size(), 3u);
    for (int m = 0; m < 3; ++m)
    {
        ExpectNear(turned[std::size_t(m)], places[std::size_t(m)] * -1.0f, 1e-3f);
    }

    // The same pattern strand count keeps the sub-clumps; another one clears them.
    TestHair same;
    FillPattern(same, {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0)});
    f.SetPatterns({&same}, false);
    EXPECT_EQ(f.clumper.GetSubClumpSurfacePositions().size(), 3u);
    TestHair other;
    FillPattern(other, {Vector3(0, 0, 0), Vector3(1, 0, 0)});
    f.SetPatterns({&other}, true);
    EXPECT_TRUE(f.clumper.GetSubClumpSurfacePositions().empty());
}

TEST(ClumperPatterns, RoundClumps)
{
    PatternFixture f;
    TestHair pattern;
    FillPattern(pattern, {Vector3(0, 0, 0)});
    f.SetPatterns({&pattern}, true);
    f.clumper.SetFloat(Clumper::Parameter_Amount, 0.0f);
    f.clumper.SetFloat(Clumper::Parameter_RootBlendingPosition, 0.0f);
    f.clumper.SetBool(Clumper::Parameter_RoundClumps, true);
    const auto before = ReadAll(f.hair, CoordinateSpace_Object);
    f.clumper.Apply(f.hair, nullptr, nullptr, f.context, &f.mesh);
    ASSERT_EQ(f.clumper.GetCircularizers().size(), 1u);
    const Clumper::Circularizer& circle = f.clumper.GetCircularizers()[0];
    const float radius = 2.0f * std::sqrt(2.0f);
    EXPECT_NEAR(circle.radius, radius, 1e-4f);
    EXPECT_NEAR(circle.centerX, 0.0f, 1e-4f);
    EXPECT_NEAR(circle.centerY, 0.0f, 1e-4f);
    EXPECT_EQ(circle.angularSamples, std::vector<float>(16, circle.radius / 2.0f));

    // Members at least R / 2 from the centre end on the circle of radius R; nearer ones are spread by 2.
    const auto after = ReadAll(f.hair, CoordinateSpace_Object);
    for (int s = 0; s < 81; ++s)
    {
        const Vector3 root = before[std::size_t(s)][0];
        const float q = std::hypot(root[0], root[2]);
        const float expected = q >= radius / 2.0f ? radius : 2.0f * q;
        for (int i = 0; i < 5; ++i)
        {
            const Vector3 p = after[std::size_t(s)][std::size_t(i)];
            EXPECT_NEAR(std::hypot(p[0], p[2]), expected, 1e-3f) << s << " " << i;
            EXPECT_NEAR(p[1], float(i), 1e-4f);
        }
    }

    // Circularizers: a single point gets the smallest radius.
    Clumper::Circularizer single;
    single.AddPoint(3.0f, 4.0f);
    single.Finish();
    EXPECT_EQ(single.centerX, 3.0f);
    EXPECT_EQ(single.radius, 1e-5f);
    ReportCapture capture;
    const Clumper::Circularizer none(0);
    EXPECT_EQ(none.angularSamples.size(), 1u);
    EXPECT_EQ(capture.Failures(), 1u);
}

} // namespace ClumperPatternTests
