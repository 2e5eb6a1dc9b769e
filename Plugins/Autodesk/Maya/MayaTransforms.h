// Reading and placing node transforms in world space. Maya's convention holds: row vectors, a point is
// transformed as point × matrix, so a child's world matrix is its local matrix × its parent's world matrix.
// Every failing step is reported with its call's text (MayaStatus.h).
#pragma once

#include <maya/MDagPath.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>

#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya
{

/// Places the shape's parent transform so that it carries the matrix in world space (shear is dropped). Returns
/// the first failing step's status.
MStatus SetShapeNodeTransform(const MObject& shape, const MMatrix& matrix);
/// The inclusive matrix of the first selected node of the type name; the identity when none matches or a step
/// fails.
MMatrix GetSelectedShapeTransform(const char* typeName);
/// From a node, follows its hidden read-only outputs to the DAG shape they feed and multiplies the matrix by that
/// shape's world matrix (the shape goes to *shape when given). False when no shape is reached, a step fails or
/// the node is among the excluded ones.
bool GetNodeTransform(const MObject& node, MMatrix& matrix, const std::vector<MObject>* excluded = nullptr,
                      MObject* shape = nullptr);
/// Replaces the matrix by itself × the world matrix of the transform chain that starts at the path (the first
/// parent at every level).
void MultiplyByParentTransform(const MDagPath& path, MMatrix& matrix);
/// True when some parent of the first DAG node is a transform that has the second as a child.
bool ShareTransform(const MObject& first, const MObject& second);

} // namespace Zantiv::Plugins::Autodesk::Maya
