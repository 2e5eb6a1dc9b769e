// Draw data of the legacy viewport: an opaque pointer to the geometry a surface shape UI draws, attached to its
// draw requests (MPxSurfaceShapeUI::getDrawData makes it).
#pragma once

#include <maya/MTypes.h>

class OPENMAYA_EXPORT MDrawData
{
public:
    MDrawData() = default;

    /// The geometry the UI attached; null when none.
    void* geometry() const { return geometry_; }

    /// Host side: attaches the geometry.
    void setGeometry(void* geometry) { geometry_ = geometry; }

private:
    void* geometry_ = nullptr;
};
