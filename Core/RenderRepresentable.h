// The base of objects that compute differently for the viewport and for final rendering: it registers itself
// with the render notifier for its whole lifetime and keeps a rendering flag of its own.
#pragma once

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

class RenderRepresentable
{
public:
    /// Rendering off; registers with the render notifier.
    RenderRepresentable();
    /// A copy is a new registration with the same flag.
    RenderRepresentable(const RenderRepresentable& other);
    RenderRepresentable& operator=(const RenderRepresentable& other);
    /// Unregisters from the render notifier.
    virtual ~RenderRepresentable();

    /// Stores a changed state and returns true; returns false when the state equals the flag. update is for
    /// derived classes, which mark their node for re-evaluation when this returns true and update is set.
    virtual bool IsRendering(bool state, bool update);

    /// True when this object's flag or the notifier's flag is set.
    bool IsRendering() const;

private:
    bool rendering;
};

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
