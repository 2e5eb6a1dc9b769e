// mayabatch: runs a MEL (.mel) or Python (.py) script in the headless host, as a pipeline runs Maya in batch.
//
//   mayabatch [-ui] [-plugin <name or path>]... [-command <mel>]... [-python <code>]... [script.mel | script.py]
//             [args...]
//
// With -ui the host has a user interface, offscreen: a main window and a current parent that MQtUtil answers with,
// so that controls are real widgets (Maya's batch mode stays: questions get their default answers).
//
// Plug-ins named without a path are searched in MAYA_PLUG_IN_PATH. Commands, then the script, run in order; the
// idle queue (MEL and deferred Python) is run at the end. The exit status is 0 when everything succeeded, 1 when
// something failed and 2 for a wrong command line.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <pybind11/embed.h>

#include <maya/MGlobal.h>
#include <maya/MHostMel.h>
#include <maya/MHostQt.h>

namespace py = pybind11;

namespace
{
void Usage(std::ostream& out)
{
    out << "usage: mayabatch [-ui] [-plugin <name or path>]... [-command <mel>]... [-python <code>]... "
           "[script.mel | script.py] [script arguments...]\n";
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

/// Prints a Python error as the interpreter does: the standard traceback on stderr. A syntax error of code that
/// never ran has no frames: it shows the place of the error alone.
void PrintPythonError(py::error_already_set& e)
{
    std::cout.flush();
    try
    {
        py::object trace = e.trace() ? py::reinterpret_borrow<py::object>(e.trace()) : py::none();
        py::module_::import("traceback").attr("print_exception")(e.type(), e.value(), trace);
        py::module_::import("sys").attr("stderr").attr("flush")();
    }
    catch (const std::exception&)
    {
        std::cerr << "# Error: " << e.what() << "\n";
    }
}

/// The folder holding the maya package: beside the executable (../python) when present, else the build tree's.
std::string PackageFolder(const char* argv0)
{
    char exe[4096];
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string path = n > 0 ? std::string(exe, static_cast<std::size_t>(n)) : std::string(argv0);
    std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos)
    {
        std::string candidate = path.substr(0, slash) + "/../python";
        if (IsFolder(candidate + "/maya"))
            return candidate;
    }
    return MAYA_HOST_PYTHON_DIR;
}

bool EndsWith(const std::string& text, const char* suffix)
{
    std::size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

std::string Quote(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
    {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

/// What the command line asks for: a user interface or none, plug-ins to load, steps (MEL or Python text) in order,
/// a script and its arguments.
struct CommandLine
{
    bool userInterface = false;
    std::vector<std::string> plugins, steps;
    std::vector<bool> stepIsPython;
    std::string script;
    std::vector<std::string> scriptArgs;
};

/// Reads the command line into line. Returns -1 when the run goes on, else the exit status to stop with (0 after
/// the help, 2 for a wrong command line, 1 for a script that cannot be read), the reason printed.
int ParseCommandLine(int argc, char** argv, CommandLine& line)
{
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        if (!line.script.empty())
        {
            line.scriptArgs.push_back(arg);
            continue;
        }
        auto next = [&](const char* what) -> const char*
        {
            if (i + 1 >= argc)
            {
                std::cerr << "mayabatch: " << arg << " needs " << what << "\n";
                Usage(std::cerr);
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "-ui")
            line.userInterface = true;
        else if (arg == "-plugin" || arg == "-p")
            line.plugins.push_back(next("a plug-in name or path"));
        else if (arg == "-command" || arg == "-c")
        {
            line.steps.push_back(next("MEL text"));
            line.stepIsPython.push_back(false);
        }
        else if (arg == "-python" || arg == "-py")
        {
            line.steps.push_back(next("Python code"));
            line.stepIsPython.push_back(true);
        }
        else if (arg == "-help" || arg == "-h" || arg == "--help")
        {
            Usage(std::cout);
            return 0;
        }
        else if (!arg.empty() && arg[0] == '-')
        {
            std::cerr << "mayabatch: unknown option " << arg << "\n";
            Usage(std::cerr);
            return 2;
        }
        else
            line.script = arg;
    }
    if (line.script.empty() && line.steps.empty())
    {
        Usage(std::cerr);
        return 2;
    }
    if (!line.script.empty() && !EndsWith(line.script, ".mel") && !EndsWith(line.script, ".py"))
    {
        std::cerr << "mayabatch: the script must end in .mel or .py: " << line.script << "\n";
        return 2;
    }
    if (!line.script.empty() && ::access(line.script.c_str(), R_OK) != 0)
    {
        std::cerr << "mayabatch: cannot read the script " << line.script << "\n";
        return 1;
    }
    return -1;
}

/// Gives Python the maya package and the script's sys.argv, and starts the host. False, the reason printed, when
/// the package cannot be loaded.
bool StartHost(const char* argv0, const CommandLine& line)
{
    try
    {
        py::module_ sys = py::module_::import("sys");
        sys.attr("path").attr("insert")(0, PackageFolder(argv0));
        py::list pyArgv;
        pyArgv.append(line.script.empty() ? std::string("mayabatch") : line.script);
        for (const auto& a : line.scriptArgs)
            pyArgv.append(a);
        sys.attr("argv") = pyArgv;
        py::module_::import("maya.standalone").attr("initialize")();
        return true;
    }
    catch (const std::exception& e)
    {
        std::cerr << "mayabatch: the maya Python package cannot be loaded: " << e.what() << "\n";
        return false;
    }
}

bool LoadPlugins(const std::vector<std::string>& plugins)
{
    for (const auto& plugin : plugins)
        if (!MGlobal::executeCommand(MString(("loadPlugin " + Quote(plugin)).c_str())))
        {
            std::cerr << "mayabatch: the plug-in " << plugin << " could not be loaded\n";
            return false;
        }
    return true;
}

/// Runs Python code, or the Python file it names. False on an error (its traceback printed) or a non-zero
/// sys.exit, whose status goes to exitCode.
bool RunPython(const std::string& code, bool isFile, int& exitCode)
{
    try
    {
        py::dict globals = py::module_::import("__main__").attr("__dict__");
        if (isFile)
        {
            globals["__file__"] = code;
            py::eval_file(code, globals);
        }
        else
        {
            // Compiled here rather than with py::exec, which puts a line before the code: errors give the code's
            // own line numbers.
            py::module_ builtins = py::module_::import("builtins");
            builtins.attr("exec")(builtins.attr("compile")(code, "<string>", "exec"), globals);
        }
        return true;
    }
    catch (py::error_already_set& e)
    {
        if (e.matches(PyExc_SystemExit))
        {
            py::object codeObject = e.value().attr("code");
            int status = codeObject.is_none() ? 0 : (py::isinstance<py::int_>(codeObject) ? codeObject.cast<int>() : 1);
            if (status != 0)
                exitCode = status;
            return status == 0;
        }
        PrintPythonError(e);
        return false;
    }
}

/// Runs the steps, then the script, then the idle queue, stopping at the first that fails.
bool RunSteps(const CommandLine& line, int& exitCode)
{
    bool ok = true;
    for (std::size_t i = 0; ok && i < line.steps.size(); ++i)
        ok = line.stepIsPython[i]
                 ? RunPython(line.steps[i], false, exitCode)
                 : static_cast<bool>(MGlobal::executeCommand(MString(line.steps[i].c_str()), false, true));
    if (ok && !line.script.empty())
    {
        if (EndsWith(line.script, ".py"))
            ok = RunPython(line.script, true, exitCode);
        else
            ok = static_cast<bool>(MGlobal::sourceFile(MString(line.script.c_str())));
    }
    // The idle queue: MEL queued with executeCommandOnIdle and Python queued with maya.utils.executeDeferred.
    if (ok)
    {
        try
        {
            py::module_::import("maya.utils").attr("processIdleEvents")();
        }
        catch (py::error_already_set& e)
        {
            PrintPythonError(e);
            ok = false;
        }
    }
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    CommandLine line;
    const int stop = ParseCommandLine(argc, argv, line);
    if (stop >= 0)
        return stop;

    py::scoped_interpreter python;
    if (!StartHost(argv[0], line))
        return 1;
    if (line.userInterface)
        MHostCreateUserInterface();
    if (!LoadPlugins(line.plugins))
        return 1;
    int exitCode = 0;
    const bool ok = RunSteps(line, exitCode);
    try
    {
        py::module_::import("maya.standalone").attr("uninitialize")();
    }
    catch (...)
    {
    }
    std::cout.flush();
    if (!ok && exitCode == 0)
        exitCode = 1;
    return exitCode;
}
