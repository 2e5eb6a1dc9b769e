// Guillotine rectangle packing.
#include "Private/RectanglePacker.h"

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

std::pair<int, int> PackIntoBin(const std::vector<PackRectangle*>& rects, int maxSide,
                                std::vector<PackRectangle*>& placed, std::vector<PackRectangle*>& leftover)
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

    int bestWidth = maxSide;
    int bestHeight = maxSide;
    int bestOrder = -1;
    int fallbackOrder = 0;
    std::int64_t fallbackArea = 0;
    RectanglePackerNode tree;
    for (int o = 0; o < static_cast<int>(orders.size()); ++o)
    {
        const std::vector<PackRectangle*>& order = orders[static_cast<std::size_t>(o)];
        int step = bestWidth / 2;
        tree.Reset(0, 0, bestWidth, bestHeight);
        bool success = false;
        while (true)
        {
            if (tree.Width() > bestWidth)
            {
                if (bestOrder < 0)
                {
                    tree.Reset(0, 0, bestWidth, bestHeight);
                    std::int64_t area = 0;
                    for (PackRectangle* rect : order)
                    {
                        if (tree.Insert(*rect) != nullptr)
                        {
                            area += std::int64_t(rect->w) * rect->h;
                        }
                    }
                    if (area > fallbackArea)
                    {
                        fallbackArea = area;
                        fallbackOrder = o;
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
        if (success && std::int64_t(tree.Width()) * tree.Height() <= std::int64_t(bestWidth) * bestHeight)
        {
            bestWidth = tree.Width();
            bestHeight = tree.Height();
            bestOrder = o;
        }
    }

    const std::vector<PackRectangle*>& chosen =
        orders[static_cast<std::size_t>(bestOrder >= 0 ? bestOrder : fallbackOrder)];
    tree.Reset(0, 0, bestWidth, bestHeight);
    int usedWidth = 0;
    int usedHeight = 0;
    for (PackRectangle* rect : chosen)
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
