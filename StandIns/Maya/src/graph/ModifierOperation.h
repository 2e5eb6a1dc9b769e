// One queued edit of an MDGModifier: run and reversed by the modifier.
#pragma once

#include <maya/MStatus.h>

namespace MayaHost
{

class ModifierOperation
{
public:
    virtual ~ModifierOperation() = default;
    virtual MStatus doIt() = 0;
    virtual MStatus undoIt() = 0;
};

} // namespace MayaHost
