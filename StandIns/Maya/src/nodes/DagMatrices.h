// The matrices every DAG node carries (matrix, worldMatrix, parentMatrix and their inverses), computed by the host
// from transform attributes and DAG paths, and the helpers that give a path's inclusive matrix.
#pragma once

#include <vector>

#include <maya/MMatrix.h>

namespace MayaHost
{

class Node;

/// Adds the DAG attributes to the node type being initialised.
void InitializeDagAttributes();
/// The node's local matrix: the composed transformation of a transform, the identity for other DAG nodes.
MMatrix LocalMatrix(Node& node);
/// The product of the local matrices along a path, leaf first (child * parent * ...).
MMatrix InclusiveMatrix(const std::vector<Node*>& path);
/// As InclusiveMatrix without the last node.
MMatrix ExclusiveMatrix(const std::vector<Node*>& path);
/// The world matrix of a DAG node's first instance, and that of its parent (identity at the top).
MMatrix WorldMatrix(const Node& node);
MMatrix ParentWorldMatrix(const Node& node);

} // namespace MayaHost
