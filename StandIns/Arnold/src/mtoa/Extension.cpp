// Extension records: the plug-ins an extension needs and the translators it registers.
#include "mtoa/Extension.h"

#include "StandIns/Arnold/src/mtoa/Registry.h"

#include <ai.h>

#include <maya/MFnPlugin.h>
#include <maya/MNodeClass.h>

#include <exception>
#include <string>

CExtension::CExtension(const MString& file)
    : file_(file)
{
}

CExtension::~CExtension() = default;

MStatus CExtension::Requires(const MString& plugin)
{
    if (MFnPlugin::findPlugin(plugin).isNull())
    {
        missing_.append(plugin);
        return MS::kFailure;
    }
    return MS::kSuccess;
}

MStatus CExtension::RegisterTranslator(const MString& mayaTypeName, const MString& translatorName,
                                       TCreatorFunction creator, TNodeInitFunction nodeInitializer)
{
    auto& translators = MtoaHost::Layer().translators;
    const std::string type = mayaTypeName.asChar();
    if (MNodeClass(mayaTypeName).typeName().length() == 0 || translators.count(type) > 0 ||
        translatorName.length() == 0 || creator == nullptr)
    {
        AiMsgError("[mtoa] The translator %s cannot be registered for the Maya type %s", translatorName.asChar(),
                   mayaTypeName.asChar());
        return MS::kFailure;
    }
    const CAbTranslator info{translatorName, "", mayaTypeName, file_};
    try
    {
        if (nodeInitializer != nullptr)
        {
            nodeInitializer(info);
        }
    }
    catch (const std::exception& e)
    {
        AiMsgError("[mtoa] The node initializer of %s failed: %s", translatorName.asChar(), e.what());
        return MS::kFailure;
    }
    catch (...)
    {
        AiMsgError("[mtoa] The node initializer of %s failed", translatorName.asChar());
        return MS::kFailure;
    }
    translators[type] = MtoaHost::TranslatorRecord{info, creator};
    return MS::kSuccess;
}
