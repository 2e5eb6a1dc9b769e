// The signed-distance code's loops over the rows of a matrix: the project's parallel loop (which honours the
// process-wide switch) with one body call per row, and a failed row reaching the caller as an exception, as the
// code around it expects of its steps.
#pragma once

#include "NativeTools/ParallelFor.h"

#include <Eigen/Core>

#include <limits>
#include <stdexcept>

namespace Zantiv::Geometry
{

/// Calls body(i) for every row i in 0 … rows − 1, each exactly once; loops of at most grain rows run on one
/// thread. Bodies for different rows may run at the same time and must touch disjoint data. Throws
/// std::runtime_error when a body threw (its error is logged); std::length_error when rows exceed an int.
template <typename Body>
void ParallelRows(Eigen::Index rows, const Body& body, int grain)
{
    if (rows > Eigen::Index(std::numeric_limits<int>::max()))
    {
        throw std::length_error("too many rows for a parallel loop");
    }
    const bool completed = ParallelFor(
        0, static_cast<int>(rows),
        [&body](int first, int last)
        {
            for (int i = first; i < last; ++i)
            {
                body(i);
            }
        },
        grain);
    if (!completed)
    {
        throw std::runtime_error("a parallel loop over matrix rows failed");
    }
}

} // namespace Zantiv::Geometry
