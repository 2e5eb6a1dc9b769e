// GuidesChangeTypes: the five kinds of change that a tracked guide edit records when it ends.
#pragma once

namespace Zantiv
{
namespace Hirsuvel
{

struct GuidesChangeTypes
{
    // Shape changes of existing guides.
    bool shape = false;
    // Created guides, deleted strands, modified roots and the groups of created guides.
    bool roots = false;
    // The selected, hidden and frozen strand sets.
    bool selection = false;
    // Created and deleted channels, channel values, strand-group changes.
    bool data = false;
    // Changes of the per-strand rotation angles.
    bool rotation = false;

    bool Any() const { return shape || roots || selection || data || rotation; }
};

} // namespace Hirsuvel
} // namespace Zantiv
