// Finds where the surfaces of two world geometries touch, in the texture space of each, on the GPU: both polygon
// meshes are drawn coloured by their texture coordinates from the two sides of a plane into a two-layer off-screen
// framebuffer, a compute shader marks the texels of each surface that lie within a thin slab of the other, and the
// marks are read back into the contact maps 2 (penetration, four floats) and 3 (sliding, two floats) of both
// materials. OpenGL 4.5 through an EGL context of its own (no window needed).
#pragma once

#include "Geometry/Native/Matrix.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Zantiv::Plugins::Prisk
{

class IWorldGeometry;

/// Used from one thread at a time. GL objects are made on first use and freed with the renderer.
class ContactRenderer
{
public:
    /// width × height pixels of off-screen rendering (500 × 500 in a model).
    ContactRenderer(std::uint32_t width = 500, std::uint32_t height = 500);
    ~ContactRenderer();
    ContactRenderer(const ContactRenderer&) = delete;
    ContactRenderer& operator=(const ContactRenderer&) = delete;

    /// Renders the contact of a and b at the plane through point with normal direction (unit length) and writes
    /// it into both geometries' maps 2 and 3 (float bitmaps of 4 and 2 components, all of the size of a's map 2;
    /// both geometries polygon meshes with texture coordinates). Each pair keeps its own state: the previous
    /// texture coordinates that give the sliding, and the distance between the two transforms at its last render
    /// (a pair whose distance moved by less than 0.02 is not rendered again). Returns 1 when the maps were
    /// written, 0 otherwise; every failure (no GL context, maps or meshes that do not fit, a GL error, a read-back
    /// of another size) is reported and leaves the maps as they were.
    double RenderContact(IWorldGeometry* a, IWorldGeometry* b, const Geometry::Vector3& point,
                         const Geometry::Vector3& direction);

    /// Forgets the state of every pair that involves the geometry (call before it is destroyed).
    void ForgetGeometry(const IWorldGeometry* geometry);

    /// Whether an OpenGL 4.5 context can be made on this machine (made once per process to find out); why not
    /// goes to reason when given.
    static bool IsAvailable(std::string* reason = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace Zantiv::Plugins::Prisk
