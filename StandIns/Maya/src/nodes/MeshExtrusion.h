// Extruding faces of a mesh: the faces move off the surface (along their normals by a distance, and by an offset)
// and walls of quads join them to where they were, in as many rows as the divisions. Faces kept together move as
// connected regions with walls only on the regions' borders (the vertices inside a region move, those on its border
// are copied); apart, each face moves alone.
#pragma once

#include <vector>

#include <maya/MStatus.h>
#include <maya/MVector.h>

namespace MayaHost
{

class MeshGeometry;

struct ExtrusionSettings
{
    bool keepFacesTogether = true;
    int divisions = 1;
    /// Along the normal (object space): each face's, or for faces kept together the average of the region's.
    double distance = 0.0;
    /// Added to every moved point (object space).
    MVector offset;
};

/// Extrudes the faces (indices of polygons; those out of range are passed over) of the mesh in place. The moved
/// faces keep their UVs; the walls get none. Fails with kInvalidParameter for divisions below 1.
MStatus ExtrudeFaces(MeshGeometry& mesh, const std::vector<int>& faces, const ExtrusionSettings& settings);

} // namespace MayaHost
