// Test support for the strand operators: small hairs built from point lists, strand reads, a serial/parallel
// switch for comparing runs, and a map whose grey value follows the texture coordinate u.
#pragma once

#include "Tests/Private/HairTestSupport.h"

#include "Private/IFunction.h"
#include "Private/ParallelFor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace OperatorTestSupport
{

using HairTestSupport::TestHair;
using Zantiv::Hirsuvel::IHair;
using Zantiv::Hirsuvel::StrandTransform;
using Zantiv::Hirsuvel::Vector3;

// count points from from along direction with spacing step.
inline std::vector<Vector3> StraightStrand(const Vector3& from, const Vector3& direction, int count, float step = 1.0f)
{
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i)
    {
        points.push_back(from + direction * (step * float(i)));
    }
    return points;
}

inline std::vector<std::vector<Vector3>> ReadAll(const IHair& hair, int space)
{
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < hair.GetStrandCount(); ++s)
    {
        strands.push_back(HairTestSupport::ReadStrand(hair, s, space));
    }
    return strands;
}

inline float Length(const std::vector<Vector3>& points)
{
    double length = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        length += double((points[i] - points[i - 1]).length());
    }
    return float(length);
}

inline bool AllFinite(const std::vector<std::vector<Vector3>>& strands)
{
    for (const auto& strand : strands)
    {
        for (const Vector3& p : strand)
        {
            if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
            {
                return false;
            }
        }
    }
    return true;
}

inline void ExpectSameStrands(const std::vector<std::vector<Vector3>>& a, const std::vector<std::vector<Vector3>>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t s = 0; s < a.size(); ++s)
    {
        ASSERT_EQ(a[s].size(), b[s].size()) << "strand " << s;
        for (std::size_t i = 0; i < a[s].size(); ++i)
        {
            EXPECT_EQ(a[s][i], b[s][i]) << "strand " << s << " point " << i;
        }
    }
}

// A ramp of one value everywhere.
class ConstantRamp final : public Zantiv::Hirsuvel::IFunction<float, float>
{
public:
    explicit ConstantRamp(float value)
        : value_(value)
    {
    }
    float Evaluate(float) const override { return value_; }

private:
    float value_;
};

// Turns the hair core's parallel loops off for its lifetime.
class SerialLoops
{
public:
    SerialLoops()
        : previous_(Zantiv::Hirsuvel::ParallelLoopsEnabled.exchange(false))
    {
    }
    ~SerialLoops() { Zantiv::Hirsuvel::ParallelLoopsEnabled.store(previous_); }
    SerialLoops(const SerialLoops&) = delete;
    SerialLoops& operator=(const SerialLoops&) = delete;

private:
    bool previous_;
};

// Sets one per-strand texture channel on the hair, with u = the given values and v = 0.
inline void SetStrandU(IHair& hair, const std::vector<float>& u)
{
    hair.SetTextureCoordinateChannelCount(1);
    std::vector<Vector3> coordinates;
    for (float value : u)
    {
        coordinates.push_back(Vector3(value, 0.0f, 0.0f));
    }
    hair.SetTextureCoordinates(0, 0, int(coordinates.size()), coordinates.data(), IHair::StrandDataType::PerStrand);
}

inline void SetPerStrandChannel(IHair& hair, const std::vector<float>& values, const char16_t* name = u"Values")
{
    const int channel = hair.GetStrandChannelCount(IHair::StrandDataType::PerStrand);
    hair.SetStrandChannelCount(IHair::StrandDataType::PerStrand, channel + 1);
    const Zantiv::Hirsuvel::StrandChannelName channelName = Zantiv::Hirsuvel::StrandChannelName::FromText(name);
    hair.SetStrandChannelNames(IHair::StrandDataType::PerStrand, channel, 1, &channelName);
    hair.SetStrandChannelData(IHair::StrandDataType::PerStrand, channel, 0, int(values.size()), values.data());
}

inline void SetGroups(IHair& hair, const std::vector<int>& groups)
{
    hair.SetHasStrandGroups(true);
    hair.SetStrandGroups(0, int(groups.size()), groups.data());
}

inline void SetIds(IHair& hair, const std::vector<unsigned>& ids)
{
    hair.SetUsesStrandIds(true);
    hair.SetStrandIds(0, int(ids.size()), ids.data());
}

} // namespace OperatorTestSupport
