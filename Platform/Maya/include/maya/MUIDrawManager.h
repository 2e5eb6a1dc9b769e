// The Viewport 2.0 draw manager that tools and overrides draw their user-interface primitives with. The headless
// host counts what is drawn between beginDrawable and endDrawable; the viewport issue records the primitives.
#pragma once

#include <maya/MTypes.h>

namespace MHWRender
{

class OPENMAYA_EXPORT MUIDrawManager
{
public:
    /// Host side: a manager with nothing drawn.
    MUIDrawManager() = default;
    MUIDrawManager(const MUIDrawManager&) = delete;
    MUIDrawManager& operator=(const MUIDrawManager&) = delete;

    void beginDrawable();
    void endDrawable();
    /// How many drawables were begun and ended.
    unsigned int drawableCount() const { return drawables_; }

private:
    bool open_ = false;
    unsigned int drawables_ = 0;
};

} // namespace MHWRender
