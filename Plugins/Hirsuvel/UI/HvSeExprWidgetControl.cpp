#include "Plugins/Hirsuvel/UI/HvSeExprWidgetControl.h"

#include "Plugins/Hirsuvel/UI/ExpressionEditing.h"
#include "Plugins/Hirsuvel/UI/SlotGuard.h"

#include <KSeExprUI/ExprControlCollection.h>
#include <KSeExprUI/ExprEditor.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace Zantiv::Plugins::Hirsuvel
{

HvSeExprWidgetControl::HvSeExprWidgetControl(QWidget* parent)
    : QWidget(parent)
    , editor_(new ExprEditor(this))
    , controls_(new ExprControlCollection(nullptr, false))
{
    setWindowTitle("Widget Control");
    // The editor connects the panel's change signal to its own handler first, which writes the control's value
    // into the text; the write to the host follows.
    editor_->setControlCollectionWidget(controls_);
    editor_->setExpr(DefaultExpressionText, false);
    auto* apply = new QPushButton("Apply", this);
    connect(apply, SIGNAL(clicked()), this, SLOT(applyExpression()));
    connect(controls_, SIGNAL(controlChanged(int)), this, SLOT(applyExpression()));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(editor_, 0);
    layout->addWidget(apply, 0);
    auto* row = new QHBoxLayout();
    row->addWidget(MakeControlsArea(controls_, this), 0);
    layout->addLayout(row, 0);
}

HvSeExprWidgetControl::~HvSeExprWidgetControl() = default;

void HvSeExprWidgetControl::SetExpressionProvider(std::unique_ptr<HostExpressionProvider> provider)
{
    provider_ = std::move(provider);
    if (provider_ == nullptr)
    {
        return;
    }
    connect(provider_.get(), SIGNAL(ExpressionChanged()), this, SLOT(ReloadExpression()));
    LoadProviderText(*editor_, provider_.get());
}

void HvSeExprWidgetControl::RefreshExpression()
{
    RefreshProviderText(*editor_, provider_.get());
}

void HvSeExprWidgetControl::SetEditorVisible(bool visible)
{
    editor_->setVisible(visible);
}

void HvSeExprWidgetControl::ReloadExpression()
{
    RunGuarded("Reloading the expression", [&] { LoadProviderText(*editor_, provider_.get()); });
}

void HvSeExprWidgetControl::applyExpression()
{
    RunGuarded("Applying the expression", [&] { WriteEditorText(*editor_, provider_.get()); });
}

} // namespace Zantiv::Plugins::Hirsuvel
