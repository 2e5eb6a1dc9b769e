// Immediate-mode OpenGL drawing of guide control points for the legacy viewport: all or the selected control
// points, and all or the selected strands' two end control points, each as one batch of points. The caller has set
// the colour, the point size and the GL context.
#pragma once

#include "Plugins/Hirsuvel/Private/IGuides.h"

namespace Zantiv::Hirsuvel
{
class GuideControlPointsData;
class IGuidesEditor;
class IHair;
} // namespace Zantiv::Hirsuvel

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using Zantiv::Plugins::Hirsuvel::StrandFlags;

/// The control points whose index has a set bit (indices past the bits are not drawn).
void DrawSelectedControlPoints(const Zantiv::Hirsuvel::GuideControlPointsData& controlPoints,
                               const StrandFlags& selection);
/// Every control point.
void DrawAllControlPoints(const Zantiv::Hirsuvel::GuideControlPointsData& controlPoints);
/// For each strand below the hair's strand count, the control-point count and the bits whose bit is set: its
/// start and end control points as the editor's vertex weights place them (none for a strand without weighted
/// vertices).
void DrawSelectedEndControlPoints(const Zantiv::Hirsuvel::GuideControlPointsData& controlPoints,
                                  Zantiv::Hirsuvel::IHair& hair, Zantiv::Hirsuvel::IGuidesEditor& editor,
                                  const StrandFlags& selection);
/// The end control points of every strand (up to the control-point count).
void DrawAllEndControlPoints(const Zantiv::Hirsuvel::GuideControlPointsData& controlPoints,
                             Zantiv::Hirsuvel::IHair& hair, Zantiv::Hirsuvel::IGuidesEditor& editor);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
