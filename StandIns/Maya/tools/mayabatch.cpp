// mayabatch: runs a MEL (.mel) or Python (.py) script in the headless host, as a pipeline runs Maya in batch.
//
//   mayabatch [-plugin <name or path>]... [-command <mel>]... [-python <code>]... [script.mel | script.py] [args...]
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

namespace py = pybind11;

namespace
{
void Usage(std::ostream& out)
{
    out << "usage: mayabatch [-plugin <name or path>]... [-command <mel>]... [-python <code>]... "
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
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> plugins, steps;
    std::vector<bool> stepIsPython;
    std::string script;
    std::vector<std::string> scriptArgs;
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        if (!script.empty())
        {
            scriptArgs.push_back(arg);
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
        if (arg == "-plugin" || arg == "-p")
            plugins.push_back(next("a plug-in name or path"));
        else if (arg == "-command" || arg == "-c")
        {
            steps.push_back(next("MEL text"));
            stepIsPython.push_back(false);
        }
        else if (arg == "-python" || arg == "-py")
        {
            steps.push_back(next("Python code"));
            stepIsPython.push_back(true);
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
            script = arg;
    }
    if (script.empty() && steps.empty())
    {
        Usage(std::cerr);
        return 2;
    }
    if (!script.empty() && !EndsWith(script, ".mel") && !EndsWith(script, ".py"))
    {
        std::cerr << "mayabatch: the script must end in .mel or .py: " << script << "\n";
        return 2;
    }
    if (!script.empty() && ::access(script.c_str(), R_OK) != 0)
    {
        std::cerr << "mayabatch: cannot read the script " << script << "\n";
        return 1;
    }

    py::scoped_interpreter python;
    int exitCode = 0;
    try
    {
        py::module_ sys = py::module_::import("sys");
        sys.attr("path").attr("insert")(0, PackageFolder(argv[0]));
        py::list pyArgv;
        pyArgv.append(script.empty() ? std::string("mayabatch") : script);
        for (const auto& a : scriptArgs)
            pyArgv.append(a);
        sys.attr("argv") = pyArgv;
        py::module_::import("maya.standalone").attr("initialize")();
    }
    catch (const std::exception& e)
    {
        std::cerr << "mayabatch: the maya Python package cannot be loaded: " << e.what() << "\n";
        return 1;
    }

    for (const auto& plugin : plugins)
        if (!MGlobal::executeCommand(MString(("loadPlugin " + Quote(plugin)).c_str())))
        {
            std::cerr << "mayabatch: the plug-in " << plugin << " could not be loaded\n";
            return 1;
        }

    auto runPython = [&](const std::string& code, bool isFile)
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
                // Compiled here rather than with py::exec, which puts a line before the code: errors give the
                // code's own line numbers.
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
                int status =
                    codeObject.is_none() ? 0 : (py::isinstance<py::int_>(codeObject) ? codeObject.cast<int>() : 1);
                if (status != 0)
                    exitCode = status;
                return status == 0;
            }
            PrintPythonError(e);
            return false;
        }
    };

    bool ok = true;
    for (std::size_t i = 0; ok && i < steps.size(); ++i)
        ok = stepIsPython[i] ? runPython(steps[i], false)
                             : static_cast<bool>(MGlobal::executeCommand(MString(steps[i].c_str()), false, true));
    if (ok && !script.empty())
    {
        if (EndsWith(script, ".py"))
            ok = runPython(script, true);
        else
            ok = static_cast<bool>(MGlobal::sourceFile(MString(script.c_str())));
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
