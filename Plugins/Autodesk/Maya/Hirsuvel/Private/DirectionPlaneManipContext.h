// DirectionPlaneManipContext: the base of the tools that turn a direction-plane operator node's "rotate" angles in
// the viewport. A tool names the node type it accepts; its title and image identify it in the tool settings.
#pragma once

#include <maya/MPxSelectionContext.h>
#include <maya/MString.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class DirectionPlaneManipContext : public MPxSelectionContext
{
public:
    /// The context's title, and its image imageName + ".xpm"; acceptedTypeName is the node type it works on.
    DirectionPlaneManipContext(const MString& imageName, const MString& title, const MString& acceptedTypeName);

    const MString& GetAcceptedTypeName() const { return acceptedTypeName_; }

private:
    MString acceptedTypeName_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
