#include "Plugins/Autodesk/Maya/MDXPickBuffer.h"

namespace Zantiv::Plugins::Autodesk::Maya
{

bool MDXPickBuffer::Setup(const M3dView&, const SelectionRegion&)
{
    return false;
}

int MDXPickBuffer::ReadPixels(int, int, int, int, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    return 0;
}

void DrawDXPickPrimitives(int, const float*, std::uint32_t) {}

void DrawDXPickBuffers(int, const MHWRender::MVertexBuffer&, const MHWRender::MIndexBuffer*, std::uint32_t,
                       std::int32_t)
{
}

} // namespace Zantiv::Plugins::Autodesk::Maya
