// ISubSelectableNode: a node whose parts (strands, clumps, strips) the sub-selection tools pick. A selection is one
// bit per part at a selection level the node defines; the level is the node's current picking mode.
#pragma once

#include <vector>

class MObject;
class MPxNode;

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class ISubSelectableNode
{
public:
    virtual ~ISubSelectableNode() = default;

    /// The selection at a level; a level the node does not have is reported and raised as std::logic_error.
    virtual std::vector<bool> GetSubSelection(int level) const = 0;
    /// Replaces the selection at a level; a level the node does not have raises as GetSubSelection.
    virtual void SetSubSelection(int level, const std::vector<bool>& selection) = 0;
    /// The node itself.
    virtual MPxNode* GetNode() = 0;
    virtual int GetSelectionLevel() const { return selectionLevel_; }
    virtual void SetSelectionLevel(int level) { selectionLevel_ = level; }

private:
    int selectionLevel_ = 0;
};

/// The node's sub-selection interface; null when the node has no function set or is not sub-selectable.
ISubSelectableNode* GetSubSelectableNode(const MObject& node);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
