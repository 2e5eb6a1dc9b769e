#include "Plugins/Autodesk/Maya/Hirsuvel/Arnold/CurveStrands.h"

#include "Private/Hair/IHair.h"

#include <ai.h>

#include <algorithm>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

CurveStrands SelectCurveStrands(const ::Zantiv::Hirsuvel::IHair& hair, bool linear, const char* linearMessage,
                                const char* cubicMessage)
{
    CurveStrands selected;
    const int count = std::max(hair.GetStrandCount(), 0);
    selected.hairStrandCount = count;
    std::vector<int> counts(static_cast<std::size_t>(count)), firsts(static_cast<std::size_t>(count));
    if (count > 0 && (!hair.GetStrandPointCounts(0, count, counts.data()) ||
                      !hair.GetStrandFirstVertexIndices(0, count, firsts.data())))
    {
        AiMsgError("%s", "[Hirsuvel] The point counts of the hair cannot be read: no strand is exported");
        return selected;
    }
    const int minimum = linear ? 2 : 4;
    for (int s = 0; s < count; ++s)
    {
        const int n = counts[std::size_t(s)];
        if (n < minimum)
        {
            const char* message = linear ? linearMessage : cubicMessage;
            if (message != nullptr)
            {
                AiMsgError("%s", message);
            }
            continue;
        }
        selected.strands.push_back(s);
        selected.pointCounts.push_back(n);
        selected.firstVertices.push_back(firsts[std::size_t(s)]);
        selected.vertexCount += n;
    }
    return selected;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
