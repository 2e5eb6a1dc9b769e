// The chunk-stream geometry file.
#include "Plugins/Prisk/Private/PxgGeometryFilePersister.h"

#include "Plugins/Prisk/Public/IWorldGeometry.h"

#include "NativeTools/AtomicFile.h"
#include "NativeTools/Log.h"
#include "NativeTools/MemoryStream.h"
#include "NativeTools/StringTools.h"

#include <climits>
#include <fstream>
#include <iterator>
#include <string>

namespace Zantiv::Plugins::Prisk
{

PxgGeometryFilePersister& PxgGeometryFilePersister::GetInstance()
{
    static PxgGeometryFilePersister persister;
    return persister;
}

bool PxgGeometryFilePersister::Save(IWorldGeometry& source, const wchar_t* path)
{
    if (path == nullptr)
    {
        return false;
    }
    MemoryOutputStream bytes;
    {
        const std::shared_ptr<IChunkOutputStream> stream = CreateChunkOutputStream(bytes);
        if (!source.Save(*stream))
        {
            return false;
        }
    }
    std::string error;
    if (!WriteFileAtomically(path, bytes.GetData(), &error))
    {
        ZANTIV_LOG_WARNING(L"Could not write {}: {}", path, ToWideString(error));
        return false;
    }
    return true;
}

bool PxgGeometryFilePersister::Load(IWorldGeometry& target, const wchar_t* path)
{
    if (path == nullptr)
    {
        return false;
    }
    std::ifstream file(ToNarrowString(std::wstring_view(path)), std::ios::binary);
    if (!file)
    {
        return false;
    }
    const std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad() || data.size() > static_cast<std::size_t>(INT_MAX))
    {
        return false;
    }
    MemoryInputStream bytes(data);
    const std::shared_ptr<IChunkInputStream> stream =
        CreateChunkInputStream(bytes, static_cast<std::int32_t>(data.size()));
    return target.Load(*stream);
}

} // namespace Zantiv::Plugins::Prisk
