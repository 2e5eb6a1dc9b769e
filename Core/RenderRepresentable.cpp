#include "Core/RenderRepresentable.h"

#include "Core/RenderNotifier.h"

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

RenderRepresentable::RenderRepresentable()
    : rendering(false)
{
    RenderNotifier::Register(this);
}

RenderRepresentable::RenderRepresentable(const RenderRepresentable& other)
    : rendering(other.rendering)
{
    RenderNotifier::Register(this);
}

RenderRepresentable& RenderRepresentable::operator=(const RenderRepresentable& other)
{
    rendering = other.rendering;
    return *this;
}

RenderRepresentable::~RenderRepresentable()
{
    RenderNotifier::Unregister(this);
}

bool RenderRepresentable::IsRendering(bool state, bool)
{
    if (state == rendering)
    {
        return false;
    }
    rendering = state;
    return true;
}

bool RenderRepresentable::IsRendering() const
{
    return rendering || RenderNotifier::IsRendering();
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
