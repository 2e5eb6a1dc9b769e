#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/MayaView3d.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshSA.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include "NativeTools/Assert.h"

#include <maya/M3dView.h>
#include <maya/MFloatPoint.h>
#include <maya/MFloatVector.h>
#include <maya/MFnMesh.h>
#include <maya/MFrameContext.h>

#include <algorithm>
#include <cmath>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{

using Vector3 = Geometry::Matrix<3, 1, float>;

float Length(const Vector3& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

float Dot(const Vector3& a, const Vector3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace

unsigned MayaView3d::GetWidth() const
{
    if (frameContext_ != nullptr)
    {
        int x = 0, y = 0, width = 0, height = 0;
        frameContext_->getViewportDimensions(x, y, width, height);
        return unsigned(std::max(width, 0));
    }
    return unsigned(std::max(view_->portWidth(), 0));
}

unsigned MayaView3d::GetHeight() const
{
    if (frameContext_ != nullptr)
    {
        int x = 0, y = 0, width = 0, height = 0;
        frameContext_->getViewportDimensions(x, y, width, height);
        return unsigned(std::max(height, 0));
    }
    return unsigned(std::max(view_->portHeight(), 0));
}

Vector3 MayaView3d::GetViewCoordinate(const Geometry::Matrix<2, 1, float>& pixel, float depth) const
{
    MMatrix matrix;
    if (!CheckStatus(view_->modelViewMatrix(matrix), ZANTIV_LOCATION, "GetImplementation()->modelViewMatrix( matrix )"))
    {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    MPoint centreOrigin, pixelOrigin;
    MVector centreDirection, pixelDirection;
    view_->viewToObjectSpace(short(view_->portWidth() / 2), short(view_->portHeight() / 2), matrix, centreOrigin,
                             centreDirection);
    view_->viewToObjectSpace(short(pixel[0]), short(pixel[1]), matrix, pixelOrigin, pixelDirection);
    const MPoint point = pixelOrigin + pixelDirection * (centreOrigin.z + depth);
    return Vector3(float(point.x), float(point.y), float(point.z));
}

float MayaView3d::GetFieldOfView() const
{
    const float width = float(GetWidth()), height = float(GetHeight());
    const Vector3 top = GetViewCoordinate(Geometry::Matrix<2, 1, float>(width * 0.5f, height), 1.0f);
    const Vector3 bottom = GetViewCoordinate(Geometry::Matrix<2, 1, float>(width * 0.5f, 0.0f), 1.0f);
    const float lengths = Length(top) * Length(bottom);
    const float cosine = lengths > 0.0f ? std::clamp(Dot(top, bottom) / lengths, -1.0f, 1.0f) : 1.0f;
    return std::acos(cosine);
}

bool MayaView3d::IsOrthographic() const
{
    const float width = float(GetWidth()), height = float(GetHeight());
    const Vector3 top = GetViewCoordinate(Geometry::Matrix<2, 1, float>(width * 0.5f, height), 1.0f);
    const Vector3 bottom = GetViewCoordinate(Geometry::Matrix<2, 1, float>(width * 0.5f, 0.0f), 1.0f);
    return Dot(top, bottom) <= 0.001f;
}

Geometry::Matrix<3, 4, float> MayaView3d::GetViewToWorldTransform() const
{
    if (frameContext_ != nullptr)
    {
        return ToXform3(frameContext_->getMatrix(MHWRender::MFrameContext::kViewInverseMtx));
    }
    MMatrix viewToWorldTransform;
    if (!CheckStatus(view_->modelViewMatrix(viewToWorldTransform), ZANTIV_LOCATION,
                     "GetImplementation()->modelViewMatrix( viewToWorldTransform )"))
    {
        return Geometry::Matrix<3, 4, float>::Identity();
    }
    Geometry::Matrix<3, 4, float> inverse;
    Geometry::InvertTransform(inverse, ToXform3(viewToWorldTransform), true);
    return inverse;
}

Geometry::Matrix<4, 4, float> MayaView3d::GetProjectionMatrix() const
{
    MMatrix cameraTransform;
    if (!CheckStatus(view_->projectionMatrix(cameraTransform), ZANTIV_LOCATION,
                     "GetImplementation()->projectionMatrix( cameraTransform )"))
    {
        return Geometry::Matrix<4, 4, float>::Identity();
    }
    // Maya's matrices act on row vectors; the core's act on column vectors.
    Geometry::Matrix<4, 4, float> projection;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            projection(row, column) = float(cameraTransform(unsigned(column), unsigned(row)));
        }
    }
    return projection;
}

bool MayaView3d::IntersectMesh(const ::Zantiv::Hirsuvel::IPolygonMeshSA& mesh,
                               const Geometry::Matrix<3, 4, float>& objectTransform,
                               const Geometry::Matrix<2, 1, float>& pixel, int& triangle, Vector3& barycentric) const
{
    const auto* adapter = dynamic_cast<const PolygonMeshSA*>(&mesh);
    if (!ZANTIV_CHECK(adapter != nullptr && adapter->GetAccess() != nullptr))
    {
        return false;
    }
    auto* access = adapter->GetAccess();
    MFnMesh fn(access->GetObject());
    Geometry::Matrix<3, 4, float> worldToObject;
    Geometry::InvertTransform(worldToObject, objectTransform, true);
    MPoint origin;
    MVector direction;
    view_->viewToObjectSpace(short(pixel[0]), short(pixel[1]), ToMMatrix(worldToObject), origin, direction);
    MFloatPoint hitPoint;
    float hitRayParam = 0.0f, w0 = 0.0f, w1 = 0.0f;
    int hitFace = -1, hitTriangle = -1;
    const bool hit = fn.closestIntersection(MFloatPoint(float(origin.x), float(origin.y), float(origin.z)),
                                            MFloatVector(float(direction.x), float(direction.y), float(direction.z)),
                                            nullptr, nullptr, true, MSpace::kObject, 1e30f, false, nullptr, hitPoint,
                                            &hitRayParam, &hitFace, &hitTriangle, &w0, &w1, 1e-6f);
    if (!hit)
    {
        return false;
    }
    triangle = access->FindTriangleInPolygon(origin, direction, hitFace, w0, w1);
    barycentric = Vector3(w0, w1, 1.0f - w0 - w1);
    return true;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
