#include "Private/Operators/Generators/WeightedSampleEliminator.h"

#include "NativeTools/Assert.h"
#include "Private/Operators/Strands/PointKdTree.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

// A max-heap of point indices ordered by weight, with the slot of every point (1-based slots).
class WeightHeap
{
public:
    WeightHeap(std::vector<float>& weights)
        : weights_(weights)
        , heap_(weights.size() + 1u, 0)
        , slots_(weights.size(), 0)
        , size_(int(weights.size()))
    {
        for (int k = 1; k <= size_; ++k)
        {
            heap_[std::size_t(k)] = k - 1;
            slots_[std::size_t(k - 1)] = k;
        }
        for (int k = size_ / 2; k >= 1; --k)
        {
            MoveDown(k);
        }
    }

    int Size() const { return size_; }
    int Top() const { return heap_[1]; }
    int At(int slot) const { return heap_[std::size_t(slot)]; }
    int SlotOf(int point) const { return slots_[std::size_t(point)]; }

    // Moves the top behind the heap and restores the order.
    void PopTop()
    {
        Swap(1, size_);
        --size_;
        MoveDown(1);
    }

    void MoveDown(int k)
    {
        for (;;)
        {
            const int left = 2 * k;
            const int right = left + 1;
            if (right <= size_)
            {
                const int child = Weight(right) > Weight(left) ? right : left;
                if (!(Weight(child) > Weight(k)))
                {
                    return;
                }
                Swap(k, child);
                k = child;
            }
            else
            {
                if (left == size_ && Weight(left) > Weight(k))
                {
                    Swap(k, left);
                }
                return;
            }
        }
    }

private:
    float Weight(int slot) const { return weights_[std::size_t(heap_[std::size_t(slot)])]; }

    void Swap(int a, int b)
    {
        std::swap(heap_[std::size_t(a)], heap_[std::size_t(b)]);
        slots_[std::size_t(heap_[std::size_t(a)])] = a;
        slots_[std::size_t(heap_[std::size_t(b)])] = b;
    }

    std::vector<float>& weights_;
    std::vector<int> heap_;
    std::vector<int> slots_;
    int size_;
};

void AtomicMax(std::atomic<float>& target, float value)
{
    float current = target.load(std::memory_order_relaxed);
    while (value > current && !target.compare_exchange_weak(current, value, std::memory_order_relaxed))
    {
    }
}

} // namespace

float WeightedSampleEliminator::GetWeightLimitDistance(int inputCount, int outputCount, float dMax) const
{
    if (inputCount <= 0)
    {
        return 0.0f;
    }
    const float ratio = float(outputCount) / float(inputCount);
    return dMax * (1.0f - std::pow(ratio, gamma)) * beta;
}

bool WeightedSampleEliminator::Eliminate(const Vector3* positions, int inputCount, int* selected, int outputCount,
                                         float dMax, float dMin) const
{
    if (outputCount <= 0 || inputCount <= 0)
    {
        return true;
    }
    if (outputCount >= inputCount)
    {
        for (int k = 0; k < inputCount; ++k)
        {
            selected[k] = k;
        }
        return true;
    }
    const bool perPoint = !radiusScales.empty() && ZANTIV_CHECK(radiusScales.size() == std::size_t(inputCount));
    const float minimumDistance = weightLimiting ? dMin : 0.0f;
    const float minimumSquared = minimumDistance * minimumDistance;

    PointKdTree tree;
    tree.Build(inputCount, positions);

    std::vector<float> weights(static_cast<std::size_t>(inputCount), 0.0f);
    std::vector<std::atomic<float>> maxRadius(perPoint ? std::size_t(inputCount) : 0u);
    for (auto& radius : maxRadius)
    {
        radius.store(0.0f, std::memory_order_relaxed);
    }
    auto scaleOf = [&](int i) { return perPoint ? radiusScales[std::size_t(i)] : uniformRadiusScale; };

    const bool weighed = ParallelFor(0, inputCount,
                                     [&](int first, int last)
                                     {
                                         for (int i = first; i < last; ++i)
                                         {
                                             const float radius = scaleOf(i) * dMax;
                                             float weight = 0.0f;
                                             tree.GetPoints(positions[i], radius,
                                                            [&](int j, const Vector3&, float distanceSquared)
                                                            {
                                                                if (j == i)
                                                                {
                                                                    return;
                                                                }
                                                                const float distance = distanceSquared < minimumSquared
                                                                                           ? minimumDistance
                                                                                           : std::sqrt(distanceSquared);
                                                                weight += std::pow(1.0f - distance / radius, alpha);
                                                                if (perPoint)
                                                                {
                                                                    AtomicMax(maxRadius[std::size_t(j)], radius);
                                                                }
                                                            });
                                             weights[std::size_t(i)] = weight;
                                         }
                                     });
    if (!weighed)
    {
        return false;
    }

    WeightHeap heap(weights);
    while (heap.Size() > outputCount)
    {
        const int removed = heap.Top();
        heap.PopTop();
        const float removalRadius =
            perPoint ? maxRadius[std::size_t(removed)].load(std::memory_order_relaxed) : uniformRadiusScale * dMax;
        tree.GetPoints(positions[removed], removalRadius,
                       [&](int j, const Vector3&, float distanceSquared)
                       {
                           if (j == removed)
                           {
                               return;
                           }
                           const float radius = scaleOf(j) * dMax;
                           if (perPoint && !(distanceSquared < radius * radius))
                           {
                               return;
                           }
                           const float distance =
                               distanceSquared < minimumSquared ? minimumDistance : std::sqrt(distanceSquared);
                           weights[std::size_t(j)] -= std::pow(1.0f - distance / radius, alpha);
                           const int slot = heap.SlotOf(j);
                           if (slot <= heap.Size())
                           {
                               heap.MoveDown(slot);
                           }
                       });
    }
    for (int k = 0; k < outputCount; ++k)
    {
        selected[k] = heap.At(k + 1);
    }
    return true;
}

} // namespace Hirsuvel
} // namespace Zantiv
