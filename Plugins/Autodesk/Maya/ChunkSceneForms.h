// How the plug-in's data types keep chunks in scene files: the arguments of an argument-list chunk stream written
// as MEL text that reads back into the same arguments, and a chunk reader over the bytes of one value in Maya's
// binary scene stream.
#pragma once

#include "NativeTools/ChunkStreams.h"

#include <maya/MArgList.h>

#include <functional>
#include <istream>
#include <ostream>

namespace Zantiv::Plugins::Autodesk::Maya
{

/// Writes each argument followed by a blank: chunk markers, integers and the payload strings the chunk stream
/// quoted already as they are, any other argument quoted (with quotes and backslashes escaped). Answers whether the
/// stream is still good.
bool WriteChunkArguments(std::ostream& out, const MArgList& arguments);

/// Runs read over a chunk stream limited to the length bytes at the stream's position and leaves the stream just
/// after them. False when length does not fit the chunk reader, the bytes cannot be read, or read answers false.
bool ReadBinaryChunks(std::istream& in, unsigned length, const std::function<bool(IChunkInputStream&)>& read);

} // namespace Zantiv::Plugins::Autodesk::Maya
