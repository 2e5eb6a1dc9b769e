// Test support for the brushes: a camera view (perspective or orthographic) with a CPU ray query of meshes, a
// drawable that records what it is asked to draw, and a scripted brush that records its calls.
#pragma once

#include "Core/IDrawable.h"
#include "Private/Brushes/IBrush.h"
#include "Private/Brushes/IView3d.h"
#include "Private/Mesh/IPolygonMeshSA.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace BrushTestSupport
{

using Vector2 = Zantiv::Geometry::Matrix<2, 1, float>;
using Vector3 = Zantiv::Geometry::Matrix<3, 1, float>;
using Matrix4 = Zantiv::Geometry::Matrix<4, 4, float>;
using Transform = Zantiv::Geometry::Matrix<3, 4, float>;

// A camera at eye looking along a direction, up as close to +Y as possible. Perspective with a vertical field of
// view, or orthographic with a half height; near 0.1 and far 1000. GetViewCoordinate gives the point of the pixel's
// ray at view depth (distance along the view axis), so depth 0 is the eye (perspective) or the image plane
// through it (orthographic).
class CameraView final : public Zantiv::Hirsuvel::IView3d
{
public:
    static CameraView Perspective(const Vector3& eye, const Vector3& direction, float fieldOfView, unsigned width = 800,
                                  unsigned height = 600)
    {
        CameraView view(eye, direction, width, height);
        view.orthographic_ = false;
        view.halfHeight_ = std::tan(fieldOfView * 0.5f);
        return view;
    }
    static CameraView Orthographic(const Vector3& eye, const Vector3& direction, float halfHeight, unsigned width = 800,
                                   unsigned height = 600)
    {
        CameraView view(eye, direction, width, height);
        view.orthographic_ = true;
        view.halfHeight_ = halfHeight;
        return view;
    }

    unsigned GetWidth() const override { return width_; }
    unsigned GetHeight() const override { return height_; }
    float GetFieldOfView() const override { return orthographic_ ? 0.0f : 2.0f * std::atan(halfHeight_); }
    bool IsOrthographic() const override { return orthographic_; }
    Transform GetViewToWorldTransform() const override { return viewToWorld_; }
    Matrix4 GetProjectionMatrix() const override
    {
        const float aspect = float(width_) / float(height_);
        const float n = 0.1f;
        const float f = 1000.0f;
        Matrix4 p = Matrix4::Zero();
        p(0, 0) = 1.0f / (aspect * halfHeight_);
        p(1, 1) = 1.0f / halfHeight_;
        if (orthographic_)
        {
            p(2, 2) = -2.0f / (f - n);
            p(2, 3) = -(f + n) / (f - n);
            p(3, 3) = 1.0f;
        }
        else
        {
            p(2, 2) = -(f + n) / (f - n);
            p(2, 3) = -2.0f * f * n / (f - n);
            p(3, 2) = -1.0f;
        }
        return p;
    }
    Vector3 GetViewCoordinate(const Vector2& pixel, float depth) const override
    {
        const float aspect = float(width_) / float(height_);
        const float x = (pixel.x() / float(width_) * 2.0f - 1.0f) * aspect * halfHeight_;
        const float y = (pixel.y() / float(height_) * 2.0f - 1.0f) * halfHeight_;
        if (orthographic_)
        {
            return Vector3(x, y, -depth);
        }
        return Vector3(x * depth, y * depth, -depth);
    }
    bool IntersectMesh(const Zantiv::Hirsuvel::IPolygonMeshSA& mesh, const Transform& objectTransform,
                       const Vector2& pixel, int& triangle, Vector3& barycentric) const override
    {
        ++intersectCalls;
        Transform worldToObject;
        Zantiv::Geometry::InvertTransform(worldToObject, objectTransform, true);
        const Vector3 nearPoint = viewToWorld_.transformPoint(GetViewCoordinate(pixel, orthographic_ ? -100.0f : 0.0f));
        const Vector3 farPoint = viewToWorld_.transformPoint(GetViewCoordinate(pixel, 1.0f));
        const Vector3 origin = worldToObject.transformPoint(nearPoint);
        const Vector3 direction = worldToObject.transformVector(farPoint - nearPoint);
        float best = std::numeric_limits<float>::max();
        bool hit = false;
        for (int t = 0; t < mesh.GetTriangleCount(); ++t)
        {
            int corners[3] = {0, 0, 0};
            mesh.GetTriangleVertexIndices(t, 1, corners);
            Vector3 v[3];
            for (int k = 0; k < 3; ++k)
            {
                mesh.GetVertices(corners[k], 1, &v[k]);
            }
            // Moller-Trumbore.
            const Vector3 e1 = v[1] - v[0];
            const Vector3 e2 = v[2] - v[0];
            const Vector3 p = direction.cross(e2);
            const float det = e1.dot(p);
            if (std::abs(det) < 1e-12f)
            {
                continue;
            }
            const Vector3 s = origin - v[0];
            const float u = s.dot(p) / det;
            const Vector3 q = s.cross(e1);
            const float w = direction.dot(q) / det;
            const float distance = e2.dot(q) / det;
            if (u < 0.0f || w < 0.0f || u + w > 1.0f || distance <= 0.0f || distance >= best)
            {
                continue;
            }
            best = distance;
            hit = true;
            triangle = t;
            barycentric = Vector3(1.0f - u - w, u, w);
        }
        return hit;
    }

    // The pixel of a world point, as the brushes project it.
    Vector2 Project(const Vector3& world) const
    {
        Transform worldToView;
        Zantiv::Geometry::InvertTransform(worldToView, viewToWorld_, true);
        const Vector3 v = worldToView.transformPoint(world);
        const Matrix4 p = GetProjectionMatrix();
        const float x = p(0, 0) * v.x() + p(0, 1) * v.y() + p(0, 2) * v.z() + p(0, 3);
        const float y = p(1, 0) * v.x() + p(1, 1) * v.y() + p(1, 2) * v.z() + p(1, 3);
        const float w = p(3, 0) * v.x() + p(3, 1) * v.y() + p(3, 2) * v.z() + p(3, 3);
        return Vector2((x / w + 1.0f) * 0.5f * float(width_), (y / w + 1.0f) * 0.5f * float(height_));
    }

    mutable int intersectCalls = 0;

private:
    CameraView(const Vector3& eye, const Vector3& direction, unsigned width, unsigned height)
        : width_(width)
        , height_(height)
    {
        // The view looks along -Z of its frame.
        const Vector3 back = (-direction).Normalized();
        viewToWorld_ = Transform::LookAt(eye, back, Vector3(0.0f, 1.0f, 0.0f));
    }

    unsigned width_;
    unsigned height_;
    bool orthographic_ = false;
    float halfHeight_ = 1.0f;
    Transform viewToWorld_;
};

// Everything the brush drew, call by call.
class RecordingDrawable final : public Zantiv::Core::IDrawable
{
public:
    struct Strip
    {
        Transform transform;
        Vector3 color;
        std::vector<Vector2> points2d;
        std::vector<Vector3> points;
        bool closed = false;
        bool is2d = false;
    };

    void SetTransform(const Transform& transform) override { transform_ = transform; }
    void SetColor(float red, float green, float blue) override { color_ = Vector3(red, green, blue); }
    void DrawLineStrip2d(const Vector2* points, std::uint32_t count, bool closed) override
    {
        Strip strip{transform_, color_, std::vector<Vector2>(points, points + count), {}, closed, true};
        strips.push_back(strip);
    }
    void DrawLineStrip(const Vector3* points, std::uint32_t count, bool closed) override
    {
        Strip strip{transform_, color_, {}, std::vector<Vector3>(points, points + count), closed, false};
        strips.push_back(strip);
    }
    void DrawText(const Vector2& position, const wchar_t* text) override
    {
        textPositions.push_back(position);
        texts.push_back(text);
        textColors.push_back(color_);
    }
    Vector2 GetViewportSize() override { return Vector2(800.0f, 600.0f); }

    std::vector<Strip> strips;
    std::vector<Vector2> textPositions;
    std::vector<std::wstring> texts;
    std::vector<Vector3> textColors;

private:
    Transform transform_;
    Vector3 color_ = Vector3(0.0f, 0.0f, 0.0f);
};

// A scripted brush that records each call and moves nothing.
class RecordingBrush final : public Zantiv::Hirsuvel::Brushes::IBrush
{
public:
    struct Call
    {
        Zantiv::Hirsuvel::IGuidesEditor* editor;
        Zantiv::Hirsuvel::Brushes::Parameters* parameters;
        Vector3 direction;
        float amount;
        std::vector<int> strands;
    };

    bool ApplyToStrand(Zantiv::Hirsuvel::IHair*, int, int, const Vector3&, float, const std::vector<float>&) override
    {
        return false;
    }
    bool ApplyToStrandList(Zantiv::Hirsuvel::IGuidesEditor* editor, Zantiv::Hirsuvel::Brushes::Parameters* parameters,
                           const Vector3& direction, float amount, const std::vector<int>& strandIndices) override
    {
        calls.push_back(Call{editor, parameters, direction, amount, strandIndices});
        return true;
    }

    std::vector<Call> calls;
};

} // namespace BrushTestSupport
