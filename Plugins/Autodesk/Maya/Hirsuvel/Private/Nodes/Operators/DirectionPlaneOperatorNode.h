// DirectionPlaneOperatorNode: the base of the stack nodes whose operator works along a direction or a plane that
// the artist turns in the viewport. Its compute finds the transform above the hair shape ending the node's stack
// (where the direction-plane manipulator sits) and keeps the bounding box of the incoming hair (how large the
// manipulator draws its plane). It also fixes how the three angles of a node's "rotate" attribute become a rotation,
// so that the drawn plane and the operator's direction agree.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"

#include "Geometry/Native/Matrix.h"

#include <maya/MBoundingBox.h>
#include <maya/MDagPath.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class DirectionPlaneOperatorNode : public StrandsOperatorNode
{
public:
    /// Finds the stack shape's transform while the stored path is not valid, then stores the input hair's bounding
    /// box. Fails (reported as "MObject::kNullObj != hairTm") when the stack has no shape with a transform; the box
    /// is then left as it was. Reads no matrix; changes neither hair.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    virtual const MBoundingBox& GetHairBoundingBox() const { return hairBoundingBox_; }
    virtual const MDagPath& GetShapePath() const { return shapePath_; }

    /// The rotation of the angles (radians) x, y, z: Ry * Rz * Rx, x applied first. Ry turns the x axis towards +z
    /// by sin y, the opposite sense of Rx and Rz.
    static Geometry::Matrix<3, 4, float> GetDirectionPlaneRotation(double x, double y, double z);

private:
    MDagPath shapePath_;
    MBoundingBox hairBoundingBox_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
