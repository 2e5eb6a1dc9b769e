// A base between a Maya proxy class and a node of the plug-in, with the plug access every node uses.
#pragma once

#include "NativeTools/RaiseAssertFailure.h"

#include <maya/MPlug.h>

#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya
{

/// Base is MPxNode or one of its derived proxies.
template <class Base>
class MPxNodeExtensions : public Base
{
public:
    /// The node's plug of attribute. Throws std::logic_error "Plug not found" (after reporting "!result.isNull()")
    /// when the node has no such attribute.
    MPlug GetPlug(const MObject& attribute) const
    {
        MPlug result(this->thisMObject(), attribute);
        if (result.isNull())
        {
            RaiseAssertFailure<std::logic_error>("!result.isNull()", "Plug not found", ZANTIV_LOCATION);
        }
        return result;
    }
};

} // namespace Zantiv::Plugins::Autodesk::Maya
