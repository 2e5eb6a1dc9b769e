// Running a dynamically loaded procedural as a render does: its three entry points between RiBegin and RiEnd.
#include "RenderMan/PrmanHost.h"

#include <dlfcn.h>

#include <exception>
#include <limits>

namespace PrmanHost
{
namespace
{

template <class Function>
Function Entry(void* library, const char* name)
{
    return reinterpret_cast<Function>(::dlsym(library, name));
}

/// The three calls; an exception stops them and is reported, the stream being ended still.
void Run(RtConvertParametersFunc convert, RtSubdivideFunc subdivide, RtFreeFunc free, const std::string& parameters)
{
    RtPointer data = nullptr;
    try
    {
        data = convert(parameters.c_str());
        subdivide(data, std::numeric_limits<RtFloat>::max());
    }
    catch (const std::exception& e)
    {
        Report(Severity::Error, std::string("the procedural failed: ") + e.what());
    }
    catch (...)
    {
        Report(Severity::Error, "the procedural failed with an unknown exception");
    }
    try
    {
        free(data);
    }
    catch (...)
    {
        Report(Severity::Error, "the procedural's Free failed");
    }
}

} // namespace

bool RunProcedural(const std::string& library, const std::string& parameters, const char* ribFile, std::string& error)
{
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        const char* reason = ::dlerror();
        error = reason != nullptr ? reason : library + " cannot be loaded";
        return false;
    }
    const auto convert = Entry<RtConvertParametersFunc>(handle, "ConvertParameters");
    const auto subdivide = Entry<RtSubdivideFunc>(handle, "Subdivide");
    const auto free = Entry<RtFreeFunc>(handle, "Free");
    if (convert == nullptr || subdivide == nullptr || free == nullptr)
    {
        error = library + " lacks ConvertParameters, Subdivide or Free";
        ::dlclose(handle);
        return false;
    }
    RiBegin(ribFile);
    Run(convert, subdivide, free, parameters);
    RiEnd();
    ::dlclose(handle);
    return true;
}

} // namespace PrmanHost
