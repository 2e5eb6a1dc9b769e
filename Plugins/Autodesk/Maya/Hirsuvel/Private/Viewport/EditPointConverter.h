// Picking guides by their control points: turns picked control points of the edit-guides shape (in its Strand edit
// mode) into a control-point component; one converter serves the control points of selected strands, another
// those of the others. Hidden, frozen and, when asked, back-facing strands cannot be picked.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/StrandPickConverter.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class EditPointConverter : public StrandPickConverter
{
public:
    static MHWRender::MPxComponentConverter* NonSelectedCreator();
    static MHWRender::MPxComponentConverter* SelectedCreator();

    explicit EditPointConverter(bool selected);

    void initialize(const MHWRender::MRenderItem& renderItem) override;

private:
    bool selected_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
