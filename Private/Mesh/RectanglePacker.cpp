// Guillotine rectangle packing.
#include "Private/Mesh/RectanglePacker.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace Zantiv::Hirsuvel
{

RectanglePackerNode::RectanglePackerNode(int left, int top, int right, int bottom)
    : left_(left)
    , top_(top)
    , right_(right)
    , bottom_(bottom)
{
}

void RectanglePackerNode::Reset(int left, int top, int right, int bottom)
{
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    occupied_ = false;
    ReleaseChildren();
}

void RectanglePackerNode::ReleaseChildren()
{
    for (ChildSlot& slot : children_)
    {
        slot.inUse = false;
        if (slot.node)
        {
            slot.node->ReleaseChildren();
        }
    }
}

void RectanglePackerNode::SetChild(int slot, int left, int top, int right, int bottom)
{
    ChildSlot& child = children_[static_cast<std::size_t>(slot)];
    if (child.node)
    {
        child.node->Reset(left, top, right, bottom);
    }
    else
    {
        child.node = std::make_unique<RectanglePackerNode>(left, top, right, bottom);
    }
    child.inUse = true;
}

RectanglePackerNode* RectanglePackerNode::Insert(PackRectangle& rect)
{
    if (children_[0].inUse)
    {
        if (RectanglePackerNode* node = children_[0].node->Insert(rect))
        {
            return node;
        }
        return children_[1].inUse ? children_[1].node->Insert(rect) : nullptr;
    }
    if (occupied_)
    {
        return nullptr;
    }

    const int width = Width();
    const int height = Height();
    int fit = 0;
    if (rect.w == width && rect.h == height)
    {
        fit = 3;
    }
    else if (rect.h == width && rect.w == height)
    {
        fit = 4;
    }
    else if (rect.w <= width && rect.h <= height)
    {
        fit = 1;
    }
    else if (rect.h <= width && rect.w <= height)
    {
        fit = 2;
    }

    switch (fit)
    {
    case 0:
        return nullptr;
    case 3:
        occupied_ = true;
        rect.flipped = false;
        return this;
    case 4:
        occupied_ = true;
        rect.flipped = true;
        return this;
    default:
        rect.flipped = fit == 2;
        break;
    }

    const int placedWidth = rect.flipped ? rect.h : rect.w;
    const int placedHeight = rect.flipped ? rect.w : rect.h;
    if (width - placedWidth > height - placedHeight)
    {
        SetChild(0, left_, top_, left_ + placedWidth, bottom_);
        SetChild(1, left_ + placedWidth, top_, right_, bottom_);
    }
    else
    {
        SetChild(0, left_, top_, right_, top_ + placedHeight);
        SetChild(1, left_, top_ + placedHeight, right_, bottom_);
    }
    return children_[0].node->Insert(rect);
}

namespace
{

// The rectangles in five orders, each by one key from largest down (stable): area, perimeter, longer side,
// width, height.
std::array<std::vector<PackRectangle*>, 5> PackOrders(const std::vector<PackRectangle*>& rects)
{
    using Key = std::function<std::int64_t(const PackRectangle&)>;
    const std::array<Key, 5> keys = {
        [](const PackRectangle& r) { return std::int64_t(r.w) * r.h; },
        [](const PackRectangle& r) { return 2 * (std::int64_t(r.w) + r.h); },
        [](const PackRectangle& r) { return std::int64_t(std::max(r.w, r.h)); },
        [](const PackRectangle& r) { return std::int64_t(r.w); },
        [](const PackRectangle& r) { return std::int64_t(r.h); },
    };
    std::array<std::vector<PackRectangle*>, 5> orders;
    for (std::size_t o = 0; o < orders.size(); ++o)
    {
        orders[o] = rects;
        const Key& key = keys[o];
        std::stable_sort(orders[o].begin(), orders[o].end(),
                         [&](const PackRectangle* a, const PackRectangle* b) { return key(*a) > key(*b); });
    }
    return orders;
}

// The search over the orders: the smallest bin found so far and its order (-1 while none took every
// rectangle), and the order that placed the largest area into the starting bin.
struct PackSearch
{
    int bestWidth = 0;
    int bestHeight = 0;
    int bestOrder = -1;
    int fallbackOrder = 0;
    std::int64_t fallbackArea = 0;
};

// The area of the rectangles of the order that fit into a bin of width × height.
std::int64_t PackedArea(const std::vector<PackRectangle*>& order, RectanglePackerNode& tree, int width, int height)
{
    tree.Reset(0, 0, width, height);
    std::int64_t area = 0;
    for (PackRectangle* rect : order)
    {
        if (tree.Insert(*rect) != nullptr)
        {
            area += std::int64_t(rect->w) * rect->h;
        }
    }
    return area;
}

// Searches, by halving steps from half the best width, the square bin that takes every rectangle of the order,
// keeping it when it is no larger than the best; an order that outgrows the best bin only competes as fallback.
void TryPackOrder(const std::vector<PackRectangle*>& order, int o, RectanglePackerNode& tree, PackSearch& search)
{
    int step = search.bestWidth / 2;
    tree.Reset(0, 0, search.bestWidth, search.bestHeight);
    bool success = false;
    while (true)
    {
        if (tree.Width() > search.bestWidth)
        {
            if (search.bestOrder < 0)
            {
                const std::int64_t area = PackedArea(order, tree, search.bestWidth, search.bestHeight);
                if (area > search.fallbackArea)
                {
                    search.fallbackArea = area;
                    search.fallbackOrder = o;
                }
            }
            break;
        }
        int fit = -1;
        for (PackRectangle* rect : order)
        {
            if (tree.Insert(*rect) == nullptr)
            {
                fit = 1;
                break;
            }
        }
        if (fit == -1 && step <= 128)
        {
            success = true;
            break;
        }
        const int width = tree.Width() + fit * step;
        const int height = tree.Height() + fit * step;
        tree.Reset(0, 0, width, height);
        step = std::max(step / 2, 1);
    }
    if (success && std::int64_t(tree.Width()) * tree.Height() <= std::int64_t(search.bestWidth) * search.bestHeight)
    {
        search.bestWidth = tree.Width();
        search.bestHeight = tree.Height();
        search.bestOrder = o;
    }
}

// Places the order into a bin of width × height: positions set, turned rectangles turned back into their
// placed shape, the others to leftover. Returns the largest right and bottom edges.
std::pair<int, int> PlaceRectangles(const std::vector<PackRectangle*>& order, RectanglePackerNode& tree, int width,
                                    int height, std::vector<PackRectangle*>& placed,
                                    std::vector<PackRectangle*>& leftover)
{
    tree.Reset(0, 0, width, height);
    int usedWidth = 0;
    int usedHeight = 0;
    for (PackRectangle* rect : order)
    {
        const RectanglePackerNode* node = tree.Insert(*rect);
        if (node == nullptr)
        {
            rect->flipped = false;
            leftover.push_back(rect);
            continue;
        }
        rect->x = node->Left();
        rect->y = node->Top();
        if (rect->flipped)
        {
            rect->flipped = false;
            rect->flip();
        }
        usedWidth = std::max(usedWidth, rect->x + rect->w);
        usedHeight = std::max(usedHeight, rect->y + rect->h);
        placed.push_back(rect);
    }
    return {usedWidth, usedHeight};
}

} // namespace

std::pair<int, int> PackIntoBin(const std::vector<PackRectangle*>& rects, int maxSide,
                                std::vector<PackRectangle*>& placed, std::vector<PackRectangle*>& leftover)
{
    const std::array<std::vector<PackRectangle*>, 5> orders = PackOrders(rects);
    PackSearch search;
    search.bestWidth = maxSide;
    search.bestHeight = maxSide;
    RectanglePackerNode tree;
    for (int o = 0; o < static_cast<int>(orders.size()); ++o)
    {
        TryPackOrder(orders[static_cast<std::size_t>(o)], o, tree, search);
    }
    const int chosen = search.bestOrder >= 0 ? search.bestOrder : search.fallbackOrder;
    return PlaceRectangles(orders[static_cast<std::size_t>(chosen)], tree, search.bestWidth, search.bestHeight, placed,
                           leftover);
}

bool PackRectangles(const std::vector<PackRectangle*>& rects, int maxSide, std::vector<PackBin>& bins)
{
    for (const PackRectangle* rect : rects)
    {
        if (rect->w > maxSide || rect->h > maxSide || rect->w < 0 || rect->h < 0)
        {
            return false;
        }
    }
    std::vector<PackRectangle*> pending = rects;
    while (true)
    {
        bins.emplace_back();
        PackBin& bin = bins.back();
        std::vector<PackRectangle*> leftover;
        const std::pair<int, int> size = PackIntoBin(pending, maxSide, bin.rectangles, leftover);
        bin.w = size.first;
        bin.h = size.second;
        if (leftover.empty() || bin.rectangles.empty())
        {
            // Every rectangle fits an empty bin on its own, so a bin always takes at least one.
            return leftover.empty();
        }
        pending.swap(leftover);
    }
}

} // namespace Zantiv::Hirsuvel
