// A plane a*x + b*y + c*z + d = 0 with a unit normal.
#pragma once

#include <cmath>

#include <maya/MTypes.h>
#include <maya/MVector.h>

class MPlane
{
public:
    MPlane() = default;
    void setPlane(double a, double b, double c, double d)
    {
        double length = std::sqrt(a * a + b * b + c * c);
        if (length > 0.0)
        {
            a_ = a / length;
            b_ = b / length;
            c_ = c / length;
            d_ = d / length;
        }
    }
    void setPlane(const MVector& normal, double distance) { setPlane(normal.x, normal.y, normal.z, distance); }
    MVector normal() const { return MVector(a_, b_, c_); }
    double distance() const { return d_; }
    double directedDistance(const MVector& point) const { return a_ * point.x + b_ * point.y + c_ * point.z + d_; }
    void negate()
    {
        a_ = -a_;
        b_ = -b_;
        c_ = -c_;
        d_ = -d_;
    }

private:
    double a_ = 0.0, b_ = 0.0, c_ = 1.0, d_ = 0.0;
};
