// PRT files of a world geometry's particle recording: one file per recorded frame, named "{base}_{frame}.prt",
// with the particle positions, their displacement since the previous frame and their index, and the particle
// size; and such a series read back into a world geometry's recording.
#pragma once

#include "Plugins/Prisk/Private/IGeometryFilePersister.h"

#include <cstdint>
#include <string>

namespace Zantiv::Plugins::Prisk
{

class PrtGeometryFilePersister : public IGeometryFilePersister
{
public:
    /// The process-wide instance (thread-safe creation).
    static PrtGeometryFilePersister& GetInstance();

    /// Writes frame k of source's particle recording (at start + k × interval) to "{base}_{k}.prt", base being
    /// path without its extension, each file beside its target and renamed into place. Metadata "author" and
    /// "particleSize" (map 267, read as float whatever its data type; 1 without it); channels "Position",
    /// "Velocity" (the position minus the same particle's position in the previous frame, zero for a particle the
    /// previous frame did not have) and "ID" (the index). A world geometry without a particle recording is
    /// reported ("source.GetRecordedGeometryType() == GeometryType_Particles") and false; so is a frame that
    /// cannot be written (Warning; frames written before stay). An empty recording writes nothing and is true.
    bool Save(IWorldGeometry& source, const wchar_t* path) override;

    /// Reads a series into target: from path when it names a file (the series continues with the following
    /// numbers of its base, the text before the last '_'), else from frame 0 of path without its extension; false
    /// with nothing changed when neither exists. target becomes a particles geometry with a recording from time 0
    /// every 1/30 s holding one sample per file, up to the first missing number; map 267 becomes the first
    /// non-zero "particleSize" found (0 without one). A file that cannot be read (damaged, no "Position", a
    /// "particleSize" that is not one float) ends the load with false and a Warning; the frames read before stay
    /// and map 267 is not set.
    bool Load(IWorldGeometry& target, const wchar_t* path) override;

    /// "{base}_{frame}.prt".
    static std::wstring GetFramePath(const std::wstring& base, std::uint64_t frame);
};

} // namespace Zantiv::Plugins::Prisk
