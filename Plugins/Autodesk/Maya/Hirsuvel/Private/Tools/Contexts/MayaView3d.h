// MayaView3d: the 3D view a brush or strand tool works in, over Maya's M3dView of the current event and, while the
// brush manipulator draws in Viewport 2.0, over the draw's frame context (which then gives the size and the
// camera). View space has the camera at the origin looking along -z.
//
// Failed matrix queries are reported through the assertion manager and answered with (0, 0, 0), the identity
// transform or the identity projection; nothing throws. Main thread only.
#pragma once

#include "Private/Brushes/IView3d.h"

class M3dView;

namespace MHWRender
{
class MFrameContext;
} // namespace MHWRender

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class MayaView3d final : public ::Zantiv::Hirsuvel::IView3d
{
public:
    MayaView3d() = default;
    explicit MayaView3d(M3dView* view)
        : view_(view)
    {
    }

    M3dView* GetView() const { return view_; }
    /// The view is not owned; every query but the size and (with a frame context) the camera needs one.
    void SetView(M3dView* view) { view_ = view; }
    /// Null outside a Viewport 2.0 draw; not owned.
    void SetFrameContext(const MHWRender::MFrameContext* frameContext) { frameContext_ = frameContext; }

    unsigned GetWidth() const override;
    unsigned GetHeight() const override;
    /// The angle between the view-space points of the top-centre and bottom-centre pixels at depth 1.
    float GetFieldOfView() const override;
    /// Whether those two points are (nearly) perpendicular: their plain dot product is at most 0.001.
    bool IsOrthographic() const override;
    Geometry::Matrix<3, 4, float> GetViewToWorldTransform() const override;
    Geometry::Matrix<4, 4, float> GetProjectionMatrix() const override;
    bool IsDepthNegated() const override { return false; }
    Geometry::Matrix<3, 1, float> GetViewCoordinate(const Geometry::Matrix<2, 1, float>& pixel,
                                                    float depth) const override;
    /// The mesh must be a Maya mesh adapter (PolygonMeshSA); the triangle is in its access's numbering.
    bool IntersectMesh(const ::Zantiv::Hirsuvel::IPolygonMeshSA& mesh,
                       const Geometry::Matrix<3, 4, float>& objectTransform, const Geometry::Matrix<2, 1, float>& pixel,
                       int& triangle, Geometry::Matrix<3, 1, float>& barycentric) const override;

private:
    M3dView* view_ = nullptr;
    const MHWRender::MFrameContext* frameContext_ = nullptr;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
