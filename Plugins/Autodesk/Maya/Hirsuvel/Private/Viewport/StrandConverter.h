// Picking guides by their lines: turns picked segments of the guides' per-vertex wire item into a strand component
// of the edit-guides shape (in its Root and Brush edit modes); hidden, frozen and, when asked, back-facing strands
// cannot be picked.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/StrandPickConverter.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class StrandConverter : public StrandPickConverter
{
public:
    static MHWRender::MPxComponentConverter* Creator();

    /// Maps every line segment of the item to its strand (-1 where it cannot be picked); picks nothing unless the
    /// item belongs to an edit-guides shape in Root or Brush mode with hair and carries the index copy.
    void initialize(const MHWRender::MRenderItem& renderItem) override;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
