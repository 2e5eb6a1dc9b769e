// The chunk-stream geometry file: a world geometry's state chunks written directly into a file, without header
// or trailer.
#pragma once

#include "Plugins/Prisk/Private/IGeometryFilePersister.h"

namespace Zantiv::Plugins::Prisk
{

class PxgGeometryFilePersister : public IGeometryFilePersister
{
public:
    /// The process-wide instance (thread-safe creation).
    static PxgGeometryFilePersister& GetInstance();

    /// Writes source's state chunks to a file beside path and renames it over path once complete; false, with
    /// path untouched, when the state cannot be written or the file cannot be replaced (a null path included).
    bool Save(IWorldGeometry& source, const wchar_t* path) override;
    /// Reads the state chunks of the file at path into target; false when the file cannot be read (nothing
    /// changed then) or the state does not load (what loaded before the failure stays).
    bool Load(IWorldGeometry& target, const wchar_t* path) override;
};

} // namespace Zantiv::Plugins::Prisk
