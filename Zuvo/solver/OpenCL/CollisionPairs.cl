// Bounding boxes, triangular pair indices and the pair kernels. A pair (i, j) with i > j has the index
// (i - 1) i / 2 + j; with the diagonal (i >= j) the index is (i + 1) i / 2 + j. Indices are 64-bit and converted
// back exactly: the float estimate of the row is corrected in integers.

bool CapsulesConnected(__global const CollisionObjectCapsuleStruct* first,
                       __global const CollisionObjectCapsuleStruct* second)
{
    return first->particleIds[0] == second->particleIds[0] || first->particleIds[0] == second->particleIds[1] ||
           first->particleIds[1] == second->particleIds[0] || first->particleIds[1] == second->particleIds[1];
}

bool BoxesIntersect(Vector3r min0, Vector3r max0, Vector3r min1, Vector3r max1)
{
    return !(min0.x > max1.x || min1.x > max0.x || min0.y > max1.y || min1.y > max0.y || min0.z > max1.z ||
             min1.z > max0.z);
}

// The row i of the pair with index x (i > j).
ulong TriangularRow(ulong index)
{
    ulong row = (ulong)((sqrt((float)(8 * index + 1)) + 1.0f) * 0.5f);
    while (row > 1 && row * (row - 1) / 2 > index)
    {
        --row;
    }
    while ((row + 1) * row / 2 <= index)
    {
        ++row;
    }
    return row;
}

// The row i of the pair with index x (i >= j).
ulong TriangularRowWithDiagonal(ulong index)
{
    ulong row = (ulong)((sqrt((float)(8 * index + 1)) - 1.0f) * 0.5f);
    while (row > 0 && row * (row + 1) / 2 > index)
    {
        --row;
    }
    while ((row + 1) * (row + 2) / 2 <= index)
    {
        ++row;
    }
    return row;
}

ulong TriangularIndexWithDiagonal(ulong i, ulong j)
{
    return i >= j ? (i + 1) * i / 2 + j : (j + 1) * j / 2 + i;
}

// One item per capsule: its box, enlarged by radius and tolerance.
__kernel void BoundingBoxKernel(__global const CollisionObjectCapsuleStruct* capsules, __global Vector3r* boxes,
                                Real tolerance)
{
    const size_t g = get_global_id(0);
    __global const CollisionObjectCapsuleStruct* capsule = &capsules[g];
    const Real margin = capsule->radius + tolerance;
    boxes[2 * g] = fmin(capsule->position[0], capsule->position[1]) - margin;
    boxes[2 * g + 1] = fmax(capsule->position[0], capsule->position[1]) + margin;
}

// One item per triangular index g: 1 for unconnected capsules whose boxes intersect, 0 otherwise, -1 for an index
// out of range.
__kernel void CollisionPairsBBKernel(__global const CollisionObjectCapsuleStruct* capsules,
                                     __global const Vector3r* boxes, __global char* results, int capsuleCount)
{
    const ulong g = get_global_id(0);
    const ulong i = TriangularRow(g);
    const ulong j = g - i * (i - 1) / 2;
    if (i >= (ulong)capsuleCount || j >= (ulong)capsuleCount)
    {
        results[g] = -1;
        return;
    }
    const bool candidate = !CapsulesConnected(&capsules[i], &capsules[j]) &&
                           BoxesIntersect(boxes[2 * i], boxes[2 * i + 1], boxes[2 * j], boxes[2 * j + 1]);
    results[g] = candidate ? 1 : 0;
}

// The product of the two class tables' entries for the objects of pair g, 0 for objects out of range.
char FilterPair(__global const char* table1, __global const uint* classes1, __global const char* table2,
                __global const uint* classes2, int objectCount, ulong i, ulong j)
{
    if (i >= (ulong)objectCount || j >= (ulong)objectCount)
    {
        return 0;
    }
    const char allowed1 = table1[TriangularIndexWithDiagonal(classes1[i], classes1[j])];
    const char allowed2 = table2[TriangularIndexWithDiagonal(classes2[i], classes2[j])];
    return allowed1 * allowed2;
}

__kernel void CollisionPairsFilterKernel(__global const char* table1, __global const uint* classes1,
                                         __global const char* table2, __global const uint* classes2,
                                         int objectCount, __global int* results, ulong resultCapacity,
                                         ulong pairCount)
{
    const ulong g = get_global_id(0);
    const ulong r = g - get_global_offset(0);
    if (g >= pairCount || r >= resultCapacity)
    {
        return;
    }
    const ulong i = TriangularRow(g);
    const ulong j = g - i * (i - 1) / 2;
    results[r] = FilterPair(table1, classes1, table2, classes2, objectCount, i, j);
}

// As the filter, into bytes, also writing (i, j) to pair slot r for every pair that passes.
__kernel void CollisionPairsKernel(__global const char* table1, __global const uint* classes1,
                                   __global const char* table2, __global const uint* classes2, int objectCount,
                                   __global char* results, ulong resultCapacity, ulong pairCount,
                                   __global uint* pairs)
{
    const ulong g = get_global_id(0);
    const ulong r = g - get_global_offset(0);
    if (g >= pairCount || r >= resultCapacity)
    {
        return;
    }
    const ulong i = TriangularRow(g);
    const ulong j = g - i * (i - 1) / 2;
    const char result = FilterPair(table1, classes1, table2, classes2, objectCount, i, j);
    results[r] = result;
    if (result != 0)
    {
        pairs[2 * r] = (uint)i;
        pairs[2 * r + 1] = (uint)j;
    }
}

// Run as one work-group: every non-zero filter result at position k puts the pair of triangular index
// k + global offset into output slot scan[k]; item 0 finally writes the number of pairs.
__kernel void CollisionPairsCompactionKernel(__global const uint* results, ulong resultCount, __global uint* pairs,
                                             __global uint* pairCount, __global uint* scan, __local uint* scratch)
{
    const ulong chunk = 2 * get_local_size(0);
    const ulong offset = get_global_offset(0);
    uint running = 0;
    for (ulong start = 0; start < resultCount; start += chunk)
    {
        running += LocalScan(results, scan, start, resultCount, scratch, running, true);
        barrier(CLK_GLOBAL_MEM_FENCE);
        for (ulong k = start + get_local_id(0); k < min(start + chunk, resultCount); k += get_local_size(0))
        {
            if (results[k] != 0)
            {
                const ulong index = k + offset;
                const ulong i = TriangularRow(index);
                pairs[2 * scan[k]] = (uint)i;
                pairs[2 * scan[k] + 1] = (uint)(index - i * (i - 1) / 2);
            }
        }
        barrier(CLK_GLOBAL_MEM_FENCE);
    }
    if (get_local_id(0) == 0)
    {
        *pairCount = running;
    }
}
