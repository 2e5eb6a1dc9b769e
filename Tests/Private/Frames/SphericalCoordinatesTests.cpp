#include "Private/Frames/SphericalCoordinates.h"

#include <gtest/gtest.h>

#include <cmath>

namespace SphericalCoordinatesTests
{

using namespace Zantiv::Hirsuvel;

constexpr float Pi = 3.1415927f;

TEST(SphericalCoordinates, AzimuthAndPolarAngleOfDirections)
{
    const struct
    {
        Vector3 v;
        float phi;
        float theta;
    } cases[] = {
        {Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0.5f * Pi},
        {Vector3(0.0f, 0.0f, 2.0f), 0.0f, 0.0f},
        {Vector3(0.0f, 0.0f, -1.0f), 0.0f, Pi},
        {Vector3(1.0f, 0.0f, 0.0f), 0.0f, 0.5f * Pi},
        {Vector3(0.0f, 3.0f, 0.0f), 0.5f * Pi, 0.5f * Pi},
        {Vector3(-1.0f, 0.0f, 1.0f), Pi, 0.25f * Pi},
        {Vector3(-1.0f, -1.0f, 0.0f), 1.25f * Pi, 0.5f * Pi},
        {Vector3(1.0f, -1.0f, -1.0f), 1.75f * Pi, 2.1862760f},
    };
    for (const auto& c : cases)
    {
        const Vector3 spherical = CartesianToSpherical(c.v);
        EXPECT_NEAR(spherical[0], c.phi, 1e-5f) << c.v[0] << " " << c.v[1] << " " << c.v[2];
        EXPECT_NEAR(spherical[1], c.theta, 1e-5f) << c.v[0] << " " << c.v[1] << " " << c.v[2];
        EXPECT_GE(spherical[0], 0.0f);
        EXPECT_LT(spherical[0], 2.0f * Pi);
        if (c.v.length() > 0.0f)
        {
            const Vector3 back = SphericalToCartesian(spherical[0], spherical[1]) * c.v.length();
            for (int k = 0; k < 3; ++k)
            {
                EXPECT_NEAR(back[k], c.v[k], 1e-5f);
            }
        }
    }
    EXPECT_EQ(AngleFromCosSin(std::nanf(""), std::nanf("")), 0.0f);
}

} // namespace SphericalCoordinatesTests
