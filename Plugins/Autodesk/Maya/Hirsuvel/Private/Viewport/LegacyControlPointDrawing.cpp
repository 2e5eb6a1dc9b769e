#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/LegacyControlPointDrawing.h"

#include "Private/GuideEditing/GuideControlPointsData.h"
#include "Private/Hair/IHair.h"

// GLEW alone declares OpenGL (gl.h before it would clash with files that load GL entry points).
#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{

// One GL_POINTS draw of the packed coordinates (size values per point).
template <class T>
void DrawPoints(const std::vector<T>& coordinates, int size, GLenum type)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(size, type, 0, coordinates.data());
    glDrawArrays(GL_POINTS, 0, GLsizei(coordinates.size() / std::size_t(size)));
    glDisableClientState(GL_VERTEX_ARRAY);
}

} // namespace

void DrawSelectedControlPoints(const Zantiv::Hirsuvel::GuideControlPointsData& controlPoints,
                               const StrandFlags& selection)
{
    std::vector<double> coordinates;
    const int count = std::min(controlPoints.GetControlPointCount(), int(selection.size()));
    for (int i = 0; i < count; ++i)
    {
        if (selection[std::size_t(i)])
        {
            const auto p = controlPoints.GetControlPoint(i);
            coordinates.insert(coordinates.end(), {double(p[0]), double(p[1]), double(p[2]), 1.0});
        }
    }
    DrawPoints(coordinates, 4, GL_DOUBLE);
}

void DrawAllControlPoints(const Zantiv::Hirsuvel::GuideControlPointsData& controlPoints)
{
    DrawSelectedControlPoints(controlPoints, StrandFlags(std::size_t(controlPoints.GetControlPointCount()), true));
}

void DrawSelectedEndControlPoints(const Zantiv::Hirsuvel::GuideControlPointsData& controlPoints,
                                  Zantiv::Hirsuvel::IHair& hair, Zantiv::Hirsuvel::IGuidesEditor& editor,
                                  const StrandFlags& selection)
{
    std::vector<float> coordinates;
    const int count = std::min({hair.GetStrandCount(), controlPoints.GetControlPointCount(), int(selection.size())});
    for (int strand = 0; strand < count; ++strand)
    {
        if (!selection[std::size_t(strand)])
        {
            continue;
        }
        Zantiv::Hirsuvel::Vector3 first{0.0f, 0.0f, 0.0f};
        Zantiv::Hirsuvel::Vector3 last{0.0f, 0.0f, 0.0f};
        int firstIndex = -1;
        int lastIndex = -1;
        controlPoints.ComputeStrandControlPoints(hair, editor, strand, first, last, firstIndex, lastIndex);
        if (firstIndex < 0 || lastIndex < 0)
        {
            continue; // no weighted vertex: the strand has no span
        }
        coordinates.insert(coordinates.end(), {first[0], first[1], first[2], last[0], last[1], last[2]});
    }
    DrawPoints(coordinates, 3, GL_FLOAT);
}

void DrawAllEndControlPoints(const Zantiv::Hirsuvel::GuideControlPointsData& controlPoints,
                             Zantiv::Hirsuvel::IHair& hair, Zantiv::Hirsuvel::IGuidesEditor& editor)
{
    DrawSelectedEndControlPoints(controlPoints, hair, editor,
                                 StrandFlags(std::size_t(controlPoints.GetControlPointCount()), true));
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
