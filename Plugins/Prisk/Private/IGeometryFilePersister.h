// Geometry file persisters: writers and readers of a world geometry's state or recording as files.
#pragma once

namespace Zantiv::Plugins::Prisk
{

class IWorldGeometry;

/// Slot order fixed; no destructor slot (persisters are process-wide). Paths are wide text, UTF-8 on disk.
class IGeometryFilePersister
{
public:
    virtual bool Save(IWorldGeometry& source, const wchar_t* path) = 0;
    virtual bool Load(IWorldGeometry& target, const wchar_t* path) = 0;

protected:
    ~IGeometryFilePersister() = default;
};

} // namespace Zantiv::Plugins::Prisk
