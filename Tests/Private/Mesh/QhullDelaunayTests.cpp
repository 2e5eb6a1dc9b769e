#include "Private/Mesh/QhullDelaunay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <vector>

namespace QhullDelaunayTests
{

namespace
{

using Zantiv::Hirsuvel::ComputeDelaunayCells;
using Zantiv::Hirsuvel::DelaunayCells;

/// The sites of a cell without the one in the given slot.
std::set<int> Face(const DelaunayCells& cells, int cell, int slot, int cornerCount)
{
    std::set<int> face;
    for (int k = 0; k < cornerCount; ++k)
    {
        if (k != slot)
        {
            face.insert(cells.sites[static_cast<std::size_t>(cell)][static_cast<std::size_t>(k)]);
        }
    }
    return face;
}

TEST(QhullDelaunay, CellsNameTheCellAcrossEachFaceAndNoneOnTheHull)
{
    // A square around its centre (site 4): four triangles, each with one hull edge and two inner edges.
    const std::vector<double> square = {-1, -1, 1, -1, 1, 1, -1, 1, 0, 0};
    DelaunayCells cells;
    ASSERT_TRUE(ComputeDelaunayCells(2, square, 5, cells));
    ASSERT_EQ(cells.sites.size(), 4u);
    ASSERT_EQ(cells.neighbours.size(), 4u);
    for (int cell = 0; cell < 4; ++cell)
    {
        const std::array<int, 4>& sites = cells.sites[static_cast<std::size_t>(cell)];
        const std::array<int, 4>& neighbours = cells.neighbours[static_cast<std::size_t>(cell)];
        EXPECT_TRUE(std::is_sorted(sites.begin(), sites.begin() + 3));
        EXPECT_EQ(sites[2], 4);
        EXPECT_EQ(sites[3], 0);
        EXPECT_EQ(neighbours[3], -1);
        // The face without the centre is the hull edge; the cells across the other two faces share them.
        EXPECT_EQ(neighbours[2], -1);
        for (int slot = 0; slot < 2; ++slot)
        {
            const int other = neighbours[static_cast<std::size_t>(slot)];
            ASSERT_GE(other, 0);
            ASSERT_LT(other, 4);
            const std::array<int, 4>& back = cells.neighbours[static_cast<std::size_t>(other)];
            const auto backSlot = std::find(back.begin(), back.begin() + 3, cell);
            ASSERT_NE(backSlot, back.begin() + 3);
            EXPECT_EQ(Face(cells, cell, slot, 3), Face(cells, other, static_cast<int>(backSlot - back.begin()), 3));
        }
    }
}

TEST(QhullDelaunay, FailedBuildGivesNoCellsAndTheNextBuildWorks)
{
    // Sites far beyond exact double arithmetic, all in one plane but one that stands a unit above it: qhull gives
    // up on the flat initial simplex.
    std::mt19937_64 engine(5);
    std::uniform_int_distribution<long long> coordinate(-1000000000000000ll, 1000000000000000ll);
    std::vector<double> flat;
    for (int i = 0; i < 200; ++i)
    {
        flat.push_back(static_cast<double>(coordinate(engine)));
        flat.push_back(static_cast<double>(coordinate(engine)));
        flat.push_back(0.0);
    }
    flat.insert(flat.end(), {0.0, 0.0, 1.0});
    DelaunayCells cells;
    cells.sites.push_back({1, 2, 3, 4});
    EXPECT_FALSE(ComputeDelaunayCells(3, flat, 201, cells));
    EXPECT_TRUE(cells.sites.empty());
    EXPECT_TRUE(cells.neighbours.empty());

    const std::vector<double> tetrahedron = {0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 10};
    ASSERT_TRUE(ComputeDelaunayCells(3, tetrahedron, 4, cells));
    ASSERT_EQ(cells.sites.size(), 1u);
    EXPECT_EQ(cells.sites[0], (std::array<int, 4>{0, 1, 2, 3}));
    EXPECT_EQ(cells.neighbours[0], (std::array<int, 4>{-1, -1, -1, -1}));
}

TEST(QhullDelaunay, TooFewSitesOrCoordinatesAreRefused)
{
    DelaunayCells cells;
    EXPECT_FALSE(ComputeDelaunayCells(3, {0, 0, 0, 1, 0, 0, 0, 1, 0}, 3, cells));
    EXPECT_FALSE(ComputeDelaunayCells(2, {0, 0, 1, 0, 0}, 3, cells));
    EXPECT_FALSE(ComputeDelaunayCells(4, std::vector<double>(20, 0.0), 5, cells));
    EXPECT_TRUE(cells.sites.empty());
}

} // namespace

} // namespace QhullDelaunayTests
