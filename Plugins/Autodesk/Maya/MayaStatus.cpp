// Reporting failed Maya calls.
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include "NativeTools/AssertManager.h"

#include <maya/MString.h>

#include <string>

namespace Zantiv::Plugins::Autodesk::Maya
{

MStatus CheckStatus(const MStatus& status, const Log::Location& location, std::string_view expression,
                    std::string_view message)
{
    if (status)
    {
        return status;
    }
    try
    {
        std::string condition(expression);
        condition += ": ";
        condition += status.errorString().asChar();
        const std::string text(message);
        AssertManager::OnAssertFailed(*AssertManager::Instance(), location, condition.c_str(), text.c_str());
    }
    catch (...)
    {
        // Reporting never throws: a report that cannot be made (out of memory) is dropped.
    }
    return status;
}

} // namespace Zantiv::Plugins::Autodesk::Maya
