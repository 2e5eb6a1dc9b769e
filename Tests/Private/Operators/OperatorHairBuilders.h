// Builders for the hairs that the operator tests start from: strands from point lists with ids, groups, widths,
// surface positions, channels and texture coordinates switched on in the order the hair storage needs (flags
// before counts, so that every per-strand array is sized).
#pragma once

#include "Tests/Private/HairTestSupport.h"

#include <string>
#include <vector>

namespace OperatorHairBuilders
{

using namespace HairTestSupport;
using Zantiv::Hirsuvel::IHair;
using Zantiv::Hirsuvel::MeshSurfacePosition;
using Zantiv::Hirsuvel::StrandChannelName;

// Switches on surface dependencies and sizes them to the strands (face -1, zero coordinates).
inline void EnableSurfaceDependency(IHair& hair)
{
    hair.SetHasSurfaceDependency(true);
    hair.SetStrandCount(hair.GetStrandCount());
}

// Switches on strand-to-object transforms (identity) sized to the strands.
inline void EnableStrandTransforms(IHair& hair)
{
    const int count = hair.GetStrandCount();
    hair.SetHasStrandToObjectTransforms(true);
    hair.SetStrandCount(count);
    const std::vector<StrandTransform> identities(static_cast<std::size_t>(count), StrandTransform::Identity());
    if (count > 0)
    {
        hair.SetStrandToObjectTransforms(0, count, identities.data());
    }
}

inline void SetIds(IHair& hair, const std::vector<unsigned>& ids)
{
    hair.SetUsesStrandIds(true);
    hair.SetStrandIds(0, int(ids.size()), ids.data());
}

inline void SetGroups(IHair& hair, const std::vector<int>& groups)
{
    hair.SetHasStrandGroups(true);
    hair.SetStrandGroups(0, int(groups.size()), groups.data());
}

inline void SetWidths(IHair& hair, const std::vector<float>& widths)
{
    hair.SetHasWidths(true);
    hair.SetWidths(0, int(widths.size()), widths.data());
}

// Appends a channel of the type with the name and values.
inline void AddChannel(IHair& hair, IHair::StrandDataType type, const std::u16string& name,
                       const std::vector<float>& values)
{
    const int channel = hair.GetStrandChannelCount(type);
    hair.SetStrandChannelCount(type, channel + 1);
    const StrandChannelName channelName = StrandChannelName::FromText(name);
    hair.SetStrandChannelNames(type, channel, 1, &channelName);
    hair.SetStrandChannelData(type, channel, 0, int(values.size()), values.data());
}

// Appends a texture channel of the type with the coordinates.
inline void AddTextureChannel(IHair& hair, IHair::StrandDataType type, const std::vector<Vector3>& coordinates)
{
    const int channel = hair.GetTextureCoordinateChannelCount();
    hair.SetTextureCoordinateChannelCount(channel + 1);
    hair.SetTextureCoordinates(channel, 0, int(coordinates.size()), coordinates.data(), type);
}

inline std::vector<float> ReadChannel(const IHair& hair, IHair::StrandDataType type, int channel)
{
    const int count = type == IHair::StrandDataType::PerStrand ? hair.GetStrandCount() : hair.GetVertexCount();
    std::vector<float> values(static_cast<std::size_t>(count), -1.0f);
    EXPECT_TRUE(hair.GetStrandChannelData(type, channel, 0, count, values.data()));
    return values;
}

inline std::vector<Vector3> ReadTexture(const IHair& hair, int channel, IHair::StrandDataType type)
{
    const int count = type == IHair::StrandDataType::PerStrand ? hair.GetStrandCount() : hair.GetVertexCount();
    std::vector<Vector3> values(static_cast<std::size_t>(count));
    EXPECT_TRUE(hair.GetTextureCoordinates(channel, 0, count, values.data(), type));
    return values;
}

inline std::vector<unsigned> ReadIds(const IHair& hair)
{
    std::vector<unsigned> ids(static_cast<std::size_t>(hair.GetStrandCount()), 0u);
    EXPECT_TRUE(hair.GetStrandIds(0, int(ids.size()), ids.data()));
    return ids;
}

inline std::vector<int> ReadGroups(const IHair& hair)
{
    std::vector<int> groups(static_cast<std::size_t>(hair.GetStrandCount()), -1);
    EXPECT_TRUE(hair.GetStrandGroups(0, int(groups.size()), groups.data()));
    return groups;
}

inline std::vector<float> ReadWidths(const IHair& hair)
{
    std::vector<float> widths(static_cast<std::size_t>(hair.GetVertexCount()), -1.0f);
    EXPECT_TRUE(hair.GetWidths(0, int(widths.size()), widths.data()));
    return widths;
}

inline std::vector<MeshSurfacePosition> ReadSurface(const IHair& hair)
{
    std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(hair.GetStrandCount()));
    EXPECT_TRUE(hair.GetSurfaceDependencies(0, int(positions.size()), positions.data()));
    return positions;
}

inline std::vector<int> ReadPointCounts(const IHair& hair)
{
    std::vector<int> counts(static_cast<std::size_t>(hair.GetStrandCount()), -1);
    EXPECT_TRUE(hair.GetStrandPointCounts(0, int(counts.size()), counts.data()));
    return counts;
}

// A straight strand of count points from start along step.
inline std::vector<Vector3> Line(const Vector3& start, const Vector3& step, int count)
{
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i)
    {
        points.push_back(start + step * float(i));
    }
    return points;
}

} // namespace OperatorHairBuilders
