#include "Plugins/Hirsuvel/UI/HvSeExprEditor.h"

#include "NativeTools/AssertManager.h"
#include "Plugins/Hirsuvel/UI/ExpressionEditing.h"
#include "Plugins/Hirsuvel/UI/SlotGuard.h"
#include "Private/HvSeExpr.h"

#include <KSeExprUI/ExprControlCollection.h>
#include <KSeExprUI/ExprEditor.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <string>
#include <utility>

namespace Zantiv::Plugins::Hirsuvel
{

namespace
{

/// A plain widget holding a vertical box without margins.
QVBoxLayout* AddColumn(QHBoxLayout& row, QWidget* parent)
{
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    row.addWidget(column, 0);
    return layout;
}

/// The provider's hair, or null after reporting that it has none.
::Zantiv::Hirsuvel::IHair* HairOf(HostExpressionProvider& provider)
{
    ::Zantiv::Hirsuvel::IHair* hair = provider.GetHair();
    if (hair == nullptr)
    {
        AssertManager::OnAssertFailed(*AssertManager::Instance(), ZANTIV_LOCATION, "iHairPtr != nullptr", "");
    }
    return hair;
}

} // namespace

HvSeExprEditor::HvSeExprEditor(QWidget* parent)
    : QDialog(parent)
    , editor_(new ExprEditor(this))
    , controls_(new ExprControlCollection(nullptr, true))
{
    setWindowTitle("Hirsuvel Expression");
    editor_->setControlCollectionWidget(controls_);
    editor_->setExpr(DefaultExpressionText, false);
    auto* apply = new QPushButton("Apply", this);
    auto* list = new QPushButton("List", this);
    connect(apply, SIGNAL(clicked()), this, SLOT(applyExpression()));
    connect(list, SIGNAL(clicked()), this, SLOT(OpenVarList()));

    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    layout->addLayout(row, 0);
    QVBoxLayout* left = AddColumn(*row, this);
    QVBoxLayout* right = AddColumn(*row, this);
    left->addWidget(MakeControlsArea(controls_, this), 0);
    right->addWidget(editor_, 1);
    right->addWidget(apply, 1);
    right->addWidget(list, 1);
}

HvSeExprEditor::~HvSeExprEditor() = default;

void HvSeExprEditor::SetExpressionProvider(std::unique_ptr<HostExpressionProvider> provider)
{
    provider_ = std::move(provider);
    if (provider_ == nullptr)
    {
        return;
    }
    connect(provider_.get(), SIGNAL(ExpressionChanged()), this, SLOT(ReloadExpression()));
    editor_->clearExtraCompleters();
    ::Zantiv::Hirsuvel::IHair* hair = HairOf(*provider_);
    if (hair == nullptr)
    {
        return;
    }
    for (const ::Zantiv::Hirsuvel::ExpressionVariable& variable : ::Zantiv::Hirsuvel::GetExpressionVariables(*hair))
    {
        editor_->registerExtraVariable("$" + QString::fromStdString(variable.name),
                                       QString::fromStdString(variable.description));
    }
    editor_->updateCompleter();
    ReloadExpression();
}

void HvSeExprEditor::RefreshExpression()
{
    RefreshProviderText(*editor_, provider_.get());
}

void HvSeExprEditor::ReloadExpression()
{
    RunGuarded("Reloading the expression", [&] { LoadProviderText(*editor_, provider_.get()); });
}

void HvSeExprEditor::applyExpression()
{
    RunGuarded("Applying the expression", [&] { WriteEditorText(*editor_, provider_.get()); });
}

void HvSeExprEditor::OpenVarList()
{
    RunGuarded("Listing the expression variables",
               [&]
               {
                   ::Zantiv::Hirsuvel::IHair* hair = provider_ != nullptr ? HairOf(*provider_) : nullptr;
                   if (hair == nullptr)
                   {
                       return;
                   }
                   std::string text;
                   for (const auto& variable : ::Zantiv::Hirsuvel::GetExpressionVariables(*hair))
                   {
                       text += variable.name + " : " + variable.description + "\n";
                   }
                   auto* window = new QDialog(this);
                   auto* layout = new QVBoxLayout(window);
                   layout->addWidget(new QLabel(QString::fromUtf8(text.c_str()), window));
                   window->show();
               });
}

} // namespace Zantiv::Plugins::Hirsuvel
