// Persistent objects and their registry.
#include "NativeTools/Persistent.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"

#include <map>
#include <mutex>

namespace Zantiv
{

namespace
{

struct PersistentRegistry
{
    std::mutex mutex;
    std::map<std::uint32_t, IPersistent::Factory> factories;
};

PersistentRegistry& GetPersistentRegistry()
{
    static PersistentRegistry* registry = new PersistentRegistry();
    return *registry;
}

std::map<std::uint32_t, IPersistent::Factory>& Registry()
{
    return GetPersistentRegistry().factories;
}

bool ReadUInt32(IInputChunk& chunk, std::uint32_t& value)
{
    unsigned char bytes[4];
    if (chunk.Read(bytes, 4) != 4)
    {
        return false;
    }
    value = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
            (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return true;
}

bool WriteUInt32Chunk(IChunkOutputStream& stream, std::uint16_t chunkId, std::uint32_t value)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return WriteChunk(stream, chunkId, bytes);
}

} // namespace

bool IPersistent::Load(IChunkInputStream& stream)
{
    for (;;)
    {
        const std::shared_ptr<IInputChunk> chunk = stream.BeginChunk();
        if (chunk == nullptr)
        {
            return !stream.HasError();
        }
        if (!LoadChunk(*chunk) || stream.HasError())
        {
            return false;
        }
    }
}

bool IPersistent::LoadChunk(IInputChunk&)
{
    return true;
}

bool IPersistent::Register(std::uint32_t persistentId, Factory factory)
{
    std::lock_guard<std::mutex> lock(GetPersistentRegistry().mutex);
    // clang-format off
    if (!ZANTIV_CHECK(Registry().count( persistentId ) == 0))
    // clang-format on
    {
        return false;
    }
    Registry()[persistentId] = factory;
    return true;
}

IPersistent::Factory IPersistent::GetFactory(std::uint32_t persistentId)
{
    std::lock_guard<std::mutex> lock(GetPersistentRegistry().mutex);
    const auto found = Registry().find(persistentId);
    return found != Registry().end() ? found->second : nullptr;
}

bool IPersistent::Save(IChunkOutputStream& stream)
{
    // clang-format off
    if (!ZANTIV_CHECK(GetFactory( GetPersistentId() )))
    // clang-format on
    {
        return false;
    }
    return WriteUInt32Chunk(stream, 0, GetPersistentId()) && SaveChunks(stream);
}

bool IPersistent::Save(IChunkOutputStream& stream, std::uint16_t chunkId)
{
    const std::shared_ptr<IOutputChunk> chunk = stream.BeginChunk(chunkId);
    if (chunk == nullptr)
    {
        return false;
    }
    return Save(stream);
}

std::shared_ptr<IPersistent> IPersistent::Create(IChunkInputStream& stream, Factory factory)
{
    if (factory == nullptr)
    {
        std::uint32_t persistentId = 0;
        {
            const std::shared_ptr<IInputChunk> chunk = stream.BeginChunk();
            if (chunk == nullptr || chunk->GetId() != 0 || !ReadUInt32(*chunk, persistentId))
            {
                return nullptr;
            }
        }
        factory = GetFactory(persistentId);
        if (factory == nullptr)
        {
            ZANTIV_LOG_ERROR("No persistent class is registered with the id {}", persistentId);
            return nullptr;
        }
    }
    std::shared_ptr<IPersistent> object = factory();
    if (object == nullptr || !object->Load(stream) || stream.HasError())
    {
        return nullptr;
    }
    return object;
}

bool WritePersistentArray(IOutputChunk& chunk, const std::vector<std::shared_ptr<IPersistent>>& objects)
{
    IChunkOutputStream& stream = chunk.GetStream();
    if (!WriteUInt32Chunk(stream, 0, static_cast<std::uint32_t>(objects.size())))
    {
        return false;
    }
    for (const std::shared_ptr<IPersistent>& object : objects)
    {
        const bool written = object != nullptr ? object->Save(stream, 1) : WriteUInt32Chunk(stream, 2, 0);
        if (!written)
        {
            return false;
        }
    }
    return true;
}

bool ReadPersistentArray(IInputChunk& chunk, std::vector<std::shared_ptr<IPersistent>>& objects)
{
    IChunkInputStream& stream = chunk.GetStream();
    std::uint32_t count = 0;
    {
        const std::shared_ptr<IInputChunk> countChunk = stream.BeginChunk();
        if (countChunk == nullptr || !ReadUInt32(*countChunk, count))
        {
            return false;
        }
    }
    objects.clear();
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::shared_ptr<IInputChunk> element = stream.BeginChunk();
        if (element == nullptr)
        {
            return false;
        }
        if (element->GetId() == 2)
        {
            objects.push_back(nullptr);
            continue;
        }
        std::shared_ptr<IPersistent> object = IPersistent::Create(stream);
        if (object == nullptr)
        {
            return false;
        }
        objects.push_back(std::move(object));
    }
    return true;
}

} // namespace Zantiv
