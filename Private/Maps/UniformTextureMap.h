// UniformTextureMap: a texture map of one colour everywhere, such as a node's colour attribute with nothing
// connected to it, read once on the calling thread so that operators sample it from any thread without the host.
#pragma once

#include "Private/Maps/ITextureMapSA.h"

namespace Zantiv
{
namespace Hirsuvel
{

class UniformTextureMap final : public ITextureMapSA
{
public:
    explicit UniformTextureMap(const Vector3& colour = Vector3(1.0f, 1.0f, 1.0f))
        : colour_(colour)
    {
    }

    void SetColour(const Vector3& colour) { colour_ = colour; }

    float GetValue(const TextureMapContext&, const Vector3&) const override { return Grey(); }
    void Prepare(TextureMapContext&) const override {}
    float GetSurfaceValue(const Vector3&, const MeshSurfacePosition*) const override { return Grey(); }
    void GetColor(Vector3& out, const TextureMapContext&, const Vector3&) const override { out = colour_; }
    void GetSurfaceColor(Vector3& out, const Vector3&, const MeshSurfacePosition*) const override { out = colour_; }
    void GetColors(const Vector3*, int count, Vector3* outColors, const TextureMapContext&) const override
    {
        for (int i = 0; i < count; ++i)
        {
            outColors[i] = colour_;
        }
    }
    bool EvaluatesSurfacePositions() const override { return false; }
    bool IsAnimated() const override { return false; }

private:
    float Grey() const { return (colour_[0] + colour_[1] + colour_[2]) / 3.0f; }

    Vector3 colour_;
};

} // namespace Hirsuvel
} // namespace Zantiv
