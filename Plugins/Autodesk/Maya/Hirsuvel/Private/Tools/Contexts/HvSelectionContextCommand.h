// HvSelectionContextCommand: the base of the selection tools' context commands. Its flags set and query the
// tool's title (-t/-title, edit only), help (-h/-help), selection mode (-m/-mode: 0 lasso, 1 marquee, 2 circle)
// and target node (-tn/-targetNode, a node name) on the context the derived command's makeObj made last.
#pragma once

#include <maya/MPxContextCommand.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class HvSelectionContext;

class HvSelectionContextCommand : public MPxContextCommand
{
public:
    static constexpr const char* ToolTitleFlag = "-t";
    static constexpr const char* ToolTitleFlagLong = "-title";
    static constexpr const char* ToolHelpFlag = "-h";
    static constexpr const char* ToolHelpFlagLong = "-help";
    static constexpr const char* SelectionModeFlag = "-m";
    static constexpr const char* SelectionModeFlagLong = "-mode";
    static constexpr const char* TargetNodeFlag = "-tn";
    static constexpr const char* TargetNodeFlagLong = "-targetNode";

    /// Adds the four flags; a refused flag is reported and its status returned.
    MStatus appendSyntax() override;
    /// Applies the flags in the order title, help, mode, target. Fails with "Active context not found" before a
    /// context was made, and with the first failed read or setting (reported), e.g. a target the tool refuses.
    MStatus doEditFlags() override;
    /// Answers the first of -help, -mode (an int), -targetNode (the node's name); no result for other flags.
    /// Fails before a context was made, and when the target's name cannot be read.
    MStatus doQueryFlags() override;

protected:
    HvSelectionContext* context_ = nullptr;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
