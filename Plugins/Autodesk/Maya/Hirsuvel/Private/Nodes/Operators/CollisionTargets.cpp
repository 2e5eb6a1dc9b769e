// The target meshes of the collision-style stack nodes.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/CollisionTargets.h"

#include "Core/TransformHelpers.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaTransforms.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include <maya/MMatrix.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

CollisionTargets GatherCollisionTargets(const MObject& node, MDataBlock& block, const MObject& distributionMesh,
                                        const MObject& collideWithDistributionMesh, const MObject& collisionMeshes)
{
    MMatrix hairToWorld;
    GetNodeTransform(node, hairToWorld);
    Geometry::Matrix<3, 4, float> worldToHair;
    Plugins::InvertTransform(worldToHair, ToXform3(hairToWorld), true);

    CollisionTargets targets;
    if (GetDataHandleValue<bool>(block, collideWithDistributionMesh))
    {
        const MObject mesh = GetDataBlockInputHandle(block, distributionMesh).asMesh();
        if (!mesh.isNull())
        {
            AppendPolygonMeshMaya(targets.lists, mesh, Geometry::Matrix<3, 4, float>::Identity());
            targets.distributionMeshIndex = 0;
        }
    }
    GetInputMeshes(block, collisionMeshes, targets.lists, worldToHair);
    for (const PolygonMeshMayaInstance& instance : targets.lists.instances)
    {
        targets.records.push_back({instance.mesh, instance.transform});
    }
    return targets;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
