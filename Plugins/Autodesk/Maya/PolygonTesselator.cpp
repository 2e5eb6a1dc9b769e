#include "Plugins/Autodesk/Maya/PolygonTesselator.h"

#include "NativeTools/Assert.h"

// GLEW first: batched with files that load GL entry points, it must come before gl.h.
#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya
{
namespace
{

std::int32_t PrimitiveOf(GLenum type)
{
    switch (type)
    {
    case GL_POINTS:
        return MHWRender::MGeometry::kPoints;
    case GL_LINES:
        return MHWRender::MGeometry::kLines;
    case GL_LINE_LOOP:
    case GL_LINE_STRIP:
        return MHWRender::MGeometry::kLineStrip;
    case GL_TRIANGLES:
    case GL_TRIANGLE_FAN:
        return MHWRender::MGeometry::kTriangles;
    case GL_TRIANGLE_STRIP:
        return MHWRender::MGeometry::kTriangleStrip;
    default:
        return MHWRender::MGeometry::kInvalidPrimitive;
    }
}

} // namespace

// The GLU callbacks, each handed the tesselator as polygon data.
struct PolygonTesselator::Callbacks
{
    static void Begin(GLenum type, void* data)
    {
        auto& t = *static_cast<PolygonTesselator*>(data);
        if (t.error_ != 0)
        {
            return;
        }
        t.currentType_ = type;
        t.polygonList_.push_back({PrimitiveOf(type), std::uint32_t(t.indices_.size()), 0});
    }

    static void Vertex(void* vertexData, void* data)
    {
        auto& t = *static_cast<PolygonTesselator*>(data);
        const std::uint32_t id = *static_cast<const std::uint32_t*>(vertexData);
        if (t.currentType_ == GL_TRIANGLE_FAN && !t.polygonList_.empty())
        {
            // A fan arrives as separate triangles: centre, previous, current.
            const std::uint32_t first = t.polygonList_.back().firstIndex;
            if (t.indices_.size() - first > 2)
            {
                const std::uint32_t centre = t.indices_[first];
                const std::uint32_t previous = t.indices_.back();
                t.indices_.push_back(centre);
                t.indices_.push_back(previous);
            }
        }
        t.indices_.push_back(id);
    }

    static void End(void* data)
    {
        auto& t = *static_cast<PolygonTesselator*>(data);
        if (t.error_ != 0 || t.polygonList_.empty())
        {
            return;
        }
        Polygon& batch = t.polygonList_.back();
        batch.count = std::int32_t(t.indices_.size() - batch.firstIndex);
    }

    static void Combine(GLdouble coordinates[3], void* /*neighbours*/[4], GLfloat /*weights*/[4], void** out,
                        void* data)
    {
        auto& t = *static_cast<PolygonTesselator*>(data);
        t.combinedVertices_.emplace_back(coordinates[0], coordinates[1], coordinates[2]);
        t.vertexIds_.push_back(std::uint32_t(t.vertexIds_.size()));
        *out = &t.vertexIds_.back();
    }

    static void Error(GLenum error, void* data) { static_cast<PolygonTesselator*>(data)->error_ = error; }
};

const PolygonTesselator::Polygon& PolygonTesselator::PolygonIterator::operator*() const
{
    ZANTIV_REQUIRE(tesselator_ && iter_ != tesselator_->polygonList_.end(), std::logic_error);
    return *iter_;
}

PolygonTesselator::PolygonTesselator()
    : vertexBuffer_(
          MHWRender::MVertexBufferDescriptor("", MHWRender::MGeometry::kPosition, MHWRender::MGeometry::kFloat, 3))
    , indexBuffer_(MHWRender::MGeometry::kUnsignedInt32)
{
}

PolygonTesselator::~PolygonTesselator() = default;

bool PolygonTesselator::Tesselate(const MPointArray& contour)
{
    Reset();
    if (contour.length() <= 2)
    {
        return false;
    }
    GLUtesselator* tess = gluNewTess();
    if (tess == nullptr)
    {
        return false;
    }
    using Callback = void (*)();
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(&Callbacks::Begin));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<Callback>(&Callbacks::End));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&Callbacks::Vertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&Callbacks::Combine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&Callbacks::Error));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);

    std::vector<MPoint> points(contour.length());
    gluTessBeginPolygon(tess, this);
    gluTessBeginContour(tess);
    for (unsigned k = 0; k < contour.length(); ++k)
    {
        vertexIds_.push_back(k);
        points[k] = contour[k];
        gluTessVertex(tess, &points[k].x, &vertexIds_.back());
    }
    gluTessEndContour(tess);
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);

    FillBuffers(contour);
    vertexIds_.clear();
    combinedVertices_.clear();
    indices_.clear();
    return error_ == 0;
}

void PolygonTesselator::Reset()
{
    vertexIds_.clear();
    combinedVertices_.clear();
    indices_.clear();
    currentType_ = 0;
    vertexBuffer_.unload();
    indexBuffer_.unload();
    polygonList_.clear();
    error_ = 0;
}

void PolygonTesselator::FillBuffers(const MPointArray& contour)
{
    const unsigned vertexCount = contour.length() + unsigned(combinedVertices_.size());
    if (auto* out = static_cast<float*>(vertexBuffer_.acquire(vertexCount, true)))
    {
        const auto write = [&out](const MPoint& p)
        {
            *out++ = float(p.x);
            *out++ = float(p.y);
            *out++ = float(p.z);
        };
        float* start = out;
        for (unsigned k = 0; k < contour.length(); ++k)
        {
            write(contour[k]);
        }
        std::for_each(combinedVertices_.begin(), combinedVertices_.end(), write);
        vertexBuffer_.commit(start);
    }
    if (auto* out = static_cast<std::uint32_t*>(indexBuffer_.acquire(unsigned(indices_.size()), true)))
    {
        std::copy(indices_.begin(), indices_.end(), out);
        indexBuffer_.commit(out);
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya
