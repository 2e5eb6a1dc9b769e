// Bounding boxes.
#include <maya/MBoundingBox.h>

#include <algorithm>

#include <maya/MMatrix.h>

MBoundingBox::MBoundingBox() = default;
MBoundingBox::MBoundingBox(const MPoint& a, const MPoint& b)
{
    expand(a);
    expand(b);
}
void MBoundingBox::clear()
{
    min_ = max_ = MPoint();
    empty_ = true;
}
void MBoundingBox::expand(const MPoint& point)
{
    MPoint p(point);
    p.cartesianize();
    if (empty_)
    {
        min_ = max_ = MPoint(p.x, p.y, p.z);
        empty_ = false;
        return;
    }
    min_.x = std::min(min_.x, p.x);
    min_.y = std::min(min_.y, p.y);
    min_.z = std::min(min_.z, p.z);
    max_.x = std::max(max_.x, p.x);
    max_.y = std::max(max_.y, p.y);
    max_.z = std::max(max_.z, p.z);
}
void MBoundingBox::expand(const MBoundingBox& box)
{
    if (box.empty_)
        return;
    expand(box.min_);
    expand(box.max_);
}
void MBoundingBox::transformUsing(const MMatrix& matrix)
{
    if (empty_)
        return;
    MPoint lo = min_, hi = max_;
    clear();
    for (int i = 0; i < 8; ++i)
        expand(MPoint(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z) * matrix);
}
bool MBoundingBox::contains(const MPoint& p) const
{
    return !empty_ && p.x >= min_.x && p.x <= max_.x && p.y >= min_.y && p.y <= max_.y && p.z >= min_.z &&
           p.z <= max_.z;
}
bool MBoundingBox::intersects(const MBoundingBox& b, double t) const
{
    if (empty_ || b.empty_)
        return false;
    return min_.x <= b.max_.x + t && max_.x + t >= b.min_.x && min_.y <= b.max_.y + t && max_.y + t >= b.min_.y &&
           min_.z <= b.max_.z + t && max_.z + t >= b.min_.z;
}
double MBoundingBox::width() const
{
    return max_.x - min_.x;
}
double MBoundingBox::height() const
{
    return max_.y - min_.y;
}
double MBoundingBox::depth() const
{
    return max_.z - min_.z;
}
MPoint MBoundingBox::center() const
{
    return MPoint((min_.x + max_.x) * 0.5, (min_.y + max_.y) * 0.5, (min_.z + max_.z) * 0.5);
}
MPoint MBoundingBox::min() const
{
    return min_;
}
MPoint MBoundingBox::max() const
{
    return max_;
}
