// The legacy viewport's OpenGL state in the host's context: one framebuffer of the view's port size that immediate
// drawing goes into, the fixed-function matrices of a view, and OpenGL's selection mode narrowed to a region.
#pragma once

#include <string>
#include <vector>

#include <maya/MMatrix.h>

namespace MayaHost
{

/// The matrices and port of one legacy drawing or selection.
struct LegacyViewSetup
{
    int width = 1;
    int height = 1;
    /// View to clip space and object to view space, host (row-vector) matrices.
    MMatrix projection;
    MMatrix modelView;
};

/// Makes the context current, binds the legacy framebuffer at the port size, saves the GL state and loads the
/// matrices; false with the reason in *error.
bool BeginLegacyDrawing(const LegacyViewSetup& setup, std::string* error);
/// Restores the state BeginLegacyDrawing saved.
void EndLegacyDrawing();
/// Clears the legacy framebuffer (made at the size first) to the viewport background.
bool ClearLegacyFramebuffer(int width, int height, std::string* error);
/// Reads the legacy framebuffer into RGBA rows from the top; false when it was never drawn into.
bool ReadLegacyFramebuffer(int& width, int& height, std::vector<unsigned char>& rgba);

/// Sets the current colour of immediate drawing; false without a context.
bool MakeLegacyColorCurrent(float red, float green, float blue, float alpha);

/// Whether the legacy viewport can draw and select here (a context with the fixed-function pipeline).
bool LegacyDrawingAvailable();

/// Names what is drawn next in selection mode (OpenGL's name stack); ignored outside selection mode. False without
/// a context.
bool LoadLegacySelectionName(unsigned int name);

/// Enters OpenGL's selection mode with the projection narrowed to the region (pixels from the bottom left,
/// corners inclusive); hit records go to the buffer, or to a buffer of the host's when it is null.
bool BeginLegacySelection(const LegacyViewSetup& setup, const int region[4], unsigned int* buffer, int size,
                          std::string* error);
/// Leaves selection mode: the number of hit records, -1 when the buffer overflowed.
int EndLegacySelection();

} // namespace MayaHost
