// IMayaSubSelectionCallback: told by the sub-selection edit commands that a target's selection changed, so that a
// manipulator re-reads what it keeps of the target.
#pragma once

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class IMayaSubSelectionCallback
{
public:
    /// The selection of the type (the target's numbering) changed.
    virtual void OnSubSelectionChanged(int selectionType) = 0;

protected:
    ~IMayaSubSelectionCallback() = default;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
