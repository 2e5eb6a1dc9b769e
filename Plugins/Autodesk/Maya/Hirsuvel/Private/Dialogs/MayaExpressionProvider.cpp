#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/MayaExpressionProvider.h"

#include "Plugins/Autodesk/Maya/DisplayedErrors.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackQueries.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/MelText.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MNodeMessage.h>
#include <maya/MStringArray.h>

#include <fmt/format.h>

#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya
{
namespace
{

std::string WithLineFeeds(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        {
            continue;
        }
        result.push_back(text[i]);
    }
    return result;
}

} // namespace

MayaExpressionProvider::MayaExpressionProvider(const MString& plugPath)
    : plugPath_(plugPath)
{
    MStringArray pieces;
    plugPath_.split('.', pieces);
    nodeName_ = pieces.length() > 0 ? pieces[0] : MString();
    attributeName_ = pieces.length() > 1 ? pieces[1] : MString();
    MObject node = GetDepNodeByName(nodeName_.asChar());
    if (!node.isNull())
    {
        callbackId_ = MNodeMessage::addAttributeChangedCallback(node, &MayaExpressionProvider::AttributeChanged, this);
    }
}

MayaExpressionProvider::~MayaExpressionProvider()
{
    if (callbackId_ != 0)
    {
        MMessage::removeCallback(callbackId_);
    }
}

void MayaExpressionProvider::AttributeChanged(MNodeMessage::AttributeMessage message, MPlug& plug, MPlug&,
                                              void* clientData)
{
    auto* provider = static_cast<MayaExpressionProvider*>(clientData);
    if ((message & MNodeMessage::kAttributeSet) != 0 && plug.name() == provider->plugPath_)
    {
        Q_EMIT provider->ExpressionChanged();
    }
}

std::string MayaExpressionProvider::GetExpression()
{
    const std::string command = "getAttr " + ToMelStringLiteral(plugPath_.asChar());
    const MString result = MGlobal::executeCommandStringResult(command.c_str(), false, false);
    return result.length() == 0 ? std::string("0") : std::string(result.asChar());
}

void MayaExpressionProvider::SetExpression(const std::string& text)
{
    // Maya's setAttr command, not through Python: the host process may run no Python interpreter.
    const std::string command = "setAttr -type \"string\" " + ToMelStringLiteral(plugPath_.asChar()) + " " +
                                ToMelStringLiteral(WithLineFeeds(text));
    MGlobal::executeCommand(command.c_str(), false, false);
}

::Zantiv::Hirsuvel::IHair* MayaExpressionProvider::GetHair()
{
    const MObject node = GetDepNodeByName(nodeName_.asChar());
    const MPlug plug = node.isNull() ? MPlug() : Hirsuvel::GetConnectedInputStackPlug(MFnDependencyNode(node));
    SharedData<Hirsuvel::HairData> hair;
    hair.Reset(plug);
    if (!hair || hair->GetHairPointer() == nullptr)
    {
        ThrowDisplayedError(fmt::format("Could not get Hair or Guides Data from plug '{}'", plug.name().asChar()));
    }
    hairCache_ = hair;
    return static_cast<::Zantiv::Hirsuvel::IHair*>(hairCache_->GetHairPointer().get());
}

} // namespace Zantiv::Plugins::Autodesk::Maya
