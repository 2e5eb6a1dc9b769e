// The Arnold for Maya extension of the plug-in: it needs the plug-in "Hirsuvel" and registers the translator
// "Hirsuvel" for its "HairShape" nodes.
#include "Plugins/Autodesk/Maya/Hirsuvel/Arnold/HirsuvelHairTranslator.h"

#include <mtoa/Extension.h>

#include <exception>

MTOA_EXTENSION_EXPORT void initializeExtension(CExtension& extension)
{
    using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::HirsuvelHairTranslator;
    try
    {
        extension.Requires("Hirsuvel");
        extension.RegisterTranslator("HairShape", "Hirsuvel", &HirsuvelHairTranslator::Creator,
                                     &HirsuvelHairTranslator::NodeInitializer);
    }
    catch (const std::exception& e)
    {
        AiMsgError("[Hirsuvel] The translator cannot be registered: %s", e.what());
    }
    catch (...)
    {
        AiMsgError("%s", "[Hirsuvel] The translator cannot be registered");
    }
}

MTOA_EXTENSION_EXPORT void deinitializeExtension(CExtension&) {}
