// A placeholder geometry of the simulation library that carries one opaque handle to hair data owned elsewhere;
// the library never looks behind the handle.
#pragma once

#include "Geometry/Native/IGeometry.h"

namespace Zantiv::Geometry
{

class IHairGeometry : public IGeometry
{
public:
    virtual void SetHairHandle(void* handle) = 0;
    virtual void* GetHairHandle() const = 0;

protected:
    ~IHairGeometry() = default;
};

class HairGeometry final : public IHairGeometry
{
public:
    /// Throws std::runtime_error "Not implemented": the handle's data cannot be copied here.
    UniqueHandle<IGeometry> Clone() const override;
    GeometryType GetType() const override { return GeometryType_HairGeometry; }
    /// Throws std::runtime_error "Not implemented".
    Box<3, float> GetBoundingBox() const override;

    void SetHairHandle(void* handle) override { handle_ = handle; }
    void* GetHairHandle() const override { return handle_; }

private:
    void* handle_ = nullptr;
};

} // namespace Zantiv::Geometry
