// Helpers shared by the simulation library's tests: virtual-table slots of interface operations, a logger that
// keeps what it is given, chunk streams in memory, and a model with the stand-in adapter's engine.
#pragma once

#include "Plugins/Prisk/Private/Library.h"
#include "Plugins/Prisk/Private/LoadAdapters.h"
#include "Plugins/Prisk/Private/Model.h"
#include "Plugins/Prisk/Public/IPhysicsEngineAdapter.h"

#include "Tests/Support/ScratchFolder.h"

#include "Core/IParameterContainer.h"
#include "NativeTools/ChunkStreams.h"
#include "NativeTools/DynamicLibrary.h"
#include "NativeTools/GlobalLogger.h"
#include "NativeTools/IWriter.h"
#include "NativeTools/Logger.h"
#include "NativeTools/MemoryStream.h"
#include "NativeTools/StringTools.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Zantiv::Plugins::Prisk::TestSupport
{

/// The index of a virtual operation in its class's virtual table (Itanium ABI: the member-function pointer holds
/// 1 + the byte offset of the entry); -1 for a function that is not virtual. A virtual destructor takes two
/// entries (complete and deleting) where it is declared.
template <typename MemberFunction>
std::ptrdiff_t VirtualSlot(MemberFunction function)
{
    static_assert(sizeof(MemberFunction) == 2 * sizeof(std::ptrdiff_t), "an Itanium member-function pointer");
    std::ptrdiff_t raw[2];
    std::memcpy(raw, &function, sizeof raw);
    if ((raw[0] & 1) == 0)
    {
        return -1;
    }
    return (raw[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

/// Installs itself as this library's logger for its lifetime and keeps every record (level and UTF-8 text).
class LogCapture
{
public:
    struct Entry
    {
        Log::Level level;
        std::string message;
    };

    LogCapture()
        : logger_(Log::Level::Debug)
        , previous_(Log::GetLogger())
    {
        logger_.writers.push_back(std::make_shared<Writer>(*this));
        Log::SetLogger(&logger_);
    }
    ~LogCapture() { Log::SetLogger(previous_ == Log::GetDefaultLogger() ? nullptr : previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// The texts logged at level.
    std::vector<std::string> At(Log::Level level) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> texts;
        for (const Entry& entry : entries_)
        {
            if (entry.level == level)
            {
                texts.push_back(entry.message);
            }
        }
        return texts;
    }

    std::vector<std::string> Warnings() const { return At(Log::Level::Warning); }

private:
    class Writer : public Log::IWriter
    {
    public:
        explicit Writer(LogCapture& owner)
            : owner_(owner)
        {
        }
        void Write(const Log::Record& record) override
        {
            std::lock_guard<std::mutex> lock(owner_.mutex_);
            owner_.entries_.push_back({record.level, ToNarrowString(std::wstring_view(record.message))});
        }

    private:
        LogCapture& owner_;
    };

    Log::Logger logger_;
    Log::ILogger* previous_;
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

/// The bytes of a chunk stream written by write.
inline std::string WriteChunks(const std::function<void(IChunkOutputStream&)>& write)
{
    MemoryOutputStream bytes;
    const auto stream = CreateChunkOutputStream(bytes);
    write(*stream);
    return bytes.TakeData();
}

/// Runs read over a chunk stream of the bytes and returns its answer.
inline bool ReadChunks(const std::string& data, const std::function<bool(IChunkInputStream&)>& read)
{
    MemoryInputStream bytes(data);
    const auto stream = CreateChunkInputStream(bytes, static_cast<std::int32_t>(data.size()));
    return read(*stream);
}

/// Appends value's bytes to the chunk.
template <typename T>
void Put(IOutputChunk& chunk, const T& value)
{
    chunk.Write(&value, static_cast<int>(sizeof(T)));
}

/// Every prefix of the bytes shorter than the whole, for truncation tests (at most limit of them, evenly spread).
inline std::vector<std::string> Truncations(const std::string& data, std::size_t limit = 64)
{
    std::vector<std::string> prefixes;
    const std::size_t step = data.size() > limit ? data.size() / limit : 1;
    for (std::size_t length = 0; length < data.size(); length += step)
    {
        prefixes.push_back(data.substr(0, length));
    }
    return prefixes;
}

/// The folder of the stand-in adapter library (the simulation library's build folder).
inline std::wstring GetAdapterFolder()
{
    return ToWideString(HV_PRISK_ADAPTER_DIR);
}

/// Hands the adapter library this program's default globals again when a test that installed its own (a log
/// capture, a check recorder) and loaded the adapter ends. Declare it before those.
struct AdapterGlobalsReset
{
    ~AdapterGlobalsReset() { LoadAdapters(AdapterKind_Cuda, GetAdapterFolder()); }
};

/// The call log of an engine made by the stand-in adapter library.
inline std::string GetEngineCallLog(const IPhysicsEngineAdapter* engine)
{
    const DynamicLibrary adapter =
        DynamicLibrary::Load(L"Zantiv.Plugins.Prisk.FlexAdapterCuda", GetAdapterFolder(), nullptr);
    using GetLog = const char* (*)(const IPhysicsEngineAdapter*);
    const auto getLog = reinterpret_cast<GetLog>(adapter.GetSymbol("GetEngineCallLog"));
    return getLog != nullptr ? std::string(getLog(engine)) : std::string();
}

/// One library for a test program, made from a folder without an adapter library (the warning that says so is
/// not shown).
inline Library& GetLibraryWithoutAdapter()
{
    static const Zantiv::Testing::ScratchFolder emptyFolder("prisk-no-adapter");
    static Library* library = []
    {
        LogCapture quiet;
        return new Library(AdapterKind_Cuda, emptyFolder.Path().wstring());
    }();
    return *library;
}

/// A model on a library with the stand-in adapter and its engine enabled.
class ModelWithEngine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(model.EnablePhysics("FlexAdapter", true));
        engine = model.GetPhysicsEngine(0);
    }

    std::string CallLog() const { return GetEngineCallLog(engine); }

    void SetParameter(const char* name, float value)
    {
        Core::IParameterContainer* parameters = model.GetActivePhysicsParameters();
        parameters->SetFloat(parameters->GetParameterIndex(name), value);
    }
    void SetParameter(const char* name, int value)
    {
        Core::IParameterContainer* parameters = model.GetActivePhysicsParameters();
        parameters->SetInt(parameters->GetParameterIndex(name), value);
    }

    AdapterGlobalsReset reset;
    Library library{AdapterKind_Cuda, GetAdapterFolder()};
    Model model{library};
    IPhysicsEngineAdapter* engine = nullptr;
};

} // namespace Zantiv::Plugins::Prisk::TestSupport
