#include "Private/Hair/HairValueAccess.h"

#include <unordered_set>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// The strand's first vertex, or false when the hair gives none.
bool GetFirstVertex(const IHair& hair, int strand, int& firstVertex)
{
    int first = -1;
    if (!hair.GetStrandFirstVertexIndices(strand, 1, &first) || first < 0)
    {
        return false;
    }
    firstVertex = first;
    return true;
}
} // namespace

int IHair_GetStrandPointCount(const IHair& hair, int strand)
{
    int count = -1;
    return hair.GetStrandPointCounts(strand, 1, &count) ? count : -1;
}

std::vector<Vector3> IHair_GetStrandPoints(const IHair& hair, int strand, int space)
{
    const int count = IHair_GetStrandPointCount(hair, strand);
    // A count of -1 becomes the largest size, which the vector refuses with std::length_error.
    std::vector<Vector3> points(static_cast<std::size_t>(count));
    if (!hair.GetStrandPoints(strand, 0, count, points.data(), space))
    {
        points.clear();
    }
    return points;
}

StrandTransform IHair_GetStrandTransform(const IHair& hair, int strand)
{
    StrandTransform transform;
    return hair.GetStrandToObjectTransforms(strand, 1, &transform) ? transform : StrandTransform::Identity();
}

float IHair_GetStrandChannelData(const IHair& hair, int channel, int strand)
{
    float value = 0.0f;
    return hair.GetStrandChannelData(IHair::StrandDataType::PerStrand, channel, strand, 1, &value) ? value : 0.0f;
}

float IHair_GetStrandChannelData(const IHair& hair, int channel, int strand, int point)
{
    int firstVertex = 0;
    if (!GetFirstVertex(hair, strand, firstVertex))
    {
        return 0.0f;
    }
    return IHair_GetVertexChannelData(hair, channel, firstVertex + point);
}

float IHair_GetVertexChannelData(const IHair& hair, int channel, int vertex)
{
    float value = 0.0f;
    return hair.GetStrandChannelData(IHair::StrandDataType::PerVertex, channel, vertex, 1, &value) ? value : 0.0f;
}

void IHair_SetStrandChannelData(IHair& hair, int channel, int strand, float value)
{
    hair.SetStrandChannelData(IHair::StrandDataType::PerStrand, channel, strand, 1, &value);
}

void IHair_SetStrandChannelData(IHair& hair, int channel, int strand, int point, float value)
{
    int firstVertex = 0;
    if (GetFirstVertex(hair, strand, firstVertex))
    {
        hair.SetStrandChannelData(IHair::StrandDataType::PerVertex, channel, firstVertex + point, 1, &value);
    }
}

void IHair_SetStrandChannelAllData(IHair& hair, IHair::StrandDataType type, int firstChannel, int channelCount,
                                   float value)
{
    const bool perStrand = type == IHair::StrandDataType::PerStrand;
    const IHair::StrandDataType storedType = perStrand ? type : IHair::StrandDataType::PerVertex;
    const int elementCount = perStrand ? hair.GetStrandCount() : hair.GetVertexCount();
    if (channelCount == -1)
    {
        channelCount = hair.GetStrandChannelCount(storedType) - firstChannel;
    }
    if (channelCount <= 0 || elementCount <= 0)
    {
        return;
    }
    const std::vector<float> values(std::size_t(elementCount), value);
    for (int channel = firstChannel; channel < firstChannel + channelCount; ++channel)
    {
        hair.SetStrandChannelData(storedType, channel, 0, elementCount, values.data());
    }
}

std::wstring GetUniqueStrandChannelName(const IHair& hair, IHair::StrandDataType type, const std::wstring& baseName)
{
    const int count = hair.GetStrandChannelCount(type);
    if (count <= 0)
    {
        return baseName;
    }
    std::vector<StrandChannelName> names(std::size_t(count), StrandChannelName::Empty());
    if (!hair.GetStrandChannelNames(type, 0, count, names.data()))
    {
        return baseName;
    }
    std::unordered_set<std::wstring> taken;
    for (const StrandChannelName& name : names)
    {
        taken.insert(name.ToWide());
    }
    std::wstring candidate = baseName;
    for (unsigned suffix = 1; taken.count(candidate) != 0; ++suffix)
    {
        candidate = baseName + std::to_wstring(suffix);
    }
    return candidate;
}

} // namespace Hirsuvel
} // namespace Zantiv
