// Walking an operator stack: which plug of a node carries the stack in or out, which nodes make up a shape's
// stack, and whether a shape is to be drawn given the selection (a stack shape shows its stack's end result only
// while no part of its stack upstream of another shape is selected, unless end results are always shown).
#pragma once

#include <maya/MFnDependencyNode.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The node's connected input guides, hair or strands plug (first connected in that order), else its guides plug
/// as found; a null plug for nodes outside the plug-in's type-id block.
MPlug GetConnectedInputStackPlug(const MFnDependencyNode& node);
/// The same for the output side.
MPlug GetConnectedOutputStackPlug(const MFnDependencyNode& node);

/// Whether the node is a shape that ends an operator stack: a DAG node of the plug-in whose input stack plug is
/// connected.
bool IsStackShape(const MObject& node);
/// The full names of the nodes of the shape's stack: the shape first, then each node feeding the previous one's
/// input stack plug, upstream; each node once.
MStringArray GetStackNodeNames(const MObject& shape);

/// The full names of the base shapes of the node's stack: the shape feeding the "distributionMesh" plug of the
/// node at the bottom of the stack (upstream through the stack plugs), else every mesh or NURBS curve feeding that
/// node (in connection order, each once); empty when none does.
MStringArray GetStackBaseShapeNames(const MObject& node);
/// The full name of the first node of the type (its type name) met from the node: downstream breadth first
/// through the destinations of its connected plugs, then upstream through its stack; empty when none is.
MString FindStackNodeOfType(const MObject& node, const MString& typeName);
/// The stack shape that ends the node's stack: the node itself when it is one, else the first met walking
/// downstream, depth first, through the destinations of the connected output guides, hair and strands plugs in
/// that order (each node once). When that walk ends without one (a branch that feeds no shape), the first met
/// the same way from each node below the node in turn. A null object when there is none.
MObject GetStackShape(const MObject& node);
/// The MEL call of the plug-in's procedure that names the shape ending the node's stack: "HvGetStackShape "
/// followed by the node's full name as a quoted MEL string.
MString GetStackShapeCommand(const MObject& node);

/// The transform above the shape that HvGetStackShape names for the node (its first parent); a null object when the
/// call fails, names no DAG node or the shape has no parent. Never throws.
MObject FindStackShapeTransform(const MObject& node);
/// The world matrix of the transform above the shape that ends the node's stack, the shape named by Maya's
/// HvGetStackShape procedure (GetStackShapeCommand); the identity when the stack has no shape or the shape has no
/// transform. When Maya refuses the call its status is returned and matrix is the identity.
MStatus GetStackShapeWorldMatrix(const MObject& node, MMatrix& matrix);

/// Whether the shape is drawn: its "forceDisplay" plug is on, or, for a stack shape, end results are shown or the
/// selection allows it (GetStackNodes); for another shape, an edit-guides shape in an edit mode, else the selection
/// alone.
bool IsStackNodeDisplayed(const MObject& shape);
/// Whether the shape is shown because of the selection in its stack: true when the shape is selected; false when
/// end results are shown and the shape is no stack shape; otherwise, of the selected nodes of its stack, whether
/// the first met walking upstream comes before any other DAG node (with nothing of its stack selected: the
/// stack-shape flag).
bool GetStackNodes(const MObject& shape, bool isStackShape);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
