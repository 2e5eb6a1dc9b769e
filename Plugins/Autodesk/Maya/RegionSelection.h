// Region selection with pick buffers: marks the sub-objects of an ISubSelectable that land in a screen region, by
// drawing them off-screen on the viewport's GPU. A click (a region of at most 5 by 5 pixels) marks what is visible
// in front in the 5 by 5 window, by colour identifiers and the viewport's depth test; any larger region (marquee,
// lasso, ellipse) marks every sub-object with a fragment inside, hidden or not, by occlusion queries. Sub-objects
// draw themselves with DrawPickPrimitives or DrawPickBuffers. Main thread only, with the viewport's context current.
#pragma once

#include "Plugins/Autodesk/Maya/ISubSelectable.h"
#include "Plugins/Autodesk/Maya/SelectionRegion.h"

#include <maya/M3dView.h>
#include <maya/MHWGeometry.h>

#include <cstdint>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya
{

/// The identifier colour of a sub-object index: id = index + 1 as (red, green, blue, alpha) bytes, low byte first.
void GetPickColor(std::uint32_t index, float color[4]);
/// The sub-object index of a pixel's bytes; -1 for the cleared background.
std::int64_t DecodePickColor(const unsigned char rgba[4]);

/// Marks sub-objects in the region: click picks set the bits of what they see (never clearing one), region picks
/// overwrite each bit below min(bit count, sub-object count) with whether it was hit. Returns whether a bit was set;
/// false with the bits untouched when the region is empty or no pick buffer can be set up (no renderer, no
/// OpenGL, a failed framebuffer).
bool SelectComponentsInRegion(const M3dView& view, ISubSelectable& selectable, const SelectionRegion& region,
                              std::vector<bool>& bits, bool click);

/// Draws count / 3 points (x, y, z floats) as one batch of the primitive type (MGeometry::Primitive values; an
/// unknown type draws points) into the current pick buffer. Nothing without a renderer.
void DrawPickPrimitives(int type, const float* points, std::uint32_t count);
/// Draws from hardware buffers into the current pick buffer: count indices from index start, or without indices
/// (none or empty) count vertices from vertex start; a count of 0 draws them all. Nothing without a renderer.
void DrawPickBuffers(int type, const MHWRender::MVertexBuffer& vertices, const MHWRender::MIndexBuffer* indices,
                     std::uint32_t start, std::int32_t count);

} // namespace Zantiv::Plugins::Autodesk::Maya
