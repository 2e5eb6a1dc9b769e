// The translator of hair shapes for Arnold for Maya: one "curves" node per translated shape, filled from a private
// copy of the shape's output hair (its strands that reach the basis's point minimum, their widths as radii,
// root texture coordinates and, for oriented cubic curves, orientations), with one key of points and orientations
// per motion step when the shape deforms.
#pragma once

#include <mtoa/ShapeTranslator.h>

#include <memory>

namespace Zantiv::Hirsuvel
{
class IHair;
} // namespace Zantiv::Hirsuvel

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class HirsuvelHairTranslator : public CShapeTranslator
{
public:
    /// The layer's creator: a new translator, or null when it cannot be made.
    static void* Creator();
    /// Adds "aiMode", "aiBasis", "aiMinPixelWidth" and the common shape attributes to the Maya type of the record;
    /// a failure is reported through AiMsgError.
    static void NodeInitializer(CAbTranslator context);

    /// A new "curves" node named after the shape.
    AtNode* CreateArnoldNodes() override;
    /// Fills the node's parameters and arrays at the first motion step; does nothing for a node exported already.
    /// A shape without hair leaves the node without arrays. Failures are reported through AiMsgError.
    void Export(AtNode* node) override;
    /// Fills the current motion step's key of points and orientations when the shape deforms.
    void ExportMotion(AtNode* node) override;
    /// Update mode 1 (rebuild) when the change is the translated shape's own, else 0, then the base's handling.
    void NodeChanged(MObject& node, MPlug& plug) override;
    ~HirsuvelHairTranslator() override;

    /// The translated shape's hair (a private copy released with the last owner), or null when the node is no
    /// "HairShape" or serves no hair.
    std::shared_ptr<::Zantiv::Hirsuvel::IHair> GetHair() const;
    /// The Arnold node of the shading group of the shape's instance, or null.
    AtNode* ExportShadingGroup();
    /// Fills the current motion key of points and orientations (orientations may be null) and the radii from the
    /// hair. A hair whose emitted strands or point counts differ from the arrays' (it changed between motion steps)
    /// is refused with an error: the key then repeats the key before it.
    void ExportHairPoints(AtNode* node, AtArray* points, AtArray* radius, AtArray* orientations);

private:
    void ExportNode(AtNode* node);
    /// Sets "basis", "min_pixel_width" and "mode" from the shape's attributes that exist.
    void ExportCurveSettings(AtNode* node);
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
