// GpuRibbonProgram: the OpenGL 4.3 compute program of the GPU hair display. From one record per strand point
// (position and half width; segment direction and strand index) and one orientation per strand it writes the left
// and right ribbon vertices of every point, with normals, across-ribbon and along-strand directions, straight into
// the ribbon vertex buffers; camera-facing ribbons turn toward a view point given in object space. The program and
// its shader are deleted with the object.
#pragma once

#include <cstdint>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class VertexBufferSlot;

class GpuRibbonProgram
{
public:
    /// Invocations of one work group.
    static constexpr int WorkGroupSize = 128;

    /// The slots the pass reads and writes. Outputs hold 2V float3 elements (left vertices, then right ones);
    /// points and directions V float4 elements; orientations one float4 per strand (optional when unused).
    struct Buffers
    {
        VertexBufferSlot* positions = nullptr;
        VertexBufferSlot* normals = nullptr;
        VertexBufferSlot* tangents = nullptr;
        VertexBufferSlot* bitangents = nullptr;
        VertexBufferSlot* strandPoints = nullptr;
        VertexBufferSlot* segmentDirections = nullptr;
        VertexBufferSlot* orientations = nullptr;
    };

    GpuRibbonProgram() = default;
    ~GpuRibbonProgram();
    GpuRibbonProgram(const GpuRibbonProgram&) = delete;
    GpuRibbonProgram& operator=(const GpuRibbonProgram&) = delete;

    /// Compiles and links the program in the current context; a failure is logged with the driver's log and
    /// leaves the program unusable (false).
    bool CreateComputeShader();
    bool IsReady() const { return ready_; }

    /// Runs the pass over pointCount strand points and waits for it (at most one second). Returns the work groups
    /// dispatched: 0 without points, without a usable program or when a required buffer is missing; -1 when the
    /// wait timed out (the buffers may be half written).
    int DispatchComputeShader(int pointCount, const float viewPoint[3], bool cameraFacing, bool cameraFacingNormals,
                              const Buffers& buffers);

private:
    unsigned program_ = 0;
    unsigned shader_ = 0;
    bool ready_ = false;
    int strandPointCountLocation_ = -1;
    int viewPointLocation_ = -1;
    int cameraFacingLocation_ = -1;
    int cameraFacingNormalsLocation_ = -1;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
