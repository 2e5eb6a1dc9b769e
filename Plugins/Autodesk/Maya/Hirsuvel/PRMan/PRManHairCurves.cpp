#include "Plugins/Autodesk/Maya/Hirsuvel/PRMan/PRManHairCurves.h"

#include "Plugins/Hirsuvel/Private/IHair__deprecated.h"
#include "Private/Hair/IHair.h"

#include <RixInterfaces.h>
#include <ri.h>

#include <algorithm>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{

using ::Zantiv::Hirsuvel::IHair;
using ::Zantiv::Hirsuvel::Vector3;

/// Whether a strand of n points fits cubic segments: the remainder of n - 4 by 3 (truncating) is 0.
bool FitsCubic(int n)
{
    return (n - 4) % 3 == 0;
}

/// The widths of one strand at its m varying positions: width trunc((j / (m - 1)) · (n - 1)) in single precision,
/// the first width for a single position, 0.5 without widths.
void AppendWidths(const std::vector<float>& vertexWidths, int n, int m, std::vector<float>& widths)
{
    for (int j = 0; j < m; ++j)
    {
        if (vertexWidths.empty())
        {
            widths.push_back(0.5f);
            continue;
        }
        const float position = m == 1 ? 0.0f : (float(j) / float(m - 1)) * float(n - 1);
        widths.push_back(vertexWidths[std::size_t(std::clamp(int(position), 0, n - 1))]);
    }
}

/// The root texture coordinates of every strand from the hair's channel 0 read per strand; zeros without one.
std::vector<Vector3> RootCoordinates(const IHair& hair, int strands)
{
    std::vector<Vector3> coordinates(std::size_t(strands), Vector3(0.0f, 0.0f, 0.0f));
    if (strands > 0 && hair.GetTextureCoordinateChannelCount() > 0 &&
        !hair.GetTextureCoordinates(0, 0, strands, coordinates.data(), IHair::StrandDataType::PerStrand))
    {
        coordinates.assign(std::size_t(strands), Vector3(0.0f, 0.0f, 0.0f));
    }
    return coordinates;
}

void Warn(RixMessages* messages, const char* text)
{
    if (messages != nullptr)
    {
        messages->Warning("%s", text);
    }
}

/// The strands to emit (2 points or more) and the basis they take.
std::vector<int> SelectStrands(const std::vector<int>& counts, PRManHairCurves& curves, RixMessages* messages)
{
    std::vector<int> selected;
    bool skipped = false;
    for (std::size_t f = 0; f < counts.size(); ++f)
    {
        const int n = counts[f];
        if (n < 2)
        {
            skipped = true;
            continue;
        }
        if (curves.basis == "cubic" && !FitsCubic(n))
        {
            Warn(messages, "Invalid hair point count for cubic curves, falling back to linear!");
            curves.basis = "linear";
        }
        selected.push_back(int(f));
    }
    if (skipped)
    {
        Warn(messages, "Strands of fewer than 2 points are left out!");
    }
    return selected;
}

} // namespace

PRManHairCurves BuildPRManHairCurves(const IHair& hair, const Plugins::Hirsuvel::IHair__deprecated* older,
                                     RixMessages* messages)
{
    PRManHairCurves curves;
    const int count = std::max(hair.GetStrandCount(), 0);
    std::vector<int> counts(static_cast<std::size_t>(count)), firsts(static_cast<std::size_t>(count));
    if (count > 0 && (!hair.GetStrandPointCounts(0, count, counts.data()) ||
                      !hair.GetStrandFirstVertexIndices(0, count, firsts.data())))
    {
        if (messages != nullptr)
        {
            messages->Error("%s", "Unable to read the hair's point counts!");
        }
        return curves;
    }
    const std::vector<int> strands = SelectStrands(counts, curves, messages);
    const std::vector<Vector3> coordinates = older == nullptr ? RootCoordinates(hair, count) : std::vector<Vector3>();
    const bool cubic = curves.basis == "cubic";
    std::vector<Vector3> points;
    std::vector<float> vertexWidths;
    for (const int f : strands)
    {
        const int n = counts[std::size_t(f)];
        curves.index.push_back(f);
        curves.vertexCounts.push_back(n);
        points.assign(std::size_t(n), Vector3(0.0f, 0.0f, 0.0f));
        if (!hair.GetStrandPoints(f, 0, n, points.data(), ::Zantiv::Hirsuvel::CoordinateSpace_Object))
        {
            points.assign(std::size_t(n), Vector3(0.0f, 0.0f, 0.0f));
        }
        for (const Vector3& p : points)
        {
            curves.points.insert(curves.points.end(), {p[0], p[1], p[2]});
        }
        vertexWidths.clear();
        if (hair.HasWidths())
        {
            vertexWidths.resize(std::size_t(n));
            if (!hair.GetWidths(firsts[std::size_t(f)], n, vertexWidths.data()))
            {
                vertexWidths.clear();
            }
        }
        AppendWidths(vertexWidths, n, cubic ? (n - 4) / 3 + 2 : n, curves.widths);
        if (older != nullptr)
        {
            const MPoint uv = older->GetTextureCoordinate(f, 0, 0);
            curves.scalpS.push_back(float(uv.x));
            curves.scalpT.push_back(float(uv.y));
        }
        else
        {
            curves.scalpS.push_back(coordinates[std::size_t(f)][0]);
            curves.scalpT.push_back(coordinates[std::size_t(f)][1]);
        }
    }
    return curves;
}

void EmitPRManHairCurves(PRManHairCurves& curves)
{
    RiTransformBegin();
    RiCurves(curves.basis.c_str(), RtInt(curves.vertexCounts.size()), curves.vertexCounts.data(), RI_NONPERIODIC, RI_P,
             curves.points.data(), RI_WIDTH, curves.widths.data(), "uniform float scalpS", curves.scalpS.data(),
             "uniform float scalpT", curves.scalpT.data(), "uniform int index", curves.index.data(), RI_NULL);
    RiTransformEnd();
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
