#include "Private/Operators/Strands/OperatorUtilities.h"

#include "NativeTools/StringTools.h"
#include "Private/Hair/Utilities.h"

#include <string_view>

namespace Zantiv
{
namespace Hirsuvel
{

unsigned GetStrandRandomKey(const IHair& hair, int strand)
{
    unsigned id = 0;
    if (hair.HasStrandIds() && hair.GetStrandIds(strand, 1, &id))
    {
        return id;
    }
    return unsigned(strand);
}

std::string ToNarrowPattern(const wchar_t* pattern)
{
    if (pattern == nullptr)
    {
        return std::string();
    }
    return ToNarrowStringLossy(std::wstring_view(pattern));
}

void PrepareVerticesForWriting(IHair& hair)
{
    if (hair.GetVertexCount() <= 0)
    {
        return;
    }
    const int space = hair.GetCoordinateSpace();
    Vector3 vertex(0.0f, 0.0f, 0.0f);
    if (hair.GetVertices(0, 1, &vertex, space))
    {
        hair.SetVertices(0, 1, &vertex, space);
    }
}

void PrepareWidthsForWriting(IHair& hair)
{
    if (!hair.HasWidths() || hair.GetVertexCount() <= 0)
    {
        return;
    }
    float width = 0.0f;
    if (hair.GetWidths(0, 1, &width))
    {
        hair.SetWidths(0, 1, &width);
    }
}

void PrepareRotationAnglesForWriting(IHair& hair)
{
    if (!hair.IsUsingPerStrandRotationAngles() || hair.GetStrandCount() <= 0)
    {
        return;
    }
    float angle = 0.0f;
    if (hair.GetPerStrandRotationAngles(0, 1, &angle))
    {
        hair.SetPerStrandRotationAngles(0, 1, &angle);
    }
}

bool IsChannelUsable(const StrandChannelSelector& selector, const IHair& hair, const IPolygonMeshSA* mesh,
                     std::string& reason)
{
    switch (selector.type)
    {
    case StrandChannelSelector::Type_None:
        return true;
    case StrandChannelSelector::Type_PerStrand:
    case StrandChannelSelector::Type_PerVertex:
        if (selector.index < 0 || !selector.IsValidFor(hair))
        {
            reason = selector.type == StrandChannelSelector::Type_PerStrand ? "the hair has no per-strand channel "
                                                                            : "the hair has no per-vertex channel ";
            reason += std::to_string(selector.index);
            return false;
        }
        return true;
    case StrandChannelSelector::Type_VertexColor:
        if (mesh == nullptr)
        {
            reason = "there is no distribution mesh for the vertex colour set";
            return false;
        }
        if (!hair.HasSurfaceDependency())
        {
            reason = "the hair keeps no surface positions for the vertex colour set";
            return false;
        }
        if (selector.index < 0 || selector.index >= mesh->GetVertexColorChannelCount())
        {
            reason = "the distribution mesh has no vertex colour set " + std::to_string(selector.index);
            return false;
        }
        return true;
    default:
        reason = "the channel type " + std::to_string(selector.type) + " is not known";
        return false;
    }
}

void ComputeStrandSpaceFrames(const HairBaseSA& hair, int strand, const IPolygonMeshSA* mesh, const Vector3* points,
                              int count, StrandTransform* frames)
{
    const bool fixedUp = hair.UsesFixedFrameUpVectorFlag();
    const Vector3 up = fixedUp ? Vector3(0.0f, 1.0f, 0.0f) : hair.GetStrandUpVector(strand, mesh);
    ComputeStrandPointFrames(points, count, frames, up, fixedUp);
}

const HairBaseSA* AsHairBase(const IHair& hair)
{
    return dynamic_cast<const HairBaseSA*>(&hair);
}

HairBaseSA* AsHairBase(IHair& hair)
{
    return dynamic_cast<HairBaseSA*>(&hair);
}

} // namespace Hirsuvel
} // namespace Zantiv
