// Legacy drawing of the Maya layer's hair for the legacy viewport: strands as line strips or points, and flagged
// vertices as points, through OpenGL's fixed-function client arrays.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"

// GLEW first: batched with files that load GL entry points, it must come before gl.h.
#include <GL/glew.h>

#include <GL/gl.h>

#include <algorithm>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

static_assert(sizeof(Zantiv::Hirsuvel::Vector3) == 3 * sizeof(GLfloat), "points are drawn as three floats");
static_assert(sizeof(MPoint) == 4 * sizeof(GLdouble), "host points are drawn as four doubles");

void Hair::DrawStrands(int firstStrand, int count, bool asPoints) const
{
    glMatrixMode(GL_MODELVIEW);
    glEnableClientState(GL_VERTEX_ARRAY);
    const bool transformed = UsesPerStrandTransformations();
    const int end = std::min(firstStrand + std::max(count, 0), GetStrandCount());
    std::vector<Vector3> points;
    for (int strand = std::max(firstStrand, 0); strand < end; ++strand)
    {
        int pointCount = 0;
        if (!GetStrandPointCounts(strand, 1, &pointCount) || pointCount <= 0)
        {
            continue;
        }
        points.resize(std::size_t(pointCount));
        if (!GetStrandPoints(strand, 0, pointCount, points.data(), Zantiv::Hirsuvel::CoordinateSpace_Strand))
        {
            continue;
        }
        if (transformed)
        {
            // Host matrices are row-vector matrices with the translation in row 3: OpenGL's column-major layout.
            const MMatrix transform = GetStrandTransform(strand);
            glPushMatrix();
            glMultMatrixd(&transform.matrix[0][0]);
        }
        glVertexPointer(3, GL_FLOAT, 0, points.data());
        glDrawArrays(asPoints ? GL_POINTS : GL_LINE_STRIP, 0, pointCount);
        if (transformed)
        {
            glPopMatrix();
        }
    }
    glDisableClientState(GL_VERTEX_ARRAY);
}

void Hair::DrawSelectedVertices(const StrandFlags& vertexFlags) const
{
    std::vector<MPoint> selected;
    const int strandCount = GetStrandCount();
    for (int strand = 0; strand < strandCount; ++strand)
    {
        int pointCount = 0;
        if (!GetStrandPointCounts(strand, 1, &pointCount))
        {
            continue;
        }
        const int first = GetVertexIndex(strand, 0);
        for (int point = 0; point < pointCount; ++point)
        {
            const std::size_t vertex = std::size_t(first + point);
            if (vertex < vertexFlags.size() && vertexFlags[vertex])
            {
                selected.push_back(GetStrandPointInObjectCoordinates(strand, point));
            }
        }
    }
    if (selected.empty())
    {
        return;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(4, GL_DOUBLE, 0, selected.data());
    glDrawArrays(GL_POINTS, 0, GLsizei(selected.size()));
    glDisableClientState(GL_VERTEX_ARRAY);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
