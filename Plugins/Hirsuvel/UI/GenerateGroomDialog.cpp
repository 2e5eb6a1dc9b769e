#include "Plugins/Hirsuvel/UI/GenerateGroomDialog.h"

#include "Plugins/Hirsuvel/UI/SlotGuard.h"
#include "Plugins/Hirsuvel/UI/UserPrompts.h"
#include "ui_GenerateGroomDialog.h"

#include <QApplication>

namespace Zantiv::Plugins::Hirsuvel
{

namespace
{

/// The host's main window: the top-level widget that parents the others, else the active window.
QWidget* MainWindow(QWidget* dialog)
{
    QWidget* window = dialog->parentWidget() != nullptr ? dialog->parentWidget()->window() : nullptr;
    return window != nullptr ? window : QApplication::activeWindow();
}

} // namespace

GenerateGroomDialog::GenerateGroomDialog(const QString& name, const QString& directory, QWidget* parent)
    : QDialog(parent)
    , form_(new Ui::GenerateGroomDialog())
{
    form_->setupUi(this);
    connect(form_->buttonGenerate, SIGNAL(clicked()), this, SLOT(accept()));
    connect(form_->buttonCancel, SIGNAL(clicked()), this, SLOT(reject()));
    connect(form_->buttonDirectory, SIGNAL(clicked()), this, SLOT(OnButtonDirectoryClicked()));
    connect(form_->buttonThumbnail, SIGNAL(clicked()), this, SLOT(OnButtonThumbnailClicked()));
    form_->lineEditName->setText(name);
    form_->lineEditDirectory->setText(directory);
    form_->checkBoxIsBaseObjectOptional->setChecked(true);
}

GenerateGroomDialog::~GenerateGroomDialog()
{
    delete form_;
}

int GenerateGroomDialog::exec()
{
    return ModalResponder<GenerateGroomDialog>::Run(*this);
}

QString GenerateGroomDialog::GetName() const
{
    return form_->lineEditName->text();
}

QString GenerateGroomDialog::GetDirectory() const
{
    return form_->lineEditDirectory->text();
}

QString GenerateGroomDialog::GetThumbnailPath() const
{
    return form_->lineEditThumbnail->text();
}

bool GenerateGroomDialog::IsBaseObjectOptional() const
{
    return form_->checkBoxIsBaseObjectOptional->isChecked();
}

void GenerateGroomDialog::OnButtonDirectoryClicked()
{
    RunGuarded("Choosing the groom's folder",
               [&]
               {
                   const QString chosen = ChooseExistingFolder(
                       parentWidget(), tr("Select directory to generate groom into"), form_->lineEditDirectory->text());
                   if (!chosen.isEmpty())
                   {
                       form_->lineEditDirectory->setText(chosen);
                   }
               });
}

void GenerateGroomDialog::OnButtonThumbnailClicked()
{
    RunGuarded("Choosing the groom's thumbnail",
               [&]
               {
                   const QString chosen = ChooseFileToOpen(
                       MainWindow(this), tr("Select optional thumbnail picture to embed into the groom file"),
                       form_->lineEditDirectory->text(), tr("PNG Images (*.png)"));
                   if (!chosen.isEmpty())
                   {
                       form_->lineEditThumbnail->setText(chosen);
                   }
               });
}

} // namespace Zantiv::Plugins::Hirsuvel
