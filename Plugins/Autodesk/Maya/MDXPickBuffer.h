// MDXPickBuffer: the pick buffer region selection uses when the viewport draws with Direct3D 11. Direct3D is not
// available on this platform, so the buffer never sets up (Setup answers false) and draws nothing; DXQuery never
// sees a sample. Region selection on a Direct3D viewport therefore selects nothing.
#pragma once

#include "Plugins/Autodesk/Maya/SelectionRegion.h"

#include <maya/M3dView.h>
#include <maya/MHWGeometry.h>

#include <cstdint>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya
{

class DXQuery
{
public:
    void Begin() {}
    void End() {}
    /// No sample ever passes.
    std::uint32_t GetResult(bool) { return 0; }
};

class MDXPickBuffer
{
public:
    /// False: there is no Direct3D 11 device here.
    bool Setup(const M3dView& view, const SelectionRegion& region);
    void Bind(bool) {}
    void Unbind() {}
    void Clear() {}
    void SetColor(float, float, float, float) {}
    /// Nothing is read: the bytes are emptied and the row length is 0.
    int ReadPixels(int x0, int x1, int y0, int y1, std::vector<unsigned char>& bytes);
};

/// Draw nothing: there is no Direct3D 11 device here.
void DrawDXPickPrimitives(int type, const float* points, std::uint32_t count);
void DrawDXPickBuffers(int type, const MHWRender::MVertexBuffer& vertices, const MHWRender::MIndexBuffer* indices,
                       std::uint32_t start, std::int32_t count);

} // namespace Zantiv::Plugins::Autodesk::Maya
