// The base of functions sampled at regularly spaced values of one coordinate: sample i stands at
// coordinateStart + i · coordinateDelta. It persists its coordinate range as chunks.
#pragma once

#include "Geometry/Native/IFunction1.h"
#include "NativeTools/Persistent.h"

#include <cstdint>

namespace Zantiv::Geometry
{

template <typename T>
class RegularDiscreetFunction1 : public IFunction1<T>, public IPersistent
{
public:
    RegularDiscreetFunction1() = default;
    RegularDiscreetFunction1(double coordinateStart, double coordinateDelta)
        : coordinateStart_(coordinateStart)
        , coordinateDelta_(coordinateDelta)
    {
    }

    /// Empties the samples; the coordinate range stays.
    virtual void Clear() = 0;
    virtual unsigned GetSampleCount() const = 0;
    /// Appends a copy of one sample; the caller keeps ownership.
    virtual void AddSample(T sample) = 0;

    double GetCoordinateStart() const { return coordinateStart_; }
    double GetCoordinateDelta() const { return coordinateDelta_; }
    void SetCoordinateStart(double start) { coordinateStart_ = start; }
    /// The spacing must be positive for the function to be evaluated between samples.
    void SetCoordinateDelta(double delta) { coordinateDelta_ = delta; }

    /// Chunk 0: version (int32, 2); chunk 1: start (double); chunk 2: spacing (double). True when all three
    /// were written.
    bool SaveChunks(IChunkOutputStream& stream) override;

    /// Reads chunks until there are none: 0 the version (1 when absent), 1 the start and 2 the spacing, as doubles
    /// from version 2 on and as floats before; other ids are skipped. A chunk too short for its value or a stream
    /// error gives false.
    bool Load(IChunkInputStream& stream) override;

protected:
    ~RegularDiscreetFunction1() override = default;

    double coordinateStart_ = 0.0;
    double coordinateDelta_ = 0.0;
};

} // namespace Zantiv::Geometry
