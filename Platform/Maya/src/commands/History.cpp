// Construction history.
#include "Platform/Maya/src/commands/History.h"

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

std::vector<Node*> UpstreamNodes(const std::vector<Node*>& roots)
{
    std::vector<Node*> found;
    std::vector<Node*> queue(roots.begin(), roots.end());
    for (std::size_t next = 0; next < queue.size(); ++next)
        for (const auto& c : queue[next]->inputs)
        {
            Node* source = c->srcNode.get();
            if (!source->alive || source->isDefault || std::find(roots.begin(), roots.end(), source) != roots.end() ||
                std::find(found.begin(), found.end(), source) != found.end())
                continue;
            found.push_back(source);
            if (!source->type->isDag)
                queue.push_back(source);
        }
    return found;
}

} // namespace MayaHost
