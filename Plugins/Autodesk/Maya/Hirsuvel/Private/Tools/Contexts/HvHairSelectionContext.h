// HvHairSelectionContext: the strand selection tool of edit-guides shapes. Strands visible in the region (or the
// frontmost under a click) become a strand component selection of the shape, with Maya's modifier keys: none
// replaces the selection, Shift toggles, Control removes, Shift and Control add. When the shape selects by strand
// group, a picked strand of a group brings every strand of its group (group 0 stands alone).
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/HvSelectionContext.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/HvSelectionContextCommand.h"

#include <maya/MGlobal.h>
#include <maya/MIntArray.h>

namespace Zantiv::Hirsuvel
{
class IHair;
}

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class HvHairSelectionContext : public HvSelectionContext
{
public:
    static constexpr const char* CommandName = "HvHairSelectionTool";

    HvHairSelectionContext();

    void getClassName(MString& name) const override;
    /// "EditGuidesShape".
    void GetTargetNodeTypes(MStringArray& types) const override;
    void GetRequiredAttributes(MStringArray& attributes) const override;
    /// Selects the picked strands (see the header comment) through MGlobal::selectCommand, so undo takes it back.
    /// Fails without a connected output on the target (not reported) and when a Maya call fails (reported);
    /// succeeds and changes nothing when the output holds no hair.
    MStatus FinalizeSelection(MEvent& event) override;

    /// The active-list change the event's modifier keys ask for.
    static MGlobal::ListAdjustment AdjustmentOf(const MEvent& event);
    /// The picked strand indices with every strand of the picked strands' groups (groups above 0), each once, in
    /// increasing order.
    static MIntArray SpreadOverGroups(const Zantiv::Hirsuvel::IHair& hair, const MIntArray& picked);
};

class HvHairSelectionContextCommand : public HvSelectionContextCommand
{
public:
    static void* Create() { return new HvHairSelectionContextCommand(); }
    MPxContext* makeObj() override;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
