// Groom templates on the Maya side: a template's stack built as Maya nodes on a base object (created from the
// template's stored geometry or taken from the user's selection), and a selected stack saved as a template, with
// the tables that tie operator types to node types.
#pragma once

#include "Core/OperatorDefinition.h"

#include <maya/MDagModifier.h>
#include <maya/MObject.h>
#include <maya/MObjectArray.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

#include <string>

namespace Zantiv::Core
{
class OperatorTemplate;
} // namespace Zantiv::Core

namespace Zantiv::Geometry
{
class PolylineMesh;
class SplineMesh;
} // namespace Zantiv::Geometry

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The operator type of nodes that take no part in templates (no definition uses it).
constexpr Core::OperatorType NotAnOperatorType = 28;
/// Base object types: a mesh, curves (splines), curves (polylines), a sphere.
constexpr Core::OperatorType BaseType_PolygonMesh = 10000;
constexpr Core::OperatorType BaseType_Curves = 10001;
constexpr Core::OperatorType BaseType_PolylineMesh = 10002;
constexpr Core::OperatorType BaseType_Sphere = 10003;

/// The operator type of a node type of the plug-in; NotAnOperatorType for any other.
Core::OperatorType GetNodeOperatorType(const MTypeId& typeId);
/// The node type name that a loaded operator becomes; empty when the type has none.
std::string GetOperatorNodeTypeName(Core::OperatorType type);

/// Fills spline splineIndex (which must exist) from the curve's control vertices in object space: n - 2 knots for
/// n > 4 control vertices, else 2. Fewer than 4 control vertices are refused with a Warning (false, the spline
/// untouched).
bool SetSplineFromCurve(const MObject& curve, Geometry::SplineMesh& splines, unsigned splineIndex);
/// Creates one cubic NURBS curve per spline (the first at the world root, the others under its transform) and
/// appends their shapes. False after a reported failure; curves already made stay.
bool GetHostValue(const Geometry::SplineMesh& splines, MObjectArray& curves);
/// Creates one linear curve through the vertices of each strip, as GetHostValue of splines.
bool GetHostValue(const Geometry::PolylineMesh& polylines, MObjectArray& curves);
/// The radius of the polySphere node feeding the mesh's "inMesh"; false when none does.
bool GetPolySphereRadius(const MObject& mesh, float& radius);
/// A mesh for the mesh and sphere bases, a NURBS curve for the curve bases.
bool IsBaseObjectCompatible(const MObject& object, Core::OperatorType baseType);
/// Template distances to scene lengths: 1 / (centimetres per scene unit) x scale.
double GetTemplateDistanceFactor(double scale);

/// Builds the template (XML text, which begins with '<', or a file path) on the base objects offered (or on its own
/// stored base object) and returns the new name of the hair shape that ends the stack; empty after a Warning or a
/// reported failure. A template naming an operator that no node type makes is refused before anything is made.
/// Undoing the modifier reverts only its own steps: the stored base object and the operators are made outside it,
/// so a caller that undoes a load also removes the nodes the load made (the load command does).
MString CreateGroom(const std::wstring& pathOrXml, MDagModifier& modifier, const MObjectArray& baseObjects,
                    const MObject& faceComponent, double scale, double detail);
/// Saves the stack (its top row first, the base object(s) last) as the template file filePath with the extension
/// ".hvmaya" added when missing; base curve i becomes spline i. False for fewer than two nodes and, after a shown
/// error, for a stack that a load could not make again (a node whose operator grooms cannot hold or that no node
/// type makes, a stack that does not start with guides grown from its base, a node that takes no hair from the one
/// below it) and when the file cannot be written; nothing is written then.
bool GetGroomGeometry(const MObjectArray& stackNodes, int baseObjectCount, const MString& filePath,
                      const MString& thumbnailPath, bool optional);

/// The target that the groom-selection dialog's filter compares grooms with; null at load.
MObject& GroomTargetObject();
/// Whether the groom file fits the groom target object: a target is set, the template loads and its base item is
/// marked optional and is of the target's kind.
bool IsGroomApplicableToTarget(const std::wstring& path);

/// Registers the native MEL procedure "HvAddStrandOperator2" ("", node type name, 0): creates one node of that
/// type (a shape type under a new transform below the hair shape's) at the end of the selected node's stack, just
/// before the shape that ends it, selects it and returns its name.
void RegisterTemplateProcedures();
void DeregisterTemplateProcedures();

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
