// ZuvoPhysicsNode: the physics solver node, which owns the plug-in's binding of the solver library: loading
// Zantiv.Zuvo.Solver from the bin folder beside the plug-in's folder into the solver table, once per process, and
// handing the library the plug-in's log and profiler.
#pragma once

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class ZuvoPhysicsNode
{
public:
    /// Binds the solver table on the first call (BindSolverLibrary, under a thread-safe one-time
    /// initialisation; concurrent callers wait) and returns whether that succeeded; later calls return the stored
    /// answer without trying again.
    static bool WrappersOk();

    /// The body of the first WrappersOk: loads the library from the bin folder beside the folder the plug-in was
    /// loaded from into the solver table; when every entry point resolved and the library's version is supported
    /// (10000 to 19999), installs OnSolverLog and the plug-in's profiler and returns true; otherwise leaves the
    /// table unbound (slot 0 null), logs "Could not load Zuvo library from {path}, error: {reason}" at Warning
    /// (the reason "Unsupported version" for a library of another version) and returns false.
    static bool BindSolverLibrary();

    /// The log callback handed to the library: levels 2 (Error) to 6 (Debug) go to the plug-in's log at the same
    /// level with the text unchanged (under its threshold), other levels are dropped; every record also goes to
    /// the calling thread's LibraryErrorScope. Never throws.
    static void OnSolverLog(int level, const char* text);
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
