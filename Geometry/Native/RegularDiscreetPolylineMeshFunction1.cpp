// Recorded polyline-mesh animation: samples, evaluation between them, and chunks.
#include "Geometry/Native/RegularDiscreetPolylineMeshFunction1.h"

#include "Geometry/Native/ChunkValueIO.h"
#include "Geometry/Native/PersistentClass.h"
#include "NativeTools/Assert.h"

#include <algorithm>
#include <cmath>

namespace Zantiv::Geometry
{
namespace
{

// The snapping and blending threshold, as the float value it has always been.
constexpr double FractionEpsilon = static_cast<double>(1e-5f);

} // namespace

std::shared_ptr<IPersistent> RegularDiscreetPolylineMeshFunction1::Create()
{
    return std::make_shared<RegularDiscreetPolylineMeshFunction1>();
}

bool RegularDiscreetPolylineMeshFunction1::Register()
{
    return RegisterPersistentClass<RegularDiscreetPolylineMeshFunction1>();
}

void RegularDiscreetPolylineMeshFunction1::Clear()
{
    RegularDiscreetPointCloudFunction1::Clear();
    stripOffsetSets_.clear();
    sampleStripOffsetSets_.clear();
}

void RegularDiscreetPolylineMeshFunction1::AddSample(const IGeometry* sample)
{
    if (!ZANTIV_CHECK(sample != nullptr))
    {
        return;
    }
    const auto* mesh = dynamic_cast<const IPolylineMesh*>(sample);
    if (!ZANTIV_CHECK(sample->GetType() == GeometryType_PolylineMesh) || mesh == nullptr)
    {
        return;
    }

    const unsigned vertexCount = mesh->GetVertexCount();
    const unsigned stripCount = mesh->GetStripCount();
    const Vector3* vertices = mesh->GetVertices();
    const int* offsets = mesh->GetStripOffsets();

    if (samples_.empty() && mesh != &result_)
    {
        result_.SetVertices(vertices, vertexCount);
        result_.SetStripOffsets(offsets, stripCount);
        result_.SetHasStripRootOrientations(mesh->HasStripRootOrientations());
        if (mesh->HasStripRootOrientations())
        {
            for (unsigned strip = 0; strip < stripCount; ++strip)
            {
                result_.SetStripRootOrientation(strip, mesh->GetStripRootOrientation(strip));
            }
        }
    }

    const bool firstSample = samples_.empty();
    const bool countChanged = !firstSample && samples_.back().size() != vertexCount;
    samples_.emplace_back(vertices, vertices + vertexCount);

    if (firstSample || countChanged)
    {
        const bool same = !stripOffsetSets_.empty() && stripOffsetSets_.back().size() == stripCount &&
                          std::equal(offsets, offsets + stripCount, stripOffsetSets_.back().begin());
        if (!same)
        {
            stripOffsetSets_.emplace_back(offsets, offsets + stripCount);
        }
    }
    sampleStripOffsetSets_.push_back(static_cast<int>(stripOffsetSets_.size()) - 1);
}

bool RegularDiscreetPolylineMeshFunction1::Evaluate(double coordinate, const IGeometry*& out)
{
    const std::size_t count = samples_.size();
    if (count == 0)
    {
        return false;
    }

    std::size_t i = 0;
    double f = 0.0;
    if (!(coordinateDelta_ > 0))
    {
        ::Zantiv::ReportCheckFailure(ZANTIV_LOCATION, "coordinateDelta_ > 0", nullptr);
    }
    else if (coordinate > coordinateStart_)
    {
        const double u = (coordinate - coordinateStart_) / coordinateDelta_;
        if (u >= static_cast<double>(count - 1))
        {
            i = count - 1;
        }
        else if (u >= 0.0)
        {
            i = static_cast<std::size_t>(std::floor(u));
            f = u - static_cast<double>(i);
        }
    }
    if (i >= count - 1)
    {
        i = count - 1;
        f = 0.0;
    }
    if (std::abs(1.0 - f) < FractionEpsilon)
    {
        ++i;
        f = 0.0;
    }

    const std::vector<Vector3>& sample = samples_[i];
    if (!sample.empty())
    {
        if (f > FractionEpsilon && samples_[i + 1].size() == sample.size())
        {
            const std::vector<Vector3>& next = samples_[i + 1];
            const auto weight = static_cast<float>(f);
            const auto keep = static_cast<float>(1.0 - f);
            result_.SetVertexCount(static_cast<unsigned>(sample.size()));
            Vector3* vertices = result_.GetVertices();
            for (std::size_t k = 0; k < sample.size(); ++k)
            {
                vertices[k] = sample[k] * keep + next[k] * weight;
            }
        }
        else
        {
            result_.SetVertices(sample.data(), static_cast<unsigned>(sample.size()));
        }
    }
    if (!stripOffsetSets_.empty())
    {
        const std::vector<int>& offsets = stripOffsetSets_[static_cast<std::size_t>(sampleStripOffsetSets_[i])];
        result_.SetStripOffsets(offsets.data(), static_cast<unsigned>(offsets.size()));
    }
    out = &result_;
    return true;
}

bool RegularDiscreetPolylineMeshFunction1::SaveChunks(IChunkOutputStream& stream)
{
    const std::int32_t version = 1;
    bool ok = WriteChunk(stream, 0, version);
    {
        const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(1);
        ok = ok && chunk != nullptr && WriteArrays(*chunk, stripOffsetSets_);
    }
    {
        const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(2);
        ok = ok && chunk != nullptr && WriteArray(*chunk, sampleStripOffsetSets_.data(), sampleStripOffsetSets_.size());
    }
    {
        const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(3);
        ok = ok && chunk != nullptr && RegularDiscreetPointCloudFunction1::SaveChunks(stream);
    }
    return ok && !stream.HasError();
}

bool RegularDiscreetPolylineMeshFunction1::Load(IChunkInputStream& stream)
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
            ok = reader.ReadArrays(stripOffsetSets_);
            break;
        case 2:
        {
            std::vector<std::uint32_t> indices;
            ok = reader.ReadArray(indices);
            if (ok)
            {
                sampleStripOffsetSets_.resize(indices.size());
                for (std::size_t k = 0; k < indices.size() && ok; ++k)
                {
                    ok = indices[k] <= static_cast<std::uint32_t>(INT_MAX);
                    sampleStripOffsetSets_[k] = static_cast<int>(indices[k]);
                }
            }
            break;
        }
        case 3:
            ok = RegularDiscreetPointCloudFunction1::Load(stream);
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

bool RegularDiscreetPolylineMeshFunction1::IsConsistent() const
{
    if (stripOffsetSets_.empty())
    {
        return sampleStripOffsetSets_.empty();
    }
    if (sampleStripOffsetSets_.size() != samples_.size())
    {
        return false;
    }
    for (std::size_t s = 0; s < samples_.size(); ++s)
    {
        const int index = sampleStripOffsetSets_[s];
        if (index < 0 || static_cast<std::size_t>(index) >= stripOffsetSets_.size())
        {
            return false;
        }
        int previous = 0;
        for (const int offset : stripOffsetSets_[static_cast<std::size_t>(index)])
        {
            if (offset < previous || static_cast<std::size_t>(offset) > samples_[s].size())
            {
                return false;
            }
            previous = offset;
        }
    }
    return true;
}

} // namespace Zantiv::Geometry
