// PythonContext: the base of the plug-in's script contexts. Each script runs in a namespace of its own inside the
// embedded interpreter (started here when the process has none); failures are written to the plug-in log, and the
// derived context then picks the script's entry points out of the namespace. The Python objects stay in
// PythonObjects.h, so that this header does not bring the interpreter's headers along.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace Zantiv::Plugins::Hirsuvel
{

struct PythonObjects;

/// Starts the interpreter (with its signal handlers) when the process runs none (it is never shut down here), and
/// registers the modules zantiv_hirsuvel and then zantiv_zuvo once per process, so that scripts can import them.
/// True when both are registered; a failed registration is logged and not retried. Any thread may call it.
bool InitializePython();

/// Writes a pending Python error (type, value and traceback) to the log at Error level and clears it; false when
/// no error is pending. Call it with the interpreter lock held.
bool LogPythonError();

class PythonContext
{
public:
    /// Starts the interpreter as InitializePython (its result is not needed here).
    PythonContext();
    virtual ~PythonContext();
    PythonContext(const PythonContext&) = delete;
    PythonContext& operator=(const PythonContext&) = delete;

    /// Drops the namespace and the result of the last script.
    virtual void Reset();
    /// True while the context holds its objects record (always, after construction).
    virtual bool IsInitialized() const;

    /// Runs the script text (UTF-8) in a new namespace that holds only the builtins and, with a file path,
    /// __file__; with a path the file's folder, and then each extra folder, is appended to sys.path first, each
    /// only when sys.path does not hold it yet. Then
    /// InitializePythonObjects picks the entry points. False, with the error logged ("Python script evaluation
    /// failed: ..."), when anything fails; false without a log for an empty or null text.
    bool InitFromPythonScript(const char* scriptText, const char* filePath,
                              const std::vector<std::string_view>& folders = {});

protected:
    /// Called with the interpreter lock held after a script ran without error; its result is that of the run. It
    /// may throw: the run then fails as a script error does.
    virtual bool InitializePythonObjects() = 0;
    PythonObjects& GetObjects() const { return *objects_; }

private:
    std::unique_ptr<PythonObjects> objects_;
};

} // namespace Zantiv::Plugins::Hirsuvel
