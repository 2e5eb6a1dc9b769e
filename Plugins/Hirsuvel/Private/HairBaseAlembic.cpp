// HairBase: loading hair from Alembic archives through the Alembic hair loader.
#include "Plugins/Hirsuvel/Private/HairBase.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <numeric>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

using Zantiv::Hirsuvel::AlembicLoader;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::StrandTopology;

bool HairBase::IsAlembicHairFile(std::wstring_view path)
{
    return AlembicLoader::IsAlembicFile(path);
}

bool HairBase::LoadFromFile(const std::wstring& path, const AlembicLoader::LoadOptions& options)
{
    const auto start = std::chrono::steady_clock::now();
    AlembicLoader loader;
    if (!loader.LoadFramePattern(path, options, true) || loader.GetVertexCount() <= 0)
    {
        ZANTIV_LOG_ERROR("Hair object in alembic archive does not have any vertices");
        return false;
    }
    const int vertexCount = loader.GetVertexCount();
    const std::vector<std::int32_t>& pointCounts = loader.strandPointCounts_;
    // The counts must describe the vertices: a strand of no points would make a global count of 0 (and a
    // division by it), and counts that do not add up leave vertices without strands or strands without vertices.
    const std::int64_t total = std::accumulate(pointCounts.begin(), pointCounts.end(), std::int64_t(0));
    const bool countsUsable = !pointCounts.empty() &&
                              std::all_of(pointCounts.begin(), pointCounts.end(), [](int count) { return count > 0; });
    if (!countsUsable || total != vertexCount || loader.positions_.size() < std::size_t(vertexCount))
    {
        ZANTIV_LOG_ERROR("Hair object in alembic archive has point counts that do not describe its {} vertices",
                         vertexCount);
        return false;
    }
    const bool uniform =
        std::all_of(pointCounts.begin(), pointCounts.end(), [&](int count) { return count == pointCounts.front(); });
    const int strandCount = int(pointCounts.size());
    const bool hasWidths = !loader.widths_.empty();
    const bool hasTextureCoordinates = !loader.textureCoordinates_.empty();
    const bool hasGroups = !loader.strandGroups_.empty();

    SetHasStrandToObjectTransforms(true);
    SetHasGuideDependency(false);
    SetHasSurfaceDependency(false);
    SetHasWidths(hasWidths);
    SetTextureCoordinateChannelCount(hasTextureCoordinates ? 1 : 0);
    SetHasStrandGroups(hasGroups);
    if (uniform)
    {
        SetUsesStrandTopology(false);
        SetStrandCount(vertexCount / pointCounts.front());
        SetGlobalStrandPointCount(pointCounts.front());
        SetVertexCount(vertexCount);
    }
    else
    {
        SetUsesStrandTopology(true);
        SetStrandCount(strandCount);
        SetVertexCount(vertexCount);
        std::vector<StrandTopology> topologies(pointCounts.size());
        int first = 0;
        for (std::size_t s = 0; s < pointCounts.size(); ++s)
        {
            topologies[s] = StrandTopology{first, pointCounts[s]};
            first += pointCounts[s];
        }
        SetStrandTopologies(0, strandCount, topologies.data());
    }

    const std::vector<StrandTransform> identities(std::size_t(strandCount), StrandTransform::Identity());
    SetStrandToObjectTransforms(0, strandCount, identities.data());
    if (hasWidths)
    {
        SetWidths(0, std::min(int(loader.widths_.size()), vertexCount), loader.widths_.data());
    }
    if (hasTextureCoordinates)
    {
        const std::size_t uvCount = loader.textureCoordinates_.size();
        if (uvCount != std::size_t(strandCount) && uvCount != std::size_t(loader.GetVertexCount()))
        {
            ReportCheckFailure(ZANTIV_LOCATION,
                               "uvValues.size() == strandCount || uvValues.size() == alembicLoader.GetVertexCount()",
                               nullptr);
        }
        const bool perVertex = uvCount == std::size_t(vertexCount);
        const int written = std::min(int(uvCount), perVertex ? vertexCount : strandCount);
        SetTextureCoordinates(0, 0, written, loader.textureCoordinates_.data(),
                              perVertex ? StrandDataType::PerVertex : StrandDataType::PerStrand);
    }
    if (hasGroups)
    {
        SetStrandGroups(0, std::min(int(loader.strandGroups_.size()), strandCount), loader.strandGroups_.data());
    }
    SetCoordinateSpaceValue(CoordinateSpace_Object);
    SetVertices(0, vertexCount, loader.positions_.data(), CoordinateSpace_Object);

    SetUsesStrandIds(true);
    std::vector<unsigned> ids(static_cast<std::size_t>(strandCount));
    if (loader.strandIds_.size() == std::size_t(strandCount))
    {
        std::copy(loader.strandIds_.begin(), loader.strandIds_.end(), ids.begin());
    }
    else
    {
        std::iota(ids.begin(), ids.end(), 0u);
    }
    SetStrandIds(0, strandCount, ids.data());
    InvalidateCaches();

    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    ZANTIV_LOG_VERBOSE("Loaded Alembic hair: {} strands, {} vertices in {}ms. Widths: {}, UVs: {}, Groups: {}",
                       strandCount, vertexCount, elapsed.count(), hasWidths ? "yes" : "no",
                       hasTextureCoordinates ? "yes" : "no", hasGroups ? "yes" : "no");
    return true;
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
