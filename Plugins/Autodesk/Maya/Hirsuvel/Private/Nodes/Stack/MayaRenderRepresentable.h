// MayaRenderRepresentable: the part of a node class that makes the node compute one output again when the scene
// starts or stops rendering (the node computes differently for final rendering than for the viewport).
#pragma once

#include "Core/RenderRepresentable.h"

#include <string>
#include <string_view>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// Registered with the render notifier for its whole life (through the base).
class MayaRenderRepresentable : public ::Zantiv::Plugins::Hirsuvel::RenderRepresentable
{
public:
    /// The node's output attribute to mark dirty.
    explicit MayaRenderRepresentable(std::string_view attributeName);

    /// Stores the state; when it changed and dirty is set, marks the attribute of the node this object is part of
    /// dirty ("dgdirty"). False when the state did not change, or (reported) when the node cannot be attached.
    bool IsRendering(bool isRendering, bool dirty) override;
    using RenderRepresentable::IsRendering;

private:
    std::string attributeName_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
