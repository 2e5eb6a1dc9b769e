// TextureAccess: the UV sets of a Maya mesh seen per vertex. It lists the mesh's UV sets, triangulates the mesh
// with Maya's triangulation and gives each vertex one texture coordinate per UV set: the UV that Maya finds at
// the vertex's position (seams are not represented). It can also write a text report of the mesh's UVs. Every
// query leaves the mesh's current UV set as it found it.
//
// Failed Maya calls are reported through the assertion manager with the call's text and end the query with
// false, null or the default point; nothing is remembered as failed, so the next query reads again.
#pragma once

#include <maya/MIntArray.h>
#include <maya/MObject.h>
#include <maya/MPoint.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class MFnMesh;

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class TextureAccess
{
public:
    /// Reads the UV set names of the mesh; the mesh object must outlive the accessor. Always completes (a mesh
    /// that cannot be read has no channels).
    explicit TextureAccess(MObject* meshObject);
    TextureAccess(const TextureAccess&) = delete;
    TextureAccess& operator=(const TextureAccess&) = delete;

    /// Makes UV set c (0 for a negative c) the mesh's current set; false for a channel beyond the sets, a mesh
    /// without a current set, or a failed Maya call.
    bool SetChannel(int channel);
    /// Reads Maya's triangles; false after a reported failure.
    bool AllocFaces();
    /// Reads the per-vertex coordinates of channel c; false after a reported failure (nothing stored).
    bool AllocTextureCoordinates(int channel);
    /// The three vertex indices of every triangle; null when the mesh has none or cannot be read.
    const MIntArray* GetFaces();
    /// One (u, v, 0, 1) per vertex index up to the highest one a triangle uses; null when the channel cannot be
    /// selected or read.
    const MPoint* GetTextureCoordinates(int channel);
    /// The coordinate of corner k (0 to 2) of triangle f in channel c; (0, 0, 0, 1) when anything fails.
    MPoint GetTextureVertex(int face, int corner, int channel);
    MObject* GetObject() const { return meshObject_; }
    const MStringArray& GetChannelNames() const { return channelNames_; }
    int GetTriangleCount() const { return triangleCount_; }
    /// Replaces out with a text report of the UV sets; out unchanged after a reported failure.
    MStatus dump(std::string& out);

private:
    /// Runs read with channel c current, then makes the set that was current before current again.
    template <typename Read>
    bool WithChannel(int channel, Read&& read);
    MStatus DumpChannels(MFnMesh& fn, std::string& text);

    MObject* meshObject_;
    std::int32_t channelCount_ = 0;
    MStringArray channelNames_;
    std::int32_t triangleCount_ = 0;
    std::vector<MIntArray> faces_;
    std::map<std::int32_t, std::vector<MPoint>> textureCoordinates_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel

namespace Zantiv::Plugins
{

/// A new accessor over the mesh object (which must outlive it).
Autodesk::Maya::Hirsuvel::TextureAccess* CreateTextureAccess(MObject* mesh);
/// Destroys the accessor; null is ignored.
void DestroyTextureAccess(Autodesk::Maya::Hirsuvel::TextureAccess* access);
/// The per-vertex coordinates of the channel (negative channels read channel 0); null when it cannot be read.
const MPoint* GetTextureAccessCoordinates(Autodesk::Maya::Hirsuvel::TextureAccess* access, int channel);
/// The triangles' vertex indices (the channel is not used); null when the mesh has none.
const MIntArray* GetTextureAccessFaces(Autodesk::Maya::Hirsuvel::TextureAccess* access, int channel);

} // namespace Zantiv::Plugins
