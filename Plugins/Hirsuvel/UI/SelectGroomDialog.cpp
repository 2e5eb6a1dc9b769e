#include "Plugins/Hirsuvel/UI/SelectGroomDialog.h"

#include "Plugins/Hirsuvel/Private/OperatorDefinitionLibrary.h"
#include "Plugins/Hirsuvel/UI/SlotGuard.h"
#include "Plugins/Hirsuvel/UI/UserPrompts.h"
#include "ui_SelectGroomDialog.h"

#include <QKeyEvent>

namespace Zantiv::Plugins::Hirsuvel
{

namespace
{

SelectGroomDialog::ListViewEventFilter& KeyFilter()
{
    static SelectGroomDialog::ListViewEventFilter filter;
    return filter;
}

} // namespace

bool SelectGroomDialog::ListViewEventFilter::eventFilter(QObject* /*watched*/, QEvent* event)
{
    if (event == nullptr || event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Delete || dialog == nullptr)
    {
        return false;
    }
    dialog->OnKeyDelete();
    return true;
}

SelectGroomDialog::SelectGroomDialog(const QString& folder, GroomFilter filter, QWidget* parent)
    : QDialog(parent)
    , form_(new Ui::SelectGroomDialog())
    , filter_(filter)
    , model_(std::make_unique<GroomListModel>())
{
    form_->setupUi(this);
    form_->listView->setModel(model_.get());
    form_->listView->setUniformItemSizes(true);
    KeyFilter().dialog = this;
    form_->listView->installEventFilter(&KeyFilter());
    connect(form_->buttonCreate, SIGNAL(clicked()), this, SLOT(accept()));
    connect(form_->buttonCancel, SIGNAL(clicked()), this, SLOT(reject()));
    connect(form_->buttonBrowse, SIGNAL(clicked()), this, SLOT(OnButtonBrowseClicked()));
    connect(form_->listView, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(OnItemDoubleClicked(QModelIndex)));
    connect(form_->buttonDefaultGrooms, SIGNAL(clicked()), this, SLOT(OnButtonDefaultGroomsClicked()));
    SetPathText(folder);
}

SelectGroomDialog::~SelectGroomDialog()
{
    if (KeyFilter().dialog == this)
    {
        KeyFilter().dialog = nullptr;
    }
    form_->listView->setModel(nullptr);
    delete form_;
}

int SelectGroomDialog::exec()
{
    return ModalResponder<SelectGroomDialog>::Run(*this);
}

void SelectGroomDialog::SetPathText(const QString& folder)
{
    form_->lineEditDirectory->setText(folder);
    model_->LoadDirectory(folder, filter_);
}

QString SelectGroomDialog::GetPathText() const
{
    return form_->lineEditDirectory->text();
}

int SelectGroomDialog::SelectedRow() const
{
    const QItemSelectionModel* selection = form_->listView->selectionModel();
    if (selection == nullptr)
    {
        return -1;
    }
    for (int row = 0; row < model_->rowCount(); ++row)
    {
        if (selection->isSelected(model_->index(row, 0)))
        {
            return row;
        }
    }
    return -1;
}

QString SelectGroomDialog::GetSelectedGroomPath() const
{
    const GroomListItem* item = model_->GetItem(SelectedRow());
    return item != nullptr ? item->filePath : QString();
}

QString SelectGroomDialog::GetSelectedGroomName() const
{
    const GroomListItem* item = model_->GetItem(SelectedRow());
    return item != nullptr ? item->fileName : QString();
}

double SelectGroomDialog::GetScale() const
{
    return form_->scaleDoubleSpinBox->value();
}

double SelectGroomDialog::GetDetail() const
{
    return form_->detailDoubleSpinBox->value();
}

QListView* SelectGroomDialog::GetListView() const
{
    return form_->listView;
}

void SelectGroomDialog::OnButtonBrowseClicked()
{
    RunGuarded("Choosing the groom folder",
               [&]
               {
                   const QString chosen = ChooseExistingFolder(parentWidget(), tr("Select Grooms Directory"),
                                                               form_->lineEditDirectory->text());
                   if (!chosen.isEmpty())
                   {
                       SetPathText(chosen);
                   }
               });
}

void SelectGroomDialog::OnButtonDefaultGroomsClicked()
{
    RunGuarded("Listing the default groom folder", [&]
               { SetPathText(QString::fromStdWString(GetOperatorDefinitionLibrary().GetDefaultGroomDirectory())); });
}

void SelectGroomDialog::OnItemDoubleClicked(const QModelIndex& /*index*/)
{
    accept();
}

void SelectGroomDialog::OnKeyDelete()
{
    RunGuarded("Deleting a groom",
               [&]
               {
                   const int row = SelectedRow();
                   if (row < 0 ||
                       !AskYesNo(parentWidget(), "Hirsuvel", tr("Are you sure you want to delete this groom")))
                   {
                       return;
                   }
                   const QString path = model_->GetItem(row)->filePath;
                   if (!model_->DeleteItem(unsigned(row)))
                   {
                       ShowMessage(parentWidget(), tr("Could not delete the groom file %1").arg(path));
                   }
               });
}

} // namespace Zantiv::Plugins::Hirsuvel
