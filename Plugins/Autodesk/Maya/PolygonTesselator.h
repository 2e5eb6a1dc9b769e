// PolygonTesselator: triangulates a lasso contour (view pixels, possibly self-intersecting) with the GLU tesselator
// under the nonzero winding rule and keeps the result in Viewport 2.0 hardware buffers, as a list of primitive
// batches that the pick buffers draw one by one to build their stencil masks.
#pragma once

#include <maya/MHWGeometry.h>
#include <maya/MPoint.h>
#include <maya/MPointArray.h>

#include <cstdint>
#include <deque>
#include <list>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya
{

class PolygonTesselator
{
public:
    /// One batch of indices of one primitive type (MGeometry::Primitive values; 0 for a type GLU may not give).
    struct Polygon
    {
        std::int32_t type = 0;
        std::uint32_t firstIndex = 0;
        std::int32_t count = 0;
    };

    /// Walks the batches in the order GLU produced them.
    class PolygonIterator
    {
    public:
        PolygonIterator() = default;
        PolygonIterator(const PolygonTesselator* tesselator, std::list<Polygon>::const_iterator iter)
            : tesselator_(tesselator)
            , iter_(iter)
        {
        }
        /// The batch; without a tesselator or at the end the failed check is reported and raised as a logic
        /// error.
        const Polygon& operator*() const;
        const Polygon* operator->() const { return &**this; }
        PolygonIterator& operator++()
        {
            ++iter_;
            return *this;
        }
        bool operator==(const PolygonIterator& o) const { return tesselator_ == o.tesselator_ && iter_ == o.iter_; }
        bool operator!=(const PolygonIterator& o) const { return !(*this == o); }

    private:
        const PolygonTesselator* tesselator_ = nullptr;
        std::list<Polygon>::const_iterator iter_;
    };

    PolygonTesselator();
    ~PolygonTesselator();
    PolygonTesselator(const PolygonTesselator&) = delete;
    PolygonTesselator& operator=(const PolygonTesselator&) = delete;

    /// Replaces the previous result with the triangulation of the contour: the contour points, then the vertices
    /// GLU made at crossings, in the vertex buffer; the batches' indices in the index buffer. False for fewer than
    /// 3 points (nothing kept), when GLU cannot start, or when GLU reported an error (what was built is kept).
    bool Tesselate(const MPointArray& contour);

    PolygonIterator begin() const { return PolygonIterator(this, polygonList_.begin()); }
    PolygonIterator end() const { return PolygonIterator(this, polygonList_.end()); }
    std::size_t GetPolygonCount() const { return polygonList_.size(); }
    /// The last GLU error of the latest Tesselate, 0 for none.
    unsigned GetError() const { return error_; }

    MHWRender::MVertexBuffer& GetVertexBuffer() { return vertexBuffer_; }
    MHWRender::MIndexBuffer& GetIndexBuffer() { return indexBuffer_; }

private:
    struct Callbacks;

    void Reset();
    void FillBuffers(const MPointArray& contour);

    MHWRender::MVertexBuffer vertexBuffer_;
    MHWRender::MIndexBuffer indexBuffer_;
    std::list<Polygon> polygonList_;
    std::vector<MPoint> combinedVertices_;
    // A deque keeps the addresses handed to GLU stable while it grows.
    std::deque<std::uint32_t> vertexIds_;
    std::vector<std::uint32_t> indices_;
    unsigned currentType_ = 0;
    unsigned error_ = 0;
};

} // namespace Zantiv::Plugins::Autodesk::Maya
