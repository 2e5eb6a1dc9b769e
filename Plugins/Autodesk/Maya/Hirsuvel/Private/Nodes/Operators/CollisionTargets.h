// CollisionTargets: the target meshes of the collision-style stack nodes (resolve collisions, push away from surface)
// gathered for one evaluation: optionally the distribution mesh first, as lying in the hair's object space, then
// every mesh of a collision-mesh array brought into the hair's object space, with the accesses and adapters that the
// records point at.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Private/Mesh/PolygonMeshWithTransform.h"

#include <maya/MDataBlock.h>
#include <maya/MObject.h>

#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

struct CollisionTargets
{
    InputMeshLists lists;
    std::vector<::Zantiv::Hirsuvel::PolygonMeshWithTransform> records;
    /// The record of the distribution mesh (0), or -1 when it is not a target.
    int distributionMeshIndex = -1;
};

/// Gathers the targets of node: with collideWithDistributionMesh the mesh on distributionMesh (when there is one)
/// with the identity transform, then the meshes of the array, each with the inverse of the hair's world transform
/// (the world matrix of the shape the node's stack feeds; the identity without one) times the mesh's own geometry
/// matrix. Throws std::logic_error after a report when the data block refuses a value.
CollisionTargets GatherCollisionTargets(const MObject& node, MDataBlock& block, const MObject& distributionMesh,
                                        const MObject& collideWithDistributionMesh, const MObject& collisionMeshes);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
