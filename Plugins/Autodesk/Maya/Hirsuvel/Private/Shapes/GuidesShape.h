// GuidesShape: the shape that ends a stack whose result is guides. It is a hair shape working on guides
// attributes (inputGuides, cachedGuides, outputGuides, worldGuides, carrying guides data), without the display,
// external-renderer and interface-provider attributes, and with a forceDisplay switch that shows it whatever its
// stack says.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShape.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class GuidesShape : public HairShape
{
public:
    static constexpr unsigned TypeNumber = 23;
    static constexpr const char* TypeName = "GuidesShape";
    static ShapeAttributes GuidesAttributes;
    static MObject ForceDisplayAttribute;

    static void* Create();
    /// Creates, adds and links the attributes; fails as HairShape::Initialize.
    static MStatus Initialize();

    /// The cached and output guides and the world guides elements; every other plug, the output render settings
    /// included, is an unknown parameter.
    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    /// Requests a redraw for the input, the cache and forceDisplay, then does what the hair shape does.
    void PreEvaluationDirtyPlug(const MPlug& plug) override;
    const ShapeAttributes& GetAttributes() const override;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
