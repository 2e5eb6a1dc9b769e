// WeavePatternNode: the locator with which the artist draws one cell of a weave. The curves connected to it,
// taken in the locator's local space, are sampled into the unit cell spanned by its width and height; the node
// owns the resulting weave pattern and hands it to weavers by reference (WeavePatternData on outputPattern), and
// shows the sampled curves as guides (outputGuides).
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeTable.h"
#include <maya/MMatrix.h>
#include <maya/MPxLocatorNode.h>

#include <memory>

namespace Zantiv::Hirsuvel
{
class WeavePattern;
}

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class WeavePatternNode : public MPxLocatorNode
{
public:
    static constexpr unsigned TypeNumber = 56;
    static constexpr const char* TypeName = "WeavePatternNode";
    static constexpr const char* Classification = "drawdb/geometry/WeavePatternNode";

    static const AttributeTable Attributes;
    static void* Create();
    /// Adds the attributes and their relations; the first failing step is reported and its status returned.
    static MStatus Initialize();

    WeavePatternNode();
    ~WeavePatternNode() override;

    /// outputPattern and outputGuides elements (kUnknownParameter otherwise): rebuilds the pattern in place from
    /// the connected curves and fills the requested element. A failed Maya step is reported ("status") and its
    /// status returned; nothing leaves as an exception.
    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    bool isBounded() const override { return false; }

    /// The pattern every WeavePatternData of this node shares.
    const std::shared_ptr<::Zantiv::Hirsuvel::WeavePattern>& GetPattern() const { return pattern_; }
    /// The cell size the last compute read (1 by 1 before the first).
    float GetShapeWidth() const { return shapeWidth_; }
    float GetShapeHeight() const { return shapeHeight_; }

    static MObject InputStackAttribute, OutputStackAttribute, ShapeWidthAttribute, ShapeHeightAttribute,
        CurveSampleCountAttribute, InputCurveAttribute, OutputGuidesAttribute, OutputPatternAttribute;

private:
    MStatus ComputeElement(const MPlug& plug, MDataBlock& block);
    MStatus RebuildPattern(MDataBlock& block);
    /// The locator's world matrix (its first instance).
    MMatrix ReadWorldMatrix(MDataBlock& block);
    MStatus WriteOutputElement(MDataBlock& block, const MObject& attribute, unsigned index);

    std::shared_ptr<::Zantiv::Hirsuvel::WeavePattern> pattern_;
    float shapeWidth_ = 1.0f;
    float shapeHeight_ = 1.0f;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
