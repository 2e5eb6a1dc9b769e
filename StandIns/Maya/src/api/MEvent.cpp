// Mouse events as the host makes them.
#include <maya/MEvent.h>

#include "StandIns/Maya/src/graph/SetStatus.h"

using MayaHost::SetStatus;

MEvent::MEvent(short x, short y, MouseButtonType button, ModifierType modifiers)
    : x_(x)
    , y_(y)
    , button_(button)
    , modifiers_(modifiers)
{
}

MStatus MEvent::getPosition(short& x, short& y) const
{
    x = x_;
    y = y_;
    return MS::kSuccess;
}

MStatus MEvent::setPosition(short x, short y)
{
    x_ = x;
    y_ = y;
    return MS::kSuccess;
}

MStatus MEvent::getWindowPosition(short& x, short& y) const
{
    return getPosition(x, y);
}

MEvent::MouseButtonType MEvent::mouseButton(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return button_;
}

bool MEvent::isModifierNone(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return modifiers_ == 0;
}

bool MEvent::isModifierShift(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return (modifiers_ & shiftKey) != 0;
}

bool MEvent::isModifierControl(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return (modifiers_ & controlKey) != 0;
}

bool MEvent::isModifierLeftMouseButton(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return button_ == kLeftMouse;
}

bool MEvent::isModifierMiddleMouseButton(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return button_ == kMiddleMouse;
}

MStatus MEvent::getModifiers(ModifierType& modifiers) const
{
    modifiers = ModifierType(modifiers_);
    return MS::kSuccess;
}

MStatus MEvent::setModifiers(ModifierType& modifiers)
{
    modifiers_ = modifiers;
    return MS::kSuccess;
}
