// The host functions through which the common plug-in layer samples texture maps on Maya plugs: the tiles of a
// tiled (UDIM) file texture loaded once into a cache and read per sample, Maya's dynamics evaluation of other 2D
// textures, and shading-network sampling in bounded chunks for everything else. A map plug that is not connected,
// or whose sampling fails, gives its own colour. Also the host's answers to the common layer's questions about
// maps and lengths.
//
// Failed Maya calls are reported through the assertion manager with the call's text; nothing throws.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureTileTable.h"

#include <maya/MPoint.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace Zantiv::Plugins
{

using Autodesk::Maya::Hirsuvel::LockedPlug;

/// Most points handed to Maya's shading-network sampling at once.
constexpr int ShadingNetworkChunkSize = 262144;

/// The point counts of the chunks in which count points are sampled through a shading network.
std::vector<int> ShadingNetworkChunks(int count);

/// Fills the cache with the tile images of a UDIM file texture feeding the plug (replacing tiles cached under the
/// same ids); nothing for other maps or a null cache. A tile whose file cannot be read stays empty.
void Evaluate(const LockedPlug* p, TextureTileCache* tiles);
/// The colour of the cached tile pixel at the point's (x, y) as (u, v), 8-bit channels divided by 256; white when
/// the tile is not cached, is empty or has fewer pixels than its size says, or the point finds no tile.
Vector3 Evaluate3(const TextureTileCache* tiles, const MPoint& point);
/// The same for n points whose (u, v) are the first two of every stride doubles from uv, into out.
void Evaluate3(const TextureTileCache* tiles, const double* uv, int n, int stride, Vector3* out);
/// The colours of n texture points into out: the plug's own colour when it is not connected; from the tile cache
/// (when given) for a UDIM file texture; through Maya's dynamics evaluation for other 2D textures; else through
/// shading-network sampling, chunk by chunk, a failed chunk taking the plug's own colour.
void Evaluate3(const LockedPlug* p, const MPoint* points, int n, Vector3* out, const TextureTileCache* tiles);
/// n triples (u, v, w) as points (u, v, w, 1), then as Evaluate3.
void EvaluateBatch(const LockedPlug* p, const float* uvw, int n, Vector3* out, const TextureTileCache* tiles);
/// The mean of the colour at one point, without a tile cache.
float EvaluateTextureValue(const LockedPlug* p, const MPoint& point);
/// The colour at one point, without a tile cache.
Vector3 EvaluateTextureColor(const LockedPlug* p, const MPoint& point);
/// The mean of the cached-tile colour at the point.
float EvaluateTileValue(const TextureTileCache* tiles, const MPoint& point);
/// Maya's dynamics 2D texture evaluation at the points' (x, y), under the plug's mutex; on failure out is not
/// touched, and only as many outputs as Maya gives colours are written.
void EvaluateTexturePoints(const LockedPlug* p, int n, const MPoint* points, Vector3* out);
/// The plug's own colour (its three children read as floats); black when they cannot be read.
Vector3 GetPlugColor(const MPlug& plug);

/// Whether map sampling waits for surface positions: Maya samples maps at once.
bool ReturnFalse();
/// Whether texture maps change over time: not in Maya.
bool IsTextureMapAnimated();
/// The host's scale of default lengths.
float GetDefaultLengthScale();

} // namespace Zantiv::Plugins
