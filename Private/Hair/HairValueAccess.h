// Single-value access to a hair for scripts, the hair simulator and operators that create channels: each function
// reads or writes one value through the range operations of IHair and turns a refused call into a neutral value.
#pragma once

#include "Private/Hair/IHair.h"

#include <string>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

// The strand's point count; -1 when the hair refuses.
int IHair_GetStrandPointCount(const IHair& hair, int strand);

// Every point of the strand in the given space; empty when the hair refuses the read. A point count the hair
// refuses (-1) cannot size the vector: std::length_error.
std::vector<Vector3> IHair_GetStrandPoints(const IHair& hair, int strand, int space);

// The strand's strand-to-object transform; the identity when the hair refuses.
StrandTransform IHair_GetStrandTransform(const IHair& hair, int strand);

// The strand's value in a per-strand channel; 0 when refused.
float IHair_GetStrandChannelData(const IHair& hair, int channel, int strand);
// The value of a strand point in a per-vertex channel; 0 when refused or when the strand has no first vertex.
float IHair_GetStrandChannelData(const IHair& hair, int channel, int strand, int point);
// The vertex's value in a per-vertex channel; 0 when refused.
float IHair_GetVertexChannelData(const IHair& hair, int channel, int vertex);

// Stores one per-strand value; a refusal is ignored.
void IHair_SetStrandChannelData(IHair& hair, int channel, int strand, float value);
// Stores the value of a strand point in a per-vertex channel; nothing is written when the strand has no first
// vertex or the hair refuses.
void IHair_SetStrandChannelData(IHair& hair, int channel, int strand, int point, float value);

// Sets every value of channels firstChannel .. firstChannel + channelCount - 1 of the type (PerStrand, anything
// else per vertex) to value; a channel count of -1 means every channel from firstChannel on. Channels the hair
// refuses are skipped.
void IHair_SetStrandChannelAllData(IHair& hair, IHair::StrandDataType type, int firstChannel, int channelCount,
                                   float value);

// A channel name of the type that no channel has: the base name when it is free, else the base name followed by
// 1, 2, 3, ... (the first free one). Names are compared exactly and whole; the result is not cut to the stored
// length. Never fails.
std::wstring GetUniqueStrandChannelName(const IHair& hair, IHair::StrandDataType type, const std::wstring& baseName);

} // namespace Hirsuvel
} // namespace Zantiv
