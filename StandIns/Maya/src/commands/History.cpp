// Construction history.
#include "StandIns/Maya/src/commands/History.h"

#include <algorithm>

namespace MayaHost
{

std::vector<Node*> HistoryRoots(Node& node)
{
    if (!node.type->isA("transform"))
        return {&node};
    std::vector<Node*> roots;
    for (Node* child : node.children)
        if (child->type->isShape)
            roots.push_back(child);
    return roots;
}

namespace
{
std::vector<Node*> Walk(const std::vector<Node*>& roots, bool upstream)
{
    std::vector<Node*> found;
    std::vector<Node*> queue(roots.begin(), roots.end());
    for (std::size_t next = 0; next < queue.size(); ++next)
        for (const auto& c : upstream ? queue[next]->inputs : queue[next]->outputs)
        {
            Node* other = upstream ? c->srcNode.get() : c->dstNode.get();
            if (!other->alive || other->isDefault || std::find(roots.begin(), roots.end(), other) != roots.end() ||
                std::find(found.begin(), found.end(), other) != found.end())
                continue;
            found.push_back(other);
            if (!other->type->isDag)
                queue.push_back(other);
        }
    return found;
}
} // namespace

std::vector<Node*> UpstreamNodes(const std::vector<Node*>& roots)
{
    return Walk(roots, true);
}

std::vector<Node*> DownstreamNodes(const std::vector<Node*>& roots)
{
    return Walk(roots, false);
}

} // namespace MayaHost
