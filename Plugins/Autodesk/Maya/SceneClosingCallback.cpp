// The scene messages that announce the end of the current scene.
#include "Plugins/Autodesk/Maya/SceneClosingCallback.h"

#include "NativeTools/Assert.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MSceneMessage.h>

#include <exception>
#include <utility>

namespace Zantiv::Plugins::Autodesk::Maya
{

void SceneClosingCallback::Register(std::function<void()> function)
{
    const auto guarded = [function = std::move(function)]
    {
        try
        {
            function();
        }
        catch (const std::exception& error)
        {
            ReportCheckFailure(ZANTIV_LOCATION, "SceneClosingCallback", error.what());
        }
        catch (...)
        {
            ReportCheckFailure(ZANTIV_LOCATION, "SceneClosingCallback", "unknown exception");
        }
    };
    const std::pair<MSceneMessage::Message, ScopedCallback<void()>*> messages[] = {
        {MSceneMessage::kBeforeNew, &beforeNew_}, {MSceneMessage::kBeforeOpen, &beforeOpen_}};
    for (const auto& [message, holder] : messages)
    {
        MStatus status;
        const MCallbackId id =
            MSceneMessage::addCallback(message, static_cast<void (*)(void*)>(&InvokeScopedCallback), holder, &status);
        if (CheckStatus(status, ZANTIV_LOCATION, "MSceneMessage::addCallback( message )"))
        {
            holder->Replace(guarded, id);
        }
        else
        {
            holder->Remove();
        }
    }
}

void SceneClosingCallback::Remove()
{
    beforeNew_.Remove();
    beforeOpen_.Remove();
}

} // namespace Zantiv::Plugins::Autodesk::Maya
