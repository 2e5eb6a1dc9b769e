#include "Private/Frames/TransformDecomposition.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace TransformDecompositionTests
{

using namespace Zantiv::Hirsuvel;

namespace
{
StrandTransform Frame(const Vector3& x, const Vector3& y, const Vector3& z, const Vector3& t)
{
    StrandTransform frame;
    frame.setColumn(0, x);
    frame.setColumn(1, y);
    frame.setColumn(2, z);
    frame.setColumn(3, t);
    return frame;
}
} // namespace

TEST(TransformDecomposition, PlacementRotationAndScale)
{
    const float h = std::sqrt(0.5f);
    const struct
    {
        const char* what;
        StrandTransform transform;
        Vector3 scale;
        std::array<float, 4> rotation;
    } cases[] = {
        {"identity", StrandTransform::Identity(), Vector3(1, 1, 1), {0, 0, 0, 1}},
        {"quarter turn about z, scaled",
         Frame(Vector3(0, 2, 0), Vector3(-3, 0, 0), Vector3(0, 0, 4), Vector3(1, 2, 3)),
         Vector3(2, 3, 4),
         {0, 0, h, h}},
        {"half turn about x",
         Frame(Vector3(1, 0, 0), Vector3(0, -1, 0), Vector3(0, 0, -1), Vector3(0, 0, 0)),
         Vector3(1, 1, 1),
         {1, 0, 0, 0}},
        // A flattened axis is rebuilt from the two others, so the turn stays whole.
        {"flat x, quarter turn about x",
         Frame(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(0, -1, 0), Vector3(0, 0, 0)),
         Vector3(0, 1, 1),
         {h, 0, 0, h}},
        {"all flat",
         Frame(Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(5, 0, 0)),
         Vector3(0, 0, 0),
         {0, 0, 0, 1}},
    };
    for (const auto& c : cases)
    {
        const TransformDecomposition parts = DecomposeTransform(c.transform);
        EXPECT_EQ(parts.position, c.transform.column(3)) << c.what;
        EXPECT_EQ(parts.scale, c.scale) << c.what;
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_NEAR(parts.rotation[std::size_t(k)], c.rotation[std::size_t(k)], 1e-6f) << c.what << " " << k;
        }
        EXPECT_EQ(GetRotationQuaternion(c.transform), parts.rotation) << c.what;
    }
}

} // namespace TransformDecompositionTests
