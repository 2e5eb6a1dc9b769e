#include "Private/HairPointDigest.h"

#include <algorithm>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

static_assert(sizeof(Vector3) == 3 * sizeof(float), "the digest reads points as their three floats");

std::uint64_t PointDigest(const Vector3* points, std::size_t count, std::uint64_t digest)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(points);
    const std::size_t size = count * sizeof(Vector3);
    for (std::size_t k = 0; k < size; ++k)
    {
        digest = (digest ^ bytes[k]) * 1099511628211ull;
    }
    return digest;
}

std::optional<std::uint64_t> HairPointDigest(const IHair& hair, int space)
{
    // Blocks, so that a digest of a large groom adds little to the memory it needs.
    std::vector<Vector3> block(4096);
    std::uint64_t digest = EmptyPointDigest;
    const int vertexCount = hair.GetVertexCount();
    for (int first = 0; first < vertexCount; first += int(block.size()))
    {
        const int count = std::min(int(block.size()), vertexCount - first);
        if (!hair.GetVertices(first, count, block.data(), space))
        {
            return std::nullopt;
        }
        digest = PointDigest(block.data(), std::size_t(count), digest);
    }
    return digest;
}

} // namespace Hirsuvel
} // namespace Zantiv
