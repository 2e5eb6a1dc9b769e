#include "Plugins/Autodesk/Maya/RegionSelection.h"

#include "Plugins/Autodesk/Maya/MDXPickBuffer.h"
#include "Plugins/Autodesk/Maya/MGLPickBuffer.h"

#include <GL/glew.h>

#include <maya/MViewport2Renderer.h>

#include <algorithm>
#include <memory>

namespace Zantiv::Plugins::Autodesk::Maya
{
namespace
{

constexpr std::size_t QueryPoolSize = 3000;

enum class Api
{
    None,
    OpenGL,
    Direct3D
};

Api CurrentApi()
{
    const MHWRender::MRenderer* renderer = MHWRender::MRenderer::theRenderer();
    if (renderer == nullptr)
    {
        return Api::None;
    }
    return renderer->drawAPI() == MHWRender::kDirectX11 ? Api::Direct3D : Api::OpenGL;
}

struct GLBackEnd
{
    using Buffer = MGLPickBuffer;
    static std::unique_ptr<GLQuery> NewQuery() { return std::make_unique<GLQuery>(GL_ANY_SAMPLES_PASSED); }
};

struct DXBackEnd
{
    using Buffer = MDXPickBuffer;
    static std::unique_ptr<DXQuery> NewQuery() { return std::make_unique<DXQuery>(); }
};

template <class BackEnd>
bool PickByColorIds(const M3dView& view, ISubSelectable& selectable, const SelectionRegion& region,
                    std::vector<bool>& bits)
{
    if (!region.IsValid())
    {
        return false;
    }
    typename BackEnd::Buffer buffer;
    if (!buffer.Setup(view, region))
    {
        return false;
    }
    const SelectionRegion::Window window = region.GetWindow();
    buffer.Bind(true);
    auto query = BackEnd::NewQuery();
    const std::size_t count = std::min(bits.size(), std::size_t(std::max(selectable.GetSubObjectCount(), 0)));
    buffer.Clear();
    query->Begin();
    for (std::size_t id = 1; id <= count; ++id)
    {
        if (!bits[id - 1])
        {
            float color[4];
            GetPickColor(std::uint32_t(id - 1), color);
            buffer.SetColor(color[0], color[1], color[2], color[3]);
            selectable.DrawSubObject(std::uint32_t(id - 1));
        }
    }
    bool marked = false;
    if (query->GetResult(true) != 0)
    {
        std::vector<unsigned char> pixels;
        buffer.ReadPixels(window.x0, window.x1, window.y0, window.y1, pixels);
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
        {
            const std::int64_t index = DecodePickColor(&pixels[i]);
            if (index >= 0 && std::size_t(index) < bits.size() && !bits[std::size_t(index)])
            {
                bits[std::size_t(index)] = true;
                marked = true;
            }
        }
    }
    buffer.Unbind();
    return marked;
}

// Reads the first `used` queries of the pool into bits from `next` on.
template <class Query>
bool CollectQueries(std::vector<std::unique_ptr<Query>>& pool, std::size_t used, std::vector<bool>& bits,
                    std::size_t& next)
{
    pool[used - 1]->GetResult(true);
    bool any = false;
    for (std::size_t q = 0; q < used; ++q, ++next)
    {
        const bool hit = pool[q]->GetResult(false) != 0;
        bits[next] = hit;
        any = any || hit;
    }
    return any;
}

template <class BackEnd>
bool PickByOcclusionQueries(const M3dView& view, ISubSelectable& selectable, const SelectionRegion& region,
                            std::vector<bool>& bits)
{
    if (!region.IsValid())
    {
        return false;
    }
    typename BackEnd::Buffer buffer;
    if (!buffer.Setup(view, region))
    {
        return false;
    }
    const std::size_t count = std::min(bits.size(), std::size_t(std::max(selectable.GetSubObjectCount(), 0)));
    std::vector<decltype(BackEnd::NewQuery())> pool;
    for (std::size_t q = 0; q < std::min(count, QueryPoolSize); ++q)
    {
        pool.push_back(BackEnd::NewQuery());
    }
    buffer.Bind(false);
    std::size_t next = 0;
    bool any = false;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::size_t slot = i % pool.size();
        if (slot == 0 && i > 0)
        {
            any = CollectQueries(pool, pool.size(), bits, next) || any;
        }
        pool[slot]->Begin();
        selectable.DrawSubObject(std::uint32_t(i));
        pool[slot]->End();
    }
    if (count > next)
    {
        any = CollectQueries(pool, count - next, bits, next) || any;
    }
    buffer.Unbind();
    return any;
}

} // namespace

void GetPickColor(std::uint32_t index, float color[4])
{
    const std::uint32_t id = index + 1;
    for (int channel = 0; channel < 4; ++channel)
    {
        color[channel] = float((id >> (8 * channel)) & 0xFFu) / 255.0f;
    }
}

std::int64_t DecodePickColor(const unsigned char rgba[4])
{
    const std::uint32_t id = std::uint32_t(rgba[0]) | std::uint32_t(rgba[1]) << 8 | std::uint32_t(rgba[2]) << 16 |
                             std::uint32_t(rgba[3]) << 24;
    return std::int64_t(id) - 1;
}

bool SelectComponentsInRegion(const M3dView& view, ISubSelectable& selectable, const SelectionRegion& region,
                              std::vector<bool>& bits, bool click)
{
    switch (CurrentApi())
    {
    case Api::None:
        return false;
    case Api::Direct3D:
        return click ? PickByColorIds<DXBackEnd>(view, selectable, region, bits)
                     : PickByOcclusionQueries<DXBackEnd>(view, selectable, region, bits);
    case Api::OpenGL:
        break;
    }
    return click ? PickByColorIds<GLBackEnd>(view, selectable, region, bits)
                 : PickByOcclusionQueries<GLBackEnd>(view, selectable, region, bits);
}

void DrawPickPrimitives(int type, const float* points, std::uint32_t count)
{
    switch (CurrentApi())
    {
    case Api::None:
        return;
    case Api::Direct3D:
        DrawDXPickPrimitives(type, points, count);
        return;
    case Api::OpenGL:
        DrawGLPickPrimitives(type, points, count);
        return;
    }
}

void DrawPickBuffers(int type, const MHWRender::MVertexBuffer& vertices, const MHWRender::MIndexBuffer* indices,
                     std::uint32_t start, std::int32_t count)
{
    switch (CurrentApi())
    {
    case Api::None:
        return;
    case Api::Direct3D:
        DrawDXPickBuffers(type, vertices, indices, start, count);
        return;
    case Api::OpenGL:
        DrawGLPickBuffers(type, vertices, indices, start, count);
        return;
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya
