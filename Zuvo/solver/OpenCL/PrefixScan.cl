// Work-efficient exclusive prefix sum (up-sweep and down-sweep over local memory, padded against bank conflicts).
// A chunk holds n = 2 x the local size elements (a power of two); the scratch needs n + (n >> 4) + (n >> 8)
// elements.

#define WARP_SHIFT 4
#define GRP_SHIFT 8
#define BANK_OFFSET(k) (((k) >> WARP_SHIFT) + ((k) >> GRP_SHIFT))

// Scans the chunk of input from start (0 beyond count; with flagsOnly every non-zero input counts 1), writes each
// exclusive sum plus offset to output, and returns the chunk's total. Every item of the group must call it.
uint LocalScan(__global const uint* input, __global uint* output, ulong start, ulong count, __local uint* scratch,
               uint offset, bool flagsOnly)
{
    const uint lid = get_local_id(0);
    const uint n = 2 * get_local_size(0);
    const uint ai = lid;
    const uint bi = lid + n / 2;
    uint valueA = start + ai < count ? input[start + ai] : 0;
    uint valueB = start + bi < count ? input[start + bi] : 0;
    if (flagsOnly)
    {
        valueA = valueA != 0 ? 1 : 0;
        valueB = valueB != 0 ? 1 : 0;
    }
    scratch[ai + BANK_OFFSET(ai)] = valueA;
    scratch[bi + BANK_OFFSET(bi)] = valueB;

    uint stride = 1;
    for (uint d = n >> 1; d > 0; d >>= 1)
    {
        barrier(CLK_LOCAL_MEM_FENCE);
        if (lid < d)
        {
            uint a = stride * (2 * lid + 1) - 1;
            uint b = stride * (2 * lid + 2) - 1;
            a += BANK_OFFSET(a);
            b += BANK_OFFSET(b);
            scratch[b] += scratch[a];
        }
        stride <<= 1;
    }
    barrier(CLK_LOCAL_MEM_FENCE);
    const uint last = n - 1 + BANK_OFFSET(n - 1);
    const uint total = scratch[last];
    barrier(CLK_LOCAL_MEM_FENCE);
    if (lid == 0)
    {
        scratch[last] = 0;
    }
    for (uint d = 1; d < n; d <<= 1)
    {
        stride >>= 1;
        barrier(CLK_LOCAL_MEM_FENCE);
        if (lid < d)
        {
            uint a = stride * (2 * lid + 1) - 1;
            uint b = stride * (2 * lid + 2) - 1;
            a += BANK_OFFSET(a);
            b += BANK_OFFSET(b);
            const uint t = scratch[a];
            scratch[a] = scratch[b];
            scratch[b] += t;
        }
    }
    barrier(CLK_LOCAL_MEM_FENCE);
    if (start + ai < count)
    {
        output[start + ai] = scratch[ai + BANK_OFFSET(ai)] + offset;
    }
    if (start + bi < count)
    {
        output[start + bi] = scratch[bi + BANK_OFFSET(bi)] + offset;
    }
    barrier(CLK_LOCAL_MEM_FENCE);
    return total;
}

// Runs in work-group 0 only: the exclusive prefix sums of count inputs starting at initial, then the grand total
// after the last output element.
__kernel void ScanKernel(__global const uint* input, __global uint* output, ulong count, __local uint* scratch,
                         uint initial)
{
    if (get_group_id(0) != 0)
    {
        return;
    }
    const ulong chunk = 2 * get_local_size(0);
    uint running = initial;
    for (ulong start = 0; start < count; start += chunk)
    {
        running += LocalScan(input, output, start, count, scratch, running, false);
    }
    if (get_local_id(0) == 0)
    {
        output[count] = running;
    }
}
