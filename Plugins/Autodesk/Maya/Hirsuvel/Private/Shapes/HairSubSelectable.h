// HairSubSelectable: the strands of one hair as pickable sub-objects of the region selection. Each strand is drawn
// as a line strip from one position buffer that holds all the hair's vertices in object space, filled on the
// first draw.
#pragma once

#include "Plugins/Autodesk/Maya/ISubSelectable.h"

#include <maya/MHWGeometry.h>

namespace Zantiv::Hirsuvel
{
class IHair;
}

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class HairSubSelectable : public ISubSelectable
{
public:
    /// The hair is not owned and must outlive the object; null gives no sub-objects.
    explicit HairSubSelectable(const Zantiv::Hirsuvel::IHair* hair);
    ~HairSubSelectable();

    /// The hair's strand count; 0 without a hair.
    std::int32_t GetSubObjectCount() override;
    /// Draws the strand's points as a line strip into the current pick buffer. A strand whose first vertex or
    /// point count the hair cannot give draws nothing.
    void DrawSubObject(std::uint32_t index) override;

private:
    void FillPositions();

    const Zantiv::Hirsuvel::IHair* hair_;
    MHWRender::MVertexBuffer positions_;
    bool positionsNeedFilling_ = true;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
