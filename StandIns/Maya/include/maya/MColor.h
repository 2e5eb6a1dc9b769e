// RGBA colour of floats.
#pragma once

#include <iosfwd>

#include <maya/MTypes.h>

class OPENMAYA_EXPORT MColor
{
public:
    enum MColorType
    {
        kRGB,
        kHSV,
        kCMY,
        kCMYK
    };

    MColor() = default;
    MColor(float rr, float gg, float bb, float aa = 1.0f)
        : r(rr)
        , g(gg)
        , b(bb)
        , a(aa)
    {
    }
    MColor(const float c[3])
        : r(c[0])
        , g(c[1])
        , b(c[2])
    {
    }

    float& operator[](unsigned int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
    float operator[](unsigned int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
    MColor operator+(const MColor& o) const { return MColor(r + o.r, g + o.g, b + o.b, a + o.a); }
    MColor operator*(float s) const { return MColor(r * s, g * s, b * s, a * s); }
    MColor operator*(const MColor& o) const { return MColor(r * o.r, g * o.g, b * o.b, a * o.a); }
    bool operator==(const MColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const MColor& o) const { return !(*this == o); }
    bool get(float dest[4]) const
    {
        dest[0] = r;
        dest[1] = g;
        dest[2] = b;
        dest[3] = a;
        return true;
    }

    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

OPENMAYA_EXPORT std::ostream& operator<<(std::ostream& os, const MColor& c);
