// Host extension (not part of Maya's API) for the legacy viewport: draw one shape through its surface shape UI, as
// Maya's legacy viewport does, into an image.
#pragma once

#include <maya/M3dView.h>
#include <maya/MDagPath.h>
#include <maya/MHostViewport.h>
#include <maya/MStatus.h>

/// Clears the view's legacy framebuffer, asks the shape's UI for its draw requests (objects and active components,
/// the given style and status), sets each request's colour and lets the UI draw it, then reads the view into an
/// image. Fails when the path has no UI, when no OpenGL context with a fixed-function pipeline can be made, or
/// when the UI throws.
OPENMAYA_EXPORT MStatus MHostDrawLegacyShape(const MDagPath& path, M3dView& view, M3dView::DisplayStyle style,
                                             M3dView::DisplayStatus status, MHostViewportImage& image);
