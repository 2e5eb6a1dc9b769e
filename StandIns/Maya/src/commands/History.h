// Construction history: the nodes upstream of an object through its input connections, as listHistory lists them
// and delete -constructionHistory removes them.
#pragma once

#include <vector>

#include "StandIns/Maya/src/graph/Node.h"

namespace MayaHost
{

/// The objects whose history a command takes for a node: a transform stands for its shapes, any other node for
/// itself.
std::vector<Node*> HistoryRoots(Node& node);
/// The nodes upstream of the roots through input connections, nearest first, each once. DAG nodes upstream (other
/// shapes feeding these) are listed but not walked through; the scene's default nodes are left out.
std::vector<Node*> UpstreamNodes(const std::vector<Node*>& roots);
/// The same downstream, through output connections (listHistory -future).
std::vector<Node*> DownstreamNodes(const std::vector<Node*>& roots);

} // namespace MayaHost
