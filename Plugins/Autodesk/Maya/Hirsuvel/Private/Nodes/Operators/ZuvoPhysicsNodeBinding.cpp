// The physics node's binding of the solver library: the once-only load into the solver table and the log
// callback the library reports through.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ZuvoPhysicsNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/PluginState.h"

#include "NativeTools/Log.h"
#include "NativeTools/PathTools.h"
#include "NativeTools/Profiler.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"
#include "Zuvo/ZuvoWrapper/Library.h"
#include "Zuvo/ZuvoWrapper/LibraryErrors.h"

#include <exception>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{
/// The bin folder beside the folder the plug-in was loaded from, ending with the path separator.
std::string SolverLibraryFolder()
{
    std::wstring folder = CombinePath(GetDirectoryName(PluginLoadPath), L"bin");
    folder += GetPathSeparator();
    return ToNarrowString(folder);
}

/// Whether the loaded table's version is one the client layer accepts; the reason goes to error when not.
bool IsSupportedVersion(const Zuvo::Library& table, std::string& error)
{
    try
    {
        table.CheckVersion();
        return true;
    }
    catch (const std::exception& e)
    {
        error = e.what();
        return false;
    }
}
} // namespace

bool ZuvoPhysicsNode::WrappersOk()
{
    static const bool bound = BindSolverLibrary();
    return bound;
}

bool ZuvoPhysicsNode::BindSolverLibrary()
{
    const std::string folder = SolverLibraryFolder();
    auto [library, error] = Zuvo::Library::Load(folder.c_str());
    Zuvo::Library& table = Zuvo::GetSolverLibrary();
    table = std::move(library);
    if (table.Zuvo_Version != nullptr && !IsSupportedVersion(table, error))
    {
        // A library of another version is not handed the plug-in's callback and profiler: it stays unbound.
        table.Zuvo_Version = nullptr;
    }
    if (table.Zuvo_Version != nullptr)
    {
        table.Zuvo_SetLogCallback(&ZuvoPhysicsNode::OnSolverLog);
        (void)table.Zuvo_SetProfilerInstance(&Profile::GetProfilerInstance());
        return true;
    }
    ZANTIV_LOG_WARNING("Could not load Zuvo library from {}, error: {}", table.path, error);
    return false;
}

void ZuvoPhysicsNode::OnSolverLog(int level, const char* text)
{
    Zuvo::LibraryErrorScope::Note(level, text);
    if (level < static_cast<int>(Log::Level::Error) || level > static_cast<int>(Log::Level::Debug))
    {
        return;
    }
    try
    {
        ZANTIV_LOG(static_cast<Log::Level>(level), "{}", text != nullptr ? text : "");
    }
    catch (...)
    {
        // A record the log cannot take is dropped: nothing may leave a callback of the library.
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
