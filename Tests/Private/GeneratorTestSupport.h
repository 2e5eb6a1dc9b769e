// Test support for the hair generators: switching the parallel loops for a test, guides grown on a mesh, and
// reading whole hairs back for comparison.
#pragma once

#include "HairTestSupport.h"
#include "TestMeshes.h"

#include "Private/Operators/Generators/GuidesFromMeshGenerator.h"
#include "Private/ParallelFor.h"

#include <gtest/gtest.h>

#include <vector>

namespace HairTestSupport
{

// Sets the process-wide parallel-loop switch for the life of the object.
class ParallelSwitch
{
public:
    explicit ParallelSwitch(bool on)
        : previous_(Zantiv::Hirsuvel::ParallelLoopsEnabled.load())
    {
        Zantiv::Hirsuvel::ParallelLoopsEnabled = on;
    }
    ~ParallelSwitch() { Zantiv::Hirsuvel::ParallelLoopsEnabled = previous_; }
    ParallelSwitch(const ParallelSwitch&) = delete;
    ParallelSwitch& operator=(const ParallelSwitch&) = delete;

private:
    bool previous_;
};

// Guides grown on a mesh: one straight guide of pointCount points and the given length per root of the method.
inline void GrowGuides(TestHair& guides, InMemoryPolygonMeshSA& mesh,
                       Zantiv::Hirsuvel::RootGenerator::RootGenerationMethod method, unsigned count, int pointCount,
                       float length, float lengthRandomness = 0.0f, int seed = 1)
{
    Zantiv::Hirsuvel::GuidesFromMeshGenerator generator(&guides);
    generator.SetDistributionMesh(&mesh);
    generator.SetGenerationMethod(method);
    generator.SetRootCount(count);
    generator.SetInt(Zantiv::Hirsuvel::GuidesFromMeshGenerator::Parameter_PointCount, pointCount);
    generator.SetFloat(Zantiv::Hirsuvel::GuidesFromMeshGenerator::Parameter_Length, length);
    generator.SetFloat(Zantiv::Hirsuvel::GuidesFromMeshGenerator::Parameter_LengthRandomness, lengthRandomness);
    generator.SetRandomSeed(seed);
    ASSERT_TRUE(generator.GenRoots());
    ASSERT_TRUE(generator.UpdateState());
}

// Every vertex of a hair in a space, strand after strand.
inline std::vector<Vector3> AllPoints(const Zantiv::Hirsuvel::IHair& hair, int space)
{
    std::vector<Vector3> points;
    for (int s = 0; s < hair.GetStrandCount(); ++s)
    {
        const std::vector<Vector3> strand = ReadStrand(hair, s, space);
        points.insert(points.end(), strand.begin(), strand.end());
    }
    return points;
}

inline std::vector<unsigned> AllIds(const Zantiv::Hirsuvel::IHair& hair)
{
    std::vector<unsigned> ids(static_cast<std::size_t>(hair.GetStrandCount()));
    if (!ids.empty())
    {
        Zantiv::Hirsuvel::IHair::GetStrandIds(hair, 0, int(ids.size()), ids.data());
    }
    return ids;
}

} // namespace HairTestSupport
