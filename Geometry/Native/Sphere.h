// The sphere collider shape of the simulation library: a radius around the origin of object space, 0 when made.
#pragma once

#include "Geometry/Native/IGeometry.h"

namespace Zantiv::Geometry
{

class ISphere : public IGeometry
{
public:
    virtual float GetRadius() const = 0;
    virtual void SetRadius(float radius) = 0;

protected:
    ~ISphere() = default;
};

class Sphere final : public ISphere
{
public:
    UniqueHandle<IGeometry> Clone() const override;
    GeometryType GetType() const override { return GeometryType_Sphere; }
    /// (-r, -r, -r) to (r, r, r).
    Box<3, float> GetBoundingBox() const override;

    float GetRadius() const override { return radius_; }
    void SetRadius(float radius) override { radius_ = radius; }

private:
    float radius_ = 0.0f;
};

} // namespace Zantiv::Geometry
