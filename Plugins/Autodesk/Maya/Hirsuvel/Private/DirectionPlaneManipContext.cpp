#include "Plugins/Autodesk/Maya/Hirsuvel/Private/DirectionPlaneManipContext.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

DirectionPlaneManipContext::DirectionPlaneManipContext(const MString& imageName, const MString& title,
                                                       const MString& acceptedTypeName)
    : acceptedTypeName_(acceptedTypeName)
{
    setTitleString(title);
    setImage(imageName + ".xpm", MPxContext::kImage1);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
