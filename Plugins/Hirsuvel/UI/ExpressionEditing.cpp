#include "Plugins/Hirsuvel/UI/ExpressionEditing.h"

#include "Plugins/Hirsuvel/Private/HostExpressionProvider.h"
#include "Plugins/Hirsuvel/UI/UserPrompts.h"

#include <KSeExprUI/ExprControlCollection.h>
#include <KSeExprUI/ExprEditor.h>

#include <QScrollArea>
#include <QString>

namespace Zantiv::Plugins::Hirsuvel
{

void LoadProviderText(ExprEditor& editor, HostExpressionProvider* provider)
{
    if (provider != nullptr)
    {
        editor.setExpr(QString::fromStdString(provider->GetExpression()), true);
    }
}

void RefreshProviderText(ExprEditor& editor, HostExpressionProvider* provider)
{
    if (provider == nullptr || !provider->Update())
    {
        return;
    }
    const std::string text = provider->GetExpression();
    editor.setExpr(QString::fromStdString(text.empty() ? DefaultExpressionText : text), true);
}

void WriteEditorText(ExprEditor& editor, HostExpressionProvider* provider)
{
    const std::string text = editor.getExpr().toStdString();
    if (text.empty())
    {
        ShowMessage(nullptr, "No expression entered in the editor.");
        return;
    }
    if (provider != nullptr && provider->Update())
    {
        provider->SetExpression(text);
    }
}

QScrollArea* MakeControlsArea(ExprControlCollection* panel, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setMinimumHeight(100);
    area->setFixedWidth(450);
    area->setWidgetResizable(true);
    area->setWidget(panel);
    return area;
}

} // namespace Zantiv::Plugins::Hirsuvel
