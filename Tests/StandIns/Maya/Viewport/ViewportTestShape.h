// A small plug-in shape with a Viewport 2.0 geometry override, registered in-process for the viewport tests: a
// square of half-size "size" in the XY plane drawn as a filled item ("fill", default material), its outline
// ("wire", thick lines, selectable, with a component converter turning picked segments into edges), its corners
// ("corners", fat points) and a diagonal in per-vertex colours ("colors", shown while "showColors" is on). Every
// override call is logged; "throwIn" names a call that throws, "refuseHits" makes refineSelectionPath drop hits and
// "componentPicks" asks for component-level selection.
#pragma once

#include <string>
#include <vector>

#include <maya/MColor.h>
#include <maya/MHWGeometry.h>
#include <maya/MString.h>

namespace ViewportTestShape
{

/// What the overrides did since the last Reset.
struct Log
{
    std::vector<std::string> calls;
    int created = 0;
    int destroyed = 0;
    /// Semantics of the requirements the last populateGeometry received.
    std::vector<int> requiredSemantics;
    /// The position buffer the last populateGeometry filled (valid until the next fill).
    const MHWRender::MVertexBuffer* positions = nullptr;
};

Log& TheLog();
void ResetLog();

/// User data objects the overrides attached that are not deleted yet.
int LiveUserData();

/// Registers the shape, its override and the converter once per process.
void Register();

extern const MString kClassification;
extern const MColor kFillColor;
extern const MColor kWireColor;

} // namespace ViewportTestShape
