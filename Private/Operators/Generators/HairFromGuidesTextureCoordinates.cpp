// Texture coordinates of the hair made from guides: none, from the distribution mesh at each root, or a flat map in
// which every strand has a vertical line of its own in a grid over texture space.
#include "NativeTools/Log.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/Operators/Generators/HairFromGuidesGenerator.h"

#include <algorithm>
#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{

void HairFromGuidesGenerator::BuildFlatMapLayout()
{
    flatMapCoordinates_.clear();
    flatMapCoordinates_.rehash(8);
    if (GetIntValue(Parameter_TextureGenerationMethod) != TextureGeneration_FlatMap)
    {
        return;
    }
    // The layout covers every root of full density, so a strand keeps its cell whatever fraction is shown.
    const float savedFraction = countFraction_;
    countFraction_ = 1.0f;
    RootList list;
    const bool generated = GenerateRoots(generationMethod_, list);
    countFraction_ = savedFraction;
    if (!generated || list.empty())
    {
        return;
    }
    const std::size_t count = list.size();
    std::vector<std::int32_t> ids(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        ids[i] = std::int32_t(list[i].strandId);
    }
    std::sort(ids.begin(), ids.end());
    flatMapCoordinates_.reserve(count);
    const std::size_t rows = std::max<std::size_t>(std::size_t(std::floor(std::sqrt(double(count)))), 1u);
    const std::size_t columns = (count + rows - 1) / rows;
    flatMapStrandLength_ = 1.0f / float(rows);
    const float columnWidth = 1.0f / float(columns);
    for (std::size_t n = 0; n < count; ++n)
    {
        flatMapCoordinates_[ids[n]] =
            std::make_pair(float(n % columns) * columnWidth, float(n / columns) * flatMapStrandLength_);
    }
}

void HairFromGuidesGenerator::GenerateTextureCoordinates(IHair* hair, int method)
{
    if (hair == nullptr)
    {
        return;
    }
    if (method == TextureGeneration_InheritFromBase)
    {
        // Every channel is written whole from the mesh, into the storage the channels already have.
        HairBaseSA* base = dynamic_cast<HairBaseSA*>(hair);
        if (base == nullptr || distributionMesh_ == nullptr ||
            !base->GenerateTextureCoordinatesFromMesh(*distributionMesh_))
        {
            hair->SetTextureCoordinateChannelCount(0);
            ZANTIV_LOG_ERROR("Cannot set texture coordinates from mesh");
        }
        return;
    }
    hair->SetTextureCoordinateChannelCount(0);
    if (method != TextureGeneration_FlatMap)
    {
        return;
    }
    const int strandCount = std::max(hair->GetStrandCount(), 0);
    const int vertexCount = std::max(hair->GetVertexCount(), 0);
    hair->SetTextureCoordinateChannelCount(1);
    std::vector<int> pointCounts(static_cast<std::size_t>(strandCount), 0);
    std::vector<int> firstVertices(static_cast<std::size_t>(strandCount), 0);
    std::vector<unsigned> ids(static_cast<std::size_t>(strandCount));
    if (strandCount > 0 && (!hair->GetStrandPointCounts(0, strandCount, pointCounts.data()) ||
                            !hair->GetStrandFirstVertexIndices(0, strandCount, firstVertices.data())))
    {
        return;
    }
    const bool useIds = hair->HasStrandIds() && strandCount > 0 && hair->GetStrandIds(0, strandCount, ids.data());
    std::vector<Vector3> coordinates(static_cast<std::size_t>(vertexCount), Vector3(0.0f, 0.0f, 0.0f));
    for (int i = 0; i < strandCount; ++i)
    {
        const std::int32_t id = useIds ? std::int32_t(ids[std::size_t(i)]) : std::int32_t(i);
        std::pair<float, float> cell(0.0f, 0.0f);
        const auto found = flatMapCoordinates_.find(id);
        if (found != flatMapCoordinates_.end())
        {
            cell = found->second;
        }
        const int pointCount = pointCounts[std::size_t(i)];
        const int first = firstVertices[std::size_t(i)];
        for (int j = 0; j < pointCount; ++j)
        {
            const long long vertex = (long long)first + j;
            if (first < 0 || vertex >= vertexCount)
            {
                break;
            }
            const float v =
                pointCount > 1 ? cell.second + float(j) * flatMapStrandLength_ / float(pointCount - 1) : cell.second;
            coordinates[std::size_t(vertex)] = Vector3(cell.first, v, 0.0f);
        }
    }
    hair->SetTextureCoordinates(0, 0, vertexCount, coordinates.data(), IHair::StrandDataType::PerVertex);
}

} // namespace Hirsuvel
} // namespace Zantiv
