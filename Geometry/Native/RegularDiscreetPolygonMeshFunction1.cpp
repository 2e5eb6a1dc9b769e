// Recorded polygon meshes: samples, layouts, evaluation between samples, and chunks.
#include "Geometry/Native/RegularDiscreetPolygonMeshFunction1.h"

#include "Geometry/Native/ChunkValueIO.h"
#include "Geometry/Native/PersistentClass.h"
#include "Geometry/Native/RegularSampleSelection.h"
#include "NativeTools/Assert.h"

#include <algorithm>

namespace Zantiv::Geometry
{
namespace
{

bool SameArray(const std::vector<std::int32_t>& array, const int* values, std::size_t count)
{
    return array.size() == count && (count == 0 || std::equal(array.begin(), array.end(), values));
}

/// Offsets that start at 0, never decrease and stay within the corners.
bool IsValidLayout(const RegularDiscreetPolygonMeshFunction1::Topology& topology)
{
    std::int32_t previous = 0;
    for (const std::int32_t offset : topology.faceOffsets)
    {
        if (offset < previous || static_cast<std::size_t>(offset) > topology.faceVertexIndices.size())
        {
            return false;
        }
        previous = offset;
    }
    return topology.faceOffsets.empty() || topology.faceOffsets.front() == 0;
}

bool WriteTopologies(IOutputChunk& chunk, const std::vector<RegularDiscreetPolygonMeshFunction1::Topology>& layouts)
{
    const auto count = static_cast<std::uint32_t>(layouts.size());
    bool ok = chunk.Write(&count, 4);
    for (const auto& layout : layouts)
    {
        ok = ok && WriteArray(chunk, layout.faceOffsets.data(), layout.faceOffsets.size()) &&
             WriteArray(chunk, layout.faceVertexIndices.data(), layout.faceVertexIndices.size());
    }
    return ok;
}

bool ReadTopologies(ChunkValueReader& reader, std::vector<RegularDiscreetPolygonMeshFunction1::Topology>& layouts)
{
    std::uint32_t count = 0;
    // Every layout holds at least its two array counts.
    if (!reader.Read(count) || static_cast<std::int64_t>(count) * 8 > reader.Remaining())
    {
        return false;
    }
    layouts.assign(count, {});
    for (auto& layout : layouts)
    {
        if (!reader.ReadArray(layout.faceOffsets) || !reader.ReadArray(layout.faceVertexIndices))
        {
            return false;
        }
    }
    return true;
}

} // namespace

std::shared_ptr<IPersistent> RegularDiscreetPolygonMeshFunction1::Create()
{
    return std::make_shared<RegularDiscreetPolygonMeshFunction1>();
}

bool RegularDiscreetPolygonMeshFunction1::Register()
{
    return RegisterPersistentClass<RegularDiscreetPolygonMeshFunction1>();
}

void RegularDiscreetPolygonMeshFunction1::Clear()
{
    RegularDiscreetPointCloudFunction1::Clear();
    topologies_.clear();
    sampleTopology_.clear();
    textureCoordinateArrays_.clear();
    textureIndexArrays_.clear();
    integerDataArrays_.clear();
    lastEvaluatedSample_ = -1;
}

bool RegularDiscreetPolygonMeshFunction1::AddTopologyIfNew(const IPolygonMesh& mesh, bool vertexCountChanged)
{
    unsigned faceCount = 0;
    const int* offsets = nullptr;
    const int* indices = nullptr;
    const int* textureIndices = nullptr;
    int cornerCount = 0;
    mesh.GetFaces(faceCount, offsets, indices, textureIndices, cornerCount);
    const std::vector<int>& integerData = const_cast<IPolygonMesh&>(mesh).GetIntegerData();

    const bool isNew =
        vertexCountChanged || topologies_.empty() || !SameArray(topologies_.back().faceOffsets, offsets, faceCount) ||
        !SameArray(topologies_.back().faceVertexIndices, indices, static_cast<std::size_t>(cornerCount)) ||
        integerDataArrays_.empty() || integerDataArrays_.back().size() != integerData.size();
    if (isNew)
    {
        Topology layout;
        layout.faceOffsets.assign(offsets, offsets + (offsets != nullptr ? faceCount : 0));
        layout.faceVertexIndices.assign(indices, indices + (indices != nullptr ? cornerCount : 0));
        topologies_.push_back(std::move(layout));
        integerDataArrays_.push_back(integerData);
    }
    return isNew;
}

void RegularDiscreetPolygonMeshFunction1::AddSample(const IGeometry* sample)
{
    lastEvaluatedSample_ = -1;
    if (!ZANTIV_CHECK(sample != nullptr) || !ZANTIV_CHECK(sample->GetType() == GeometryType_PolygonMesh))
    {
        return;
    }
    const auto* mesh = dynamic_cast<const IPolygonMesh*>(sample);
    if (!ZANTIV_CHECK(mesh != nullptr))
    {
        return;
    }
    const auto* concrete = dynamic_cast<const PolygonMesh*>(sample);
    if (samples_.empty() && concrete != nullptr && concrete != &result_)
    {
        result_ = *concrete;
    }

    const unsigned vertexCount = mesh->GetVertexCount();
    const Vector3* vertices = const_cast<IPolygonMesh*>(mesh)->GetVertices();
    const bool countChanged = !samples_.empty() && samples_.back().size() != vertexCount;
    samples_.emplace_back(vertices, vertices + (vertices != nullptr ? vertexCount : 0));
    AddTopologyIfNew(*mesh, countChanged);
    sampleTopology_.push_back(static_cast<std::int32_t>(topologies_.size()) - 1);

    unsigned faceCount = 0;
    const int* offsets = nullptr;
    const int* indices = nullptr;
    const int* textureIndices = nullptr;
    int cornerCount = 0;
    mesh->GetFaces(faceCount, offsets, indices, textureIndices, cornerCount);
    const unsigned textureCount = mesh->GetTextureCoordinateCount();
    std::vector<Vector3> coordinates;
    std::vector<std::int32_t> coordinateIndices;
    if (textureCount > 0 && textureIndices != nullptr)
    {
        const Vector3* textureCoordinates = mesh->GetTextureCoordinates();
        coordinates.assign(textureCoordinates, textureCoordinates + textureCount);
        coordinateIndices.assign(textureIndices, textureIndices + cornerCount);
    }
    textureCoordinateArrays_.push_back(std::move(coordinates));
    textureIndexArrays_.push_back(std::move(coordinateIndices));
}

bool RegularDiscreetPolygonMeshFunction1::BuildResult(std::size_t sample, const std::vector<Vector3>& vertices)
{
    static const Topology noLayout;
    const std::size_t layoutIndex = topologies_.empty() ? 0 : static_cast<std::size_t>(sampleTopology_[sample]);
    const Topology& layout = topologies_.empty() ? noLayout : topologies_[layoutIndex];

    const bool hasTexture = sample < textureCoordinateArrays_.size() && sample < textureIndexArrays_.size() &&
                            !textureCoordinateArrays_[sample].empty() && !textureIndexArrays_[sample].empty();
    const std::vector<Vector3>* coordinates = hasTexture ? &textureCoordinateArrays_[sample] : nullptr;
    const std::vector<std::int32_t>* coordinateIndices = hasTexture ? &textureIndexArrays_[sample] : nullptr;
    if (coordinateIndices != nullptr && coordinateIndices->size() != layout.faceVertexIndices.size())
    {
        return ReportCheckFailure(ZANTIV_LOCATION,
                                  "result_.textureCoordinateIndices_.empty() || "
                                  "result_.textureCoordinateIndices_.size() == result_.faceVertexIndices_.size()",
                                  nullptr);
    }

    const std::size_t faceCount = layout.faceOffsets.size();
    faceCounts_.resize(faceCount);
    for (std::size_t face = 0; face < faceCount; ++face)
    {
        const std::size_t end = face + 1 < faceCount ? static_cast<std::size_t>(layout.faceOffsets[face + 1])
                                                     : layout.faceVertexIndices.size();
        faceCounts_[face] = static_cast<std::int32_t>(end - static_cast<std::size_t>(layout.faceOffsets[face]));
    }
    const bool built = result_.Set(vertices.empty() ? nullptr : vertices.data(), static_cast<unsigned>(vertices.size()),
                                   faceCount > 0 ? faceCounts_.data() : nullptr, static_cast<unsigned>(faceCount),
                                   layout.faceVertexIndices.empty() ? nullptr : layout.faceVertexIndices.data(),
                                   coordinates != nullptr ? coordinates->data() : nullptr,
                                   coordinates != nullptr ? static_cast<unsigned>(coordinates->size()) : 0u,
                                   coordinateIndices != nullptr ? coordinateIndices->data() : nullptr);
    if (built && layoutIndex < integerDataArrays_.size() && !topologies_.empty())
    {
        result_.GetIntegerData() = integerDataArrays_[layoutIndex];
    }
    return built;
}

bool RegularDiscreetPolygonMeshFunction1::HasSameFacesAsLastEvaluation(std::size_t sample) const
{
    if (lastEvaluatedSample_ < 0 || topologies_.empty() || result_.GetVertexCount() != samples_[sample].size())
    {
        return false;
    }
    const auto last = static_cast<std::size_t>(lastEvaluatedSample_);
    if (sample == last)
    {
        return true;
    }
    if (sampleTopology_[sample] != sampleTopology_[last])
    {
        return false;
    }
    const auto textureOf = [this](std::size_t index) -> const std::vector<Vector3>*
    { return index < textureCoordinateArrays_.size() ? &textureCoordinateArrays_[index] : nullptr; };
    const auto indicesOf = [this](std::size_t index) -> const std::vector<std::int32_t>*
    { return index < textureIndexArrays_.size() ? &textureIndexArrays_[index] : nullptr; };
    const auto same = [](const auto* a, const auto* b)
    { return (a == nullptr || a->empty()) ? (b == nullptr || b->empty()) : (b != nullptr && *a == *b); };
    return same(textureOf(sample), textureOf(last)) && same(indicesOf(sample), indicesOf(last));
}

bool RegularDiscreetPolygonMeshFunction1::Evaluate(double time, const IGeometry*& out)
{
    SampleSelection selection;
    if (!SelectSample(time, coordinateStart_, coordinateDelta_, samples_.size(), selection))
    {
        return false;
    }
    const std::size_t i = selection.index;
    const std::vector<Vector3>& vertices = samples_[i];
    const bool blend = selection.blend && !vertices.empty() && samples_[i + 1].size() == vertices.size() &&
                       sampleTopology_[i] == sampleTopology_[i + 1];
    if (HasSameFacesAsLastEvaluation(i))
    {
        // Only the positions change: write them in place and keep faces, texture data and normals.
        Vector3* target = result_.GetVertices();
        if (blend)
        {
            const SampleBlend blender(selection.fraction);
            const Vector3* next = samples_[i + 1].data();
            for (std::size_t k = 0; k < vertices.size(); ++k)
            {
                target[k] = blender(vertices[k], next[k]);
            }
        }
        else
        {
            std::copy(vertices.begin(), vertices.end(), target);
        }
    }
    else
    {
        const std::vector<Vector3>* chosen = &vertices;
        if (blend)
        {
            const SampleBlend blender(selection.fraction);
            const std::vector<Vector3>& next = samples_[i + 1];
            blended_.resize(vertices.size());
            for (std::size_t k = 0; k < next.size(); ++k)
            {
                blended_[k] = blender(vertices[k], next[k]);
            }
            chosen = &blended_;
        }
        if (!BuildResult(i, *chosen))
        {
            lastEvaluatedSample_ = -1;
            return false;
        }
    }
    lastEvaluatedSample_ = static_cast<std::int32_t>(i);
    out = &result_;
    return true;
}

bool RegularDiscreetPolygonMeshFunction1::SaveChunks(IChunkOutputStream& stream)
{
    const std::int32_t version = 2;
    bool ok = WriteChunk(stream, 0, version);
    const auto writeChunk = [&](std::uint16_t id, auto&& write)
    {
        const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(id);
        ok = ok && chunk != nullptr && write(*chunk);
    };
    writeChunk(1, [&](IOutputChunk& chunk) { return WriteTopologies(chunk, topologies_); });
    writeChunk(2,
               [&](IOutputChunk& chunk) { return WriteArray(chunk, sampleTopology_.data(), sampleTopology_.size()); });
    writeChunk(4, [&](IOutputChunk& chunk) { return WriteArrays(chunk, textureCoordinateArrays_); });
    writeChunk(5, [&](IOutputChunk& chunk) { return WriteArrays(chunk, textureIndexArrays_); });
    writeChunk(6, [&](IOutputChunk& chunk) { return WriteArrays(chunk, integerDataArrays_); });
    writeChunk(3, [&](IOutputChunk&) { return RegularDiscreetPointCloudFunction1::SaveChunks(stream); });
    return ok && !stream.HasError();
}

bool RegularDiscreetPolygonMeshFunction1::Load(IChunkInputStream& stream)
{
    Clear();
    bool ok = true;
    while (ok)
    {
        const std::shared_ptr<IInputChunk> chunk = stream.BeginChunk();
        if (chunk == nullptr)
        {
            break;
        }
        ChunkValueReader reader(*chunk);
        switch (chunk->GetId())
        {
        case 0:
        {
            std::int32_t version = 0;
            ok = reader.Read(version);
            break;
        }
        case 1:
            ok = ReadTopologies(reader, topologies_);
            break;
        case 2:
            ok = reader.ReadArray(sampleTopology_);
            break;
        case 3:
            ok = RegularDiscreetPointCloudFunction1::Load(stream);
            break;
        case 4:
            ok = reader.ReadArrays(textureCoordinateArrays_);
            break;
        case 5:
            ok = reader.ReadArrays(textureIndexArrays_);
            break;
        case 6:
            ok = reader.ReadArrays(integerDataArrays_);
            break;
        default:
            break;
        }
        ok = ok && !stream.HasError();
    }
    if (!ok || stream.HasError() || !IsConsistent())
    {
        Clear();
        return false;
    }
    return true;
}

bool RegularDiscreetPolygonMeshFunction1::IsConsistent() const
{
    if (topologies_.empty())
    {
        return sampleTopology_.empty();
    }
    if (sampleTopology_.size() != samples_.size() ||
        !std::all_of(topologies_.begin(), topologies_.end(), IsValidLayout))
    {
        return false;
    }
    return std::all_of(sampleTopology_.begin(), sampleTopology_.end(),
                       [&](std::int32_t index)
                       { return index >= 0 && static_cast<std::size_t>(index) < topologies_.size(); });
}

} // namespace Zantiv::Geometry
