// A mouse cursor shape that a tool context shows over the view (MPxContext::setCursor). The host keeps the cursor
// of each context and shows none; the predefined cursors compare equal to themselves only.
#pragma once

#include <maya/MTypes.h>

class OPENMAYA_EXPORT MCursor
{
public:
    MCursor() = default;

    static const MCursor defaultCursor;
    static const MCursor crossHairCursor;
    static const MCursor editCursor;
    static const MCursor pencilCursor;
    static const MCursor handCursor;
    static const MCursor doubleCrossHairCursor;

    bool operator==(const MCursor& other) const { return shape_ == other.shape_; }
    bool operator!=(const MCursor& other) const { return shape_ != other.shape_; }

    /// Host side: which predefined shape this is (0 for the default cursor).
    int hostShape() const { return shape_; }

private:
    explicit MCursor(int shape)
        : shape_(shape)
    {
    }

    int shape_ = 0;
};
