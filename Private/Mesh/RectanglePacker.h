// Guillotine packing of integer rectangles into square bins: a binary tree of free areas, five sort orders tried,
// and a search for the smallest square bin by halving steps.
#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace Zantiv::Hirsuvel
{

/// An item to pack: its size, the position given by the packer, and whether it was placed turned by a quarter.
struct PackRectangle
{
    int w = 0;
    int h = 0;
    int x = 0;
    int y = 0;
    bool flipped = false;

    /// Exchanges w and h and inverts flipped.
    void flip()
    {
        std::swap(w, h);
        flipped = !flipped;
    }
};

/// One bin: the size its rectangles use and the rectangles placed in it.
struct PackBin
{
    int w = 0;
    int h = 0;
    std::vector<PackRectangle*> rectangles;
};

/// A node of the packing tree: a free or occupied area, split in two children when a rectangle takes part of it.
/// A node owns its children; resetting a tree keeps them for reuse by the next search step.
class RectanglePackerNode
{
public:
    RectanglePackerNode() = default;
    RectanglePackerNode(int left, int top, int right, int bottom);

    /// Places the rectangle in the first free area that holds it, upright or turned (setting rect.flipped), and
    /// returns that area's node; none when nothing holds it. The rectangle's size is not changed.
    RectanglePackerNode* Insert(PackRectangle& rect);

    /// Makes the node a free area (left, top)-(right, bottom) and marks every child slot below it unused.
    void Reset(int left, int top, int right, int bottom);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return right_ - left_; }
    int Height() const { return bottom_ - top_; }

private:
    struct ChildSlot
    {
        std::unique_ptr<RectanglePackerNode> node;
        bool inUse = false;
    };

    void SetChild(int slot, int left, int top, int right, int bottom);
    void ReleaseChildren();

    std::array<ChildSlot, 2> children_;
    int left_ = 0;
    int top_ = 0;
    int right_ = 0;
    int bottom_ = 0;
    bool occupied_ = false;
};

/// Packs the rectangles into as many maxSide × maxSide bins as needed, appended to bins; every rectangle gets its
/// position in its bin (and w, h as placed, with flipped set, when it was turned). Returns false, packing nothing
/// and appending no bin, when a rectangle is wider or higher than maxSide. No rectangle overlaps another of its
/// bin. Rectangles must outlive the bins.
bool PackRectangles(const std::vector<PackRectangle*>& rects, int maxSide, std::vector<PackBin>& bins);

/// Packs one bin of at most maxSide × maxSide: the near-smallest square that takes all rectangles with one of five
/// sort orders, or, when none fits them all, the order that places the largest area. Placed rectangles go to
/// placed, the others (flipped cleared) to leftover. Returns the size used: the largest right and bottom edges.
std::pair<int, int> PackIntoBin(const std::vector<PackRectangle*>& rects, int maxSide,
                                std::vector<PackRectangle*>& placed, std::vector<PackRectangle*>& leftover);

} // namespace Zantiv::Hirsuvel
