// Capsule-capsule contacts: the closest points of the two axes, pushed out to the surfaces.

void CapsuleContact(__global const CollisionObjectCapsuleStruct* first, __global const CollisionObjectCapsuleStruct* second,
                    __local ContactDataStruct* contact)
{
    const DistanceQueryResult query =
        SegmentSegmentDistance(first->position[0], first->position[1], second->position[0], second->position[1]);
    const Vector3r difference = query.closest[0] - query.closest[1];
    const Real axisDistance = length(difference);
    const Vector3r normal = axisDistance > 0.0f ? difference / axisDistance : (Vector3r)(0.0f, 0.0f, 0.0f);
    contact->contactPoint1 = query.closest[0] - normal * first->radius;
    contact->contactPoint2 = query.closest[1] + normal * second->radius;
    contact->normal = normal;
    contact->distance = axisDistance - first->radius - second->radius;
}

// One work item per pair; result slot = global id - global offset.
__kernel void CollisionDetectionKernel(__global const CollisionObjectCapsuleStruct* capsules, __global const int* pairs,
                                       __global ContactDataStruct* results, int pairCount, int capsuleCount,
                                       int resultCapacity, __local ContactDataStruct* localContacts)
{
    const size_t g = get_global_id(0);
    const size_t r = g - get_global_offset(0);
    if (g >= (size_t)pairCount || r >= (size_t)resultCapacity)
    {
        return;
    }
    const int first = pairs[2 * g];
    const int second = pairs[2 * g + 1];
    if (first < 0 || second < 0 || first >= capsuleCount || second >= capsuleCount)
    {
        return;
    }
    __local ContactDataStruct* contact = &localContacts[get_local_id(0)];
    CapsuleContact(&capsules[first], &capsules[second], contact);
    results[r] = *contact;
}
