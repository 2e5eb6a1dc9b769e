// Recorded particles: samples, evaluation between them, and chunks.
#include "Geometry/Native/RegularDiscreetParticlesFunction1.h"

#include "Geometry/Native/ChunkValueIO.h"
#include "Geometry/Native/PersistentClass.h"
#include "Geometry/Native/RegularSampleSelection.h"
#include "NativeTools/Assert.h"

namespace Zantiv::Geometry
{
namespace
{

/// Writes a, or the blend of a and b when the selection blends and b has as many values, to out.
void BlendOrCopy(const std::vector<Vector3>& a, const std::vector<Vector3>* b, const SampleSelection& selection,
                 Vector3* out)
{
    if (!selection.blend || b == nullptr || b->size() != a.size())
    {
        std::copy(a.begin(), a.end(), out);
        return;
    }
    const SampleBlend blend(selection.fraction);
    const Vector3* next = b->data();
    for (std::size_t k = 0; k < a.size(); ++k)
    {
        out[k] = blend(a[k], next[k]);
    }
}

} // namespace

std::shared_ptr<IPersistent> RegularDiscreetParticlesFunction1::Create()
{
    return std::make_shared<RegularDiscreetParticlesFunction1>();
}

bool RegularDiscreetParticlesFunction1::Register()
{
    return RegisterPersistentClass<RegularDiscreetParticlesFunction1>();
}

void RegularDiscreetParticlesFunction1::Clear()
{
    RegularDiscreetPointCloudFunction1::Clear();
    velocityArrays_.clear();
}

void RegularDiscreetParticlesFunction1::AddSample(const IGeometry* sample)
{
    if (!ZANTIV_CHECK(sample != nullptr) || !ZANTIV_CHECK(sample->GetType() == GeometryType_Particles))
    {
        return;
    }
    const auto* concrete = dynamic_cast<const Particles*>(sample);
    if (!ZANTIV_CHECK(concrete != nullptr))
    {
        return;
    }
    const Particles& particles = *concrete;
    if (samples_.empty() && &particles != &result_)
    {
        result_ = particles;
    }
    samples_.push_back(particles.GetPositions());
    velocityArrays_.push_back(particles.GetVelocities());
}

const std::vector<Vector3>* RegularDiscreetParticlesFunction1::GetSampleVelocities(std::size_t index) const
{
    if (velocityArrays_.size() == samples_.size())
    {
        return &velocityArrays_[index];
    }
    return velocityArrays_.size() == 1 ? &velocityArrays_.front() : nullptr;
}

void RegularDiscreetParticlesFunction1::SetResultPositions(const std::vector<Vector3>& a, const std::vector<Vector3>* b,
                                                           const SampleSelection& selection)
{
    const auto count = static_cast<unsigned>(a.size());
    result_.SetVertexCount(count);
    if (result_.GetClientCount() == 0)
    {
        // Nobody listens: write the positions in place.
        BlendOrCopy(a, b, selection, result_.GetPositionData());
        return;
    }
    blended_.resize(a.size());
    BlendOrCopy(a, b, selection, blended_.data());
    for (unsigned k = 0; k < count; ++k)
    {
        result_.SetVertex(k, blended_[k]);
    }
}

bool RegularDiscreetParticlesFunction1::Evaluate(double time, const IGeometry*& out)
{
    SampleSelection selection;
    if (!SelectSample(time, coordinateStart_, coordinateDelta_, samples_.size(), selection))
    {
        return false;
    }
    const std::size_t i = selection.index;
    const std::vector<Vector3>* next = selection.blend ? &samples_[i + 1] : nullptr;
    SetResultPositions(samples_[i], next, selection);

    const std::vector<Vector3>* velocities = GetSampleVelocities(i);
    if (velocities != nullptr && !velocities->empty() && velocities->size() == samples_[i].size())
    {
        const std::vector<Vector3>* nextVelocities = selection.blend ? GetSampleVelocities(i + 1) : nullptr;
        blended_.resize(velocities->size());
        BlendOrCopy(*velocities, nextVelocities, selection, blended_.data());
        result_.SetVelocities(blended_.data(), blended_.size());
    }
    else
    {
        result_.SetVelocities(nullptr, 0);
    }
    out = &result_;
    return true;
}

bool RegularDiscreetParticlesFunction1::SaveChunks(IChunkOutputStream& stream)
{
    const std::int32_t version = 2;
    bool ok = WriteChunk(stream, 0, version);
    {
        const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(1);
        ok = ok && chunk != nullptr && WriteArrays(*chunk, velocityArrays_);
    }
    {
        const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(2);
        ok = ok && chunk != nullptr && RegularDiscreetPointCloudFunction1::SaveChunks(stream);
    }
    return ok && !stream.HasError();
}

bool RegularDiscreetParticlesFunction1::Load(IChunkInputStream& stream)
{
    Clear();
    bool ok = true;
    // Without a version chunk the point-cloud chunks stand at this level.
    bool pointCloudHere = stream.PeekChunkId(nullptr) != 0;
    while (ok && !pointCloudHere)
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
            pointCloudHere = ok && version == 0;
            break;
        }
        case 1:
            ok = reader.ReadArrays(velocityArrays_);
            break;
        case 2:
            ok = RegularDiscreetPointCloudFunction1::Load(stream);
            break;
        default:
            break;
        }
        ok = ok && !stream.HasError();
    }
    if (ok && pointCloudHere)
    {
        ok = RegularDiscreetPointCloudFunction1::Load(stream);
    }
    if (!ok || stream.HasError() || !IsConsistent())
    {
        Clear();
        return false;
    }
    return true;
}

bool RegularDiscreetParticlesFunction1::IsConsistent() const
{
    if (velocityArrays_.size() != samples_.size())
    {
        // The older form: no velocities, or those of one sample for all of them.
        return velocityArrays_.size() <= 1;
    }
    for (std::size_t s = 0; s < samples_.size(); ++s)
    {
        if (!velocityArrays_[s].empty() && velocityArrays_[s].size() != samples_[s].size())
        {
            return false;
        }
    }
    return true;
}

} // namespace Zantiv::Geometry
