// The uniform grid of the capsule broad phase. A capsule's position is the centre of its box; a position past the
// grid's last cell along an axis (the box maximum included) falls into that last cell, one below the origin into
// the first.

uint3 GridCellIndices(__global const SpatialGrid* grid, Vector3r position)
{
    const uint3 size = (uint3)(grid->size[0], grid->size[1], grid->size[2]);
    const uint3 scaled = convert_uint3_sat_rtz((position - grid->origin) / grid->cellSize);
    return min(scaled, size - (uint3)(1, 1, 1));
}

uint GridCell(__global const SpatialGrid* grid, uint3 indices)
{
    return indices.x * grid->size[1] * grid->size[2] + indices.y * grid->size[2] + indices.z;
}

// One item per cell.
__kernel void ClearGrid(__global uint* cellCounts, uint cellCount)
{
    const size_t g = get_global_id(0);
    if (g < cellCount)
    {
        cellCounts[g] = 0;
    }
}

// One item per capsule: files the capsule in its cell's list; a full cell's count still grows.
__kernel void UpdateGrid(__global const SpatialGrid* grid, __global const Vector3r* boxes,
                         __global uint* cellCounts, __global uint* cellLists, uint capsuleCount)
{
    const size_t g = get_global_id(0);
    if (g >= capsuleCount)
    {
        return;
    }
    const Vector3r centre = 0.5f * (boxes[2 * g] + boxes[2 * g + 1]);
    const uint cell = GridCell(grid, GridCellIndices(grid, centre));
    if (cell >= grid->size[0] * grid->size[1] * grid->size[2])
    {
        return;
    }
    const uint slot = atomic_inc(&cellCounts[cell]);
    if (slot < grid->maxCellCount)
    {
        cellLists[cell * grid->maxCellCount + slot] = (uint)g;
    }
}

// One item per capsule g: pairs (k, g) with k < g from the 3 x 3 x 3 cells around g's cell (clipped to the grid)
// whose capsules are not connected and whose boxes intersect. The counter ends at the number found, also past
// the capacity.
__kernel void ComputePairsFromGrid(__global const SpatialGrid* grid, __global const Vector3r* boxes,
                                   __global const uint* cellCounts, __global const uint* cellLists,
                                   uint capsuleCount, __global uint* pairs, uint pairCapacity,
                                   __global uint* pairCounter, __global const CollisionObjectCapsuleStruct* capsules)
{
    const size_t g = get_global_id(0);
    if (g >= capsuleCount)
    {
        return;
    }
    const Vector3r boxMin = boxes[2 * g];
    const Vector3r boxMax = boxes[2 * g + 1];
    const uint3 home = GridCellIndices(grid, 0.5f * (boxMin + boxMax));
    const int3 size = (int3)(grid->size[0], grid->size[1], grid->size[2]);
    for (int dx = -1; dx <= 1; ++dx)
    {
        for (int dy = -1; dy <= 1; ++dy)
        {
            for (int dz = -1; dz <= 1; ++dz)
            {
                const int3 cellIndices = (int3)((int)home.x + dx, (int)home.y + dy, (int)home.z + dz);
                if (any(cellIndices < (int3)(0, 0, 0)) || any(cellIndices >= size))
                {
                    continue;
                }
                const uint cell = GridCell(grid, convert_uint3(cellIndices));
                const uint listed = min(cellCounts[cell], grid->maxCellCount);
                for (uint slot = 0; slot < listed; ++slot)
                {
                    const uint k = cellLists[cell * grid->maxCellCount + slot];
                    if (k >= g || CapsulesConnected(&capsules[k], &capsules[g]) ||
                        !BoxesIntersect(boxes[2 * k], boxes[2 * k + 1], boxMin, boxMax))
                    {
                        continue;
                    }
                    const uint index = atomic_inc(pairCounter);
                    if (index < pairCapacity)
                    {
                        pairs[2 * index] = k;
                        pairs[2 * index + 1] = (uint)g;
                    }
                }
            }
        }
    }
}
