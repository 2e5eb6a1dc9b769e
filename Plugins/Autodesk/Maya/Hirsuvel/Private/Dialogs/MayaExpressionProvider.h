// MayaExpressionProvider: the expression text of one string attribute of a Maya node, for the expression editor.
// It reads and writes the attribute through Maya's commands (the path and text passed as escaped literals), emits
// ExpressionChanged when the attribute is set, and hands out the hair that reaches the node through its stack.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/SharedData.h"
#include "Plugins/Hirsuvel/Private/HostExpressionProvider.h"

#include <maya/MMessage.h>
#include <maya/MNodeMessage.h>
#include <maya/MString.h>

#include <string>
#include <string_view>

namespace Zantiv::Plugins::Autodesk::Maya
{

class MayaExpressionProvider final : public ::Zantiv::Plugins::Hirsuvel::HostExpressionProvider
{
    Q_OBJECT

public:
    /// "node.attribute": registers the attribute-changed callback on the node (none when the node is not found).
    explicit MayaExpressionProvider(const MString& plugPath);
    ~MayaExpressionProvider() override;

    /// The hair or guides on the node's input stack plug, kept alive by the provider until the next call. Throws
    /// std::logic_error (reported) when the node has no stack plug, std::invalid_argument (shown as a Maya error)
    /// when the plug holds no hair.
    ::Zantiv::Hirsuvel::IHair* GetHair() override;
    /// True: nothing to refresh.
    bool Update() override { return true; }
    /// The attribute's text; "0" when it is empty.
    std::string GetExpression() override;
    /// Stores the text with each CR LF turned into LF; no other character changes.
    void SetExpression(const std::string& text) override;

    MString GetPlugPath() const { return plugPath_; }
    MString GetAttributeName() const { return attributeName_; }

private:
    static void AttributeChanged(MNodeMessage::AttributeMessage message, MPlug& plug, MPlug& otherPlug,
                                 void* clientData);

    MString plugPath_;
    MString nodeName_;
    MString attributeName_;
    MCallbackId callbackId_ = 0;
    SharedData<Hirsuvel::HairData> hairCache_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya
