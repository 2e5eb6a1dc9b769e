#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/StrandIndexTables.h"

#include <cmath>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{

constexpr float TipTolerance = 1e-5f;

bool Differ(const Zantiv::Hirsuvel::Vector3& a, const Zantiv::Hirsuvel::Vector3& b)
{
    for (int k = 0; k < 3; ++k)
    {
        if (std::fabs(a[k] - b[k]) > TipTolerance)
        {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<std::uint32_t> BuildLineStripIndices(const StrandLayout& strands)
{
    std::size_t segments = 0;
    for (const std::int32_t count : strands.counts)
    {
        segments += count > 1 ? std::size_t(count - 1) : 0;
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(2 * segments);
    for (std::size_t s = 0; s < strands.counts.size(); ++s)
    {
        const std::uint32_t first = std::uint32_t(strands.firsts[s]);
        for (std::int32_t v = 0; v + 1 < strands.counts[s]; ++v)
        {
            indices.push_back(first + std::uint32_t(v));
            indices.push_back(first + std::uint32_t(v) + 1);
        }
    }
    return indices;
}

std::vector<std::uint32_t> BuildRibbonOutlineIndices(const StrandLayout& strands,
                                                     const std::vector<Zantiv::Hirsuvel::Vector3>& positions)
{
    std::vector<std::uint32_t> indices(2 * positions.size(), 0);
    std::size_t at = 0;
    const auto add = [&](std::int64_t a, std::int64_t b)
    {
        if (at + 2 <= indices.size())
        {
            indices[at++] = std::uint32_t(a);
            indices[at++] = std::uint32_t(b);
        }
    };
    for (std::size_t s = 0; s < strands.counts.size(); ++s)
    {
        const std::int64_t n = strands.counts[s];
        const std::int64_t a = strands.firsts[s];
        if (n < 2)
        {
            continue;
        }
        add(a, a + 1);
        for (std::int64_t i = 0; i + 2 < n; ++i)
        {
            add(a + i, a + i + 2);
        }
        const std::int64_t tip = a + n - 2;
        if (n > 2 && tip + 1 < std::int64_t(positions.size()) &&
            Differ(positions[std::size_t(tip)], positions[std::size_t(tip + 1)]))
        {
            add(tip, tip + 1);
        }
    }
    return indices;
}

namespace
{

/// Quads of whole vertex pairs only: an odd last vertex starts no quad.
std::size_t QuadsOf(std::int32_t vertexCount)
{
    return vertexCount >= 4 ? std::size_t((vertexCount - 2) / 2) : std::size_t(0);
}

} // namespace

std::size_t CountRibbonTriangleIndices(const StrandLayout& strands)
{
    std::size_t quads = 0;
    for (const std::int32_t count : strands.counts)
    {
        quads += QuadsOf(count);
    }
    return 6 * quads;
}

void WriteRibbonTriangleIndices(const StrandLayout& strands, std::uint32_t* out)
{
    for (std::size_t s = 0; s < strands.counts.size(); ++s)
    {
        const std::uint32_t first = std::uint32_t(strands.firsts[s]);
        for (std::size_t q = 0; q < QuadsOf(strands.counts[s]); ++q)
        {
            const std::uint32_t x = first + 2 * std::uint32_t(q);
            out[0] = x;
            out[1] = x + 1;
            out[2] = x + 2;
            out[3] = x + 2;
            out[4] = x + 1;
            out[5] = x + 3;
            out += 6;
        }
    }
}

std::vector<std::uint32_t> BuildRibbonTriangleIndices(const StrandLayout& strands)
{
    std::vector<std::uint32_t> indices(CountRibbonTriangleIndices(strands));
    WriteRibbonTriangleIndices(strands, indices.data());
    return indices;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
