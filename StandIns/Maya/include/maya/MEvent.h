// A mouse event handed to a tool context: where it happened, which button and which modifier keys were held.
// The host makes events when a tool is driven (MHostContext.h); plug-ins read them.
#pragma once

#include <maya/MStatus.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MEvent
{
public:
    enum MouseButtonType
    {
        kLeftMouse = 1 << 6,
        kMiddleMouse = 1 << 7,
        kRightMouse = 1 << 8
    };
    enum ModifierType
    {
        shiftKey = 1 << 0,
        controlKey = 1 << 2,
        altKey = 1 << 3
    };

    /// Host side: an event at (x, y) with the left button and no modifier.
    MEvent() = default;
    MEvent(short x, short y, MouseButtonType button = kLeftMouse, ModifierType modifiers = ModifierType(0));

    /// The position in the view's pixels, origin at the bottom left.
    MStatus getPosition(short& x, short& y) const;
    MStatus setPosition(short x, short y);
    /// The same position: the headless view has no window border.
    MStatus getWindowPosition(short& x, short& y) const;
    MouseButtonType mouseButton(MStatus* status = nullptr) const;
    bool isModifierNone(MStatus* status = nullptr) const;
    bool isModifierShift(MStatus* status = nullptr) const;
    bool isModifierControl(MStatus* status = nullptr) const;
    bool isModifierLeftMouseButton(MStatus* status = nullptr) const;
    bool isModifierMiddleMouseButton(MStatus* status = nullptr) const;
    MStatus getModifiers(ModifierType& modifiers) const;
    MStatus setModifiers(ModifierType& modifiers);

private:
    short x_ = 0;
    short y_ = 0;
    MouseButtonType button_ = kLeftMouse;
    int modifiers_ = 0;
};
