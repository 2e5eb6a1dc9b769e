// Storage kept from freed arrays for the next array of the same kind. An array allocated afresh has each of its
// pages touched for the first time, which on some machines costs more than the work done on it; a structure that is
// built again and again (a closest-point grid for every new scalp or first evaluation) takes back the storage the
// last one of its kind left.
#pragma once

#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace Zantiv::Geometry
{

/// Up to Slots vectors of T kept for one Kind of array, process-wide; any thread may take and keep at any time.
template <class T, class Kind, std::size_t Slots = 2>
class KeptVectors
{
public:
    /// An empty vector holding the storage of the largest vector kept, taken out of the store; an empty vector
    /// without storage when none is kept. Cannot fail.
    static std::vector<T> Take() noexcept
    {
        std::vector<T> taken;
        Store& store = TheStore();
        std::lock_guard<std::mutex> guard(store.mutex);
        std::size_t largest = 0;
        for (std::size_t slot = 1; slot < Slots; ++slot)
        {
            if (store.kept[slot].capacity() > store.kept[largest].capacity())
            {
                largest = slot;
            }
        }
        taken.swap(store.kept[largest]);
        return taken;
    }

    /// Keeps the storage of vector (its elements are destroyed) in place of the smallest kept one where that is
    /// smaller; frees what is not kept. Cannot fail.
    static void Keep(std::vector<T>&& vector) noexcept
    {
        std::vector<T> kept(std::move(vector));
        kept.clear();
        Store& store = TheStore();
        std::lock_guard<std::mutex> guard(store.mutex);
        std::size_t smallest = 0;
        for (std::size_t slot = 1; slot < Slots; ++slot)
        {
            if (store.kept[slot].capacity() < store.kept[smallest].capacity())
            {
                smallest = slot;
            }
        }
        if (store.kept[smallest].capacity() < kept.capacity())
        {
            store.kept[smallest].swap(kept);
        }
    }

    /// Frees every vector kept.
    static void Release() noexcept
    {
        Store& store = TheStore();
        std::lock_guard<std::mutex> guard(store.mutex);
        for (std::vector<T>& kept : store.kept)
        {
            std::vector<T>().swap(kept);
        }
    }

private:
    struct Store
    {
        std::mutex mutex;
        std::vector<T> kept[Slots];
    };

    static Store& TheStore() noexcept
    {
        // Never destroyed: structures destroyed at exit may still hand their storage back.
        static Store* store = new Store();
        return *store;
    }
};

/// A vector taken from KeptVectors for the scope of a build and kept again when it ends, whichever way it ends.
template <class T, class Kind>
class KeptScratch
{
public:
    KeptScratch() noexcept
        : vector(KeptVectors<T, Kind>::Take())
    {
    }
    KeptScratch(const KeptScratch&) = delete;
    KeptScratch& operator=(const KeptScratch&) = delete;
    ~KeptScratch() { KeptVectors<T, Kind>::Keep(std::move(vector)); }

    std::vector<T> vector;
};

} // namespace Zantiv::Geometry
