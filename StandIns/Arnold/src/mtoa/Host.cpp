// The translator layer's own calls: extensions loaded by path, translators made for DAG paths and exported over
// the motion steps, and the export of every translated shape.
#include "mtoa/MtoaHost.h"

#include "StandIns/Arnold/src/mtoa/Registry.h"
#include "mtoa/Extension.h"

#include <maya/MAnimControl.h>
#include <maya/MDagPathArray.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MItDependencyNodes.h>
#include <maya/MTime.h>

#include <dlfcn.h>

#include <algorithm>
#include <exception>

namespace MtoaHost
{
namespace
{

using ExtensionEntry = void (*)(CExtension&);

/// Runs a call of extension or translator code; false with the reason when it throws.
template <class Call>
bool Guarded(Call call, const std::string& what, std::string& error)
{
    try
    {
        call();
        return true;
    }
    catch (const std::exception& e)
    {
        error = what + " failed: " + e.what();
    }
    catch (...)
    {
        error = what + " failed with an unknown exception";
    }
    return false;
}

void ForgetTranslators(const std::string& path)
{
    auto& translators = Layer().translators;
    for (auto it = translators.begin(); it != translators.end();)
    {
        it = std::string(it->second.info.provider.asChar()) == path ? translators.erase(it) : std::next(it);
    }
}

/// Sets the scene's time to the motion step's (frame - 0.5 + step / (steps - 1)), from the frame of step 0.
void GoToStep(unsigned int step, const MTime& frame)
{
    Layer().motionStep = step;
    const unsigned int steps = Layer().motionSteps;
    if (steps > 1)
    {
        const double offset = -0.5 + double(step) / double(steps - 1);
        MAnimControl::setCurrentTime(MTime(frame.as(MTime::uiUnit()) + offset, MTime::uiUnit()));
    }
}

/// Exports the translator at every step from the frame of step 0, restoring that frame.
bool ExportSteps(CNodeTranslator& translator, AtNode* node, std::string& error)
{
    const MTime frame = MAnimControl::currentTime();
    GoToStep(0, frame);
    bool done = Guarded([&] { translator.Export(node); }, "Export", error);
    TranslatorAccess::SetExported(translator, done);
    const bool motion = done && Layer().motionSteps > 1 && translator.RequiresMotionData();
    for (unsigned int step = 1; motion && done && step < Layer().motionSteps; ++step)
    {
        GoToStep(step, frame);
        done = Guarded([&] { translator.ExportMotion(node); }, "ExportMotion", error);
    }
    Layer().motionStep = 0;
    if (Layer().motionSteps > 1)
    {
        MAnimControl::setCurrentTime(frame);
    }
    return done;
}

} // namespace

bool LoadExtension(const std::string& path, std::string& error)
{
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        const char* reason = ::dlerror();
        error = reason != nullptr ? reason : path + " cannot be loaded";
        return false;
    }
    const auto initialize = reinterpret_cast<ExtensionEntry>(::dlsym(handle, "initializeExtension"));
    if (initialize == nullptr)
    {
        error = path + " has no initializeExtension";
        ::dlclose(handle);
        return false;
    }
    CExtension extension(path.c_str());
    bool loaded = Guarded([&] { initialize(extension); }, path + ": initializeExtension", error);
    if (loaded && extension.GetMissingPlugins().length() > 0)
    {
        error = path + " needs the Maya plug-in " + extension.GetMissingPlugins()[0].asChar() + ", which is not loaded";
        loaded = false;
    }
    if (!loaded)
    {
        ForgetTranslators(path);
        ::dlclose(handle);
        return false;
    }
    Layer().extensions.push_back({path, handle});
    return true;
}

void UnloadExtensions()
{
    auto& extensions = Layer().extensions;
    while (!extensions.empty())
    {
        const ExtensionRecord record = extensions.back();
        extensions.pop_back();
        const auto deinitialize = reinterpret_cast<ExtensionEntry>(::dlsym(record.handle, "deinitializeExtension"));
        CExtension extension(record.path.c_str());
        std::string error;
        if (deinitialize != nullptr && !Guarded([&] { deinitialize(extension); }, record.path, error))
        {
            AiMsgError("[mtoa] %s", error.c_str());
        }
        ForgetTranslators(record.path);
        ::dlclose(record.handle);
    }
}

std::vector<std::string> TranslatedTypes()
{
    std::vector<std::string> types;
    for (const auto& entry : Layer().translators)
    {
        types.push_back(entry.first);
    }
    return types;
}

void SetMotionSteps(unsigned int steps)
{
    Layer().motionSteps = std::clamp(steps, 1u, 255u);
}

unsigned int GetMotionSteps()
{
    return Layer().motionSteps;
}

void TranslatorDeleter::operator()(CNodeTranslator* translator) const
{
    delete translator;
}

TranslatorPointer MakeTranslator(const MDagPath& path, std::string& error)
{
    const std::string type = MFnDependencyNode(path.node()).typeName().asChar();
    const auto found = Layer().translators.find(type);
    if (found == Layer().translators.end())
    {
        error = "no translator for the Maya type " + type;
        return nullptr;
    }
    TranslatorPointer translator;
    const bool made = Guarded([&] { translator.reset(static_cast<CNodeTranslator*>(found->second.creator())); },
                              "the creator of " + type, error);
    if (!made || !translator)
    {
        error = made ? "the creator of " + type + " made nothing" : error;
        return nullptr;
    }
    TranslatorAccess::BindPath(*translator, path);
    if (!Guarded([&] { translator->Init(); }, "Init", error))
    {
        return nullptr;
    }
    return translator;
}

AtNode* Export(CNodeTranslator& translator, std::string& error)
{
    AtNode* node = nullptr;
    if (!Guarded([&] { node = translator.CreateArnoldNodes(); }, "CreateArnoldNodes", error))
    {
        return nullptr;
    }
    if (node == nullptr)
    {
        error = "CreateArnoldNodes made no node";
        return nullptr;
    }
    TranslatorAccess::SetNode(translator, node);
    return ExportSteps(translator, node, error) ? node : nullptr;
}

int ExportScene(std::string& error)
{
    int exported = 0;
    bool failed = false;
    for (MItDependencyNodes it; !it.isDone(); it.next())
    {
        const MObject object = it.thisNode();
        if (Layer().translators.count(MFnDependencyNode(object).typeName().asChar()) == 0)
        {
            continue;
        }
        MDagPathArray paths;
        MDagPath::getAllPathsTo(object, paths);
        for (unsigned i = 0; i < paths.length(); ++i)
        {
            std::string reason;
            TranslatorPointer translator = MakeTranslator(paths[i], reason);
            auto* dag = dynamic_cast<CDagTranslator*>(translator.get());
            if (dag != nullptr && !dag->IsRenderable())
            {
                continue;
            }
            const bool done = translator && Export(*translator, reason) != nullptr;
            exported += done ? 1 : 0;
            if (!done && !failed)
            {
                error = std::string(paths[i].fullPathName().asChar()) + ": " + reason;
                failed = true;
            }
        }
    }
    return failed ? -1 : exported;
}

} // namespace MtoaHost
