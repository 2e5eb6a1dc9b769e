// The detail operator: gives every strand a target number of points, resampled evenly along the strand or placed
// by curvature (denser where the strand bends), smoothed by a least-squares cubic fit. It builds its output hair
// from its input hair: per-strand data is copied, per-vertex data is carried to the new points by index mapping.
#pragma once

#include "Core/OperatorDefinition.h"
#include "Private/Hair/HairRecords.h"
#include "Private/Maps/StrandChannelSelector.h"
#include "Private/StrandGroupApplicationTester.h"

#include <string>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class IHair;
class IPolygonMeshSA;

/// A plain settings record: the detail node fills the fields, then calls Apply once. Target counts of at least 2
/// are the working range; strands whose input or target count is below 2 are copied point by point (the missing
/// tail repeating the last point) instead of resampled.
class Detailer
{
public:
    static constexpr Core::OperatorType OperatorId = 1;

    /// "Detail", id 1: "viewCount", "renderCount", "angleThreshold", "sampleByThreshold", "sampleSize",
    /// "smoothing", "strandGroup", "strandGroupPattern", "smoothingPointCount", "sampleByLength", "distance".
    static const Core::OperatorDefinition& GetDefinition();

    /// Neither hair is owned; both must outlive Apply. They must be distinct objects of one implementation.
    void SetHairs(const IHair* input, IHair* output)
    {
        inputHair = input;
        outputHair = output;
    }
    void SetPointCount(int count) { pointCount = count; }

    /// Builds the output hair from the input hair (mesh may be null; it serves a vertex-colour point-count
    /// channel). Resamples strands in parallel when the process-wide switch allows it, with the same result as
    /// serially. Does nothing without both hairs. An invalid pattern is reported by the tester. False when a range
    /// of strands threw while resampled (reported; the other strands are built), true otherwise.
    /// A strand total beyond what a hair holds (2147483647 points) or than the memory the process can get, and a
    /// smoothing fit that FindExcessiveSmoothing refuses, leave the output a copy of the input (the first with an
    /// Error logged).
    bool Apply(const IPolygonMeshSA* mesh);

    /// Why the fits of "smoothingPointCount" control points to the input's strands would take more than
    /// MaximumOperatorSteps or more memory than the process can get, starting with the parameter
    /// ("smoothingPointCount: the value ..."); empty when they fit or when no strand is fitted with that count.
    std::string FindExcessiveSmoothing() const;

    /// The per-strand body of Apply over [first, end); called by Apply only (the output must be set up).
    void ResampleStrands(int first, int end);

    const IHair* inputHair = nullptr;
    IHair* outputHair = nullptr;
    int pointCount = 10;
    StrandChannelSelector pointCountChannel{StrandChannelSelector::Type_None, 0};
    bool sampleByThreshold = false;
    float sampleSize = 0.01f;
    float angleThreshold = 0.1f;
    float smoothing = 0.4f;
    int smoothingPointCount = 10;
    std::string strandGroupPattern;
    StrandGroupApplicationTester strandGroupTester;
    /// 1 selects the earlier resampling.
    int version = 2;
    bool sampleByLength = false;
    float distance = 1.0f;
    int minimumPointCount = 2;
    int maximumPointCount = 999;

private:
    // Apply's steps before the parallel resampling.
    void PrepareOutput(const IHair& input, IHair& output, const IPolygonMeshSA* mesh);
    long long SizeStrands(const IHair& input, IHair& output, const IPolygonMeshSA* mesh);
    void CopyStrandRecords(const IHair& input, IHair& output, int vertexTotal);
    void CopyChannels(const IHair& input, IHair& output);
    void PrepareTextureCoordinates(const IHair& input, IHair& output, long long vertexTotal);
    // ResampleStrands' steps for one strand of m input and c output points.
    std::vector<Vector3> ResamplePoints(const std::vector<Vector3>& points, int m, int c) const;
    struct VertexValueBuffers;
    void PickVertexValues(const IHair& input, IHair& output, int m, int c, int inputFirst, int outputFirst,
                          VertexValueBuffers& buffers);

    const IPolygonMeshSA* mesh_ = nullptr;
    // Per-vertex texture channels of the output, filled by ResampleStrands and written once after the loop.
    std::vector<int> perVertexTextureChannels_;
    std::vector<std::vector<Vector3>> perVertexTextures_;
};

/// The resamplings of the detail operator on one polyline (exposed for tests and benchmarks). Each returns count
/// points; the input must hold at least two points and count must be at least 2.
namespace DetailResampling
{
/// Even resampling (the later version) with smoothing s and k smoothing control points.
std::vector<Vector3> Uniform(const std::vector<Vector3>& points, int count, float smoothing, int smoothingPointCount);
/// Placement by accumulated turning (the later version).
std::vector<Vector3> ByAngle(const std::vector<Vector3>& points, int count, float smoothing, int smoothingPointCount,
                             float sampleSize, float angleThreshold);
/// Placement by accumulated turning (the earlier version), with controlPointCount control points.
std::vector<Vector3> ByAngleEarlier(const std::vector<Vector3>& points, int count, int controlPointCount,
                                    float sampleSize, float angleThreshold);
} // namespace DetailResampling

} // namespace Hirsuvel
} // namespace Zantiv
