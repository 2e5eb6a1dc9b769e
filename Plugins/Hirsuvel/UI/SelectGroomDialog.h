// The modal dialog in which the artist picks a groom to load: a grid of the groom files of one folder with their
// thumbnails, the "Scale" and "Detail" factors, the folder with a chooser and a way back to the default groom
// folder. The Delete key deletes the selected groom's file after asking. Its modal run and its prompts have seams
// that tests answer (ModalResponder, UserPrompts).
#pragma once

#include "Plugins/Hirsuvel/UI/GroomListModel.h"
#include "Plugins/Hirsuvel/UI/ModalResponder.h"

#include <QDialog>
#include <QModelIndex>
#include <QObject>
#include <QString>

#include <memory>

class QListView;

namespace Ui
{
class SelectGroomDialog;
}

namespace Zantiv::Plugins::Hirsuvel
{

class SelectGroomDialog : public QDialog
{
    Q_OBJECT

public:
    using Responder = ModalResponder<SelectGroomDialog>::Responder;

    /// Builds the form and lists the folder with the filter (null: every groom file).
    SelectGroomDialog(const QString& folder, GroomFilter filter, QWidget* parent);
    ~SelectGroomDialog() override;

    /// Installs the responder of every later modal run (an empty one restores Qt's run); returns the old one.
    static Responder SetResponder(Responder responder) { return ModalResponder<SelectGroomDialog>::Set(responder); }
    static bool HasResponder() { return ModalResponder<SelectGroomDialog>::IsSet(); }
    /// The responder's answer, else Qt's modal run.
    int exec() override;

    /// Shows the folder and lists it again with the dialog's filter.
    void SetPathText(const QString& folder);
    /// The folder text as typed (typing does not list it).
    QString GetPathText() const;
    /// The selected groom's full path, or empty.
    QString GetSelectedGroomPath() const;
    /// The selected groom's file name, or empty.
    QString GetSelectedGroomName() const;
    double GetScale() const;
    double GetDetail() const;

    GroomListModel& GetModel() const { return *model_; }
    QListView* GetListView() const;

public Q_SLOTS:
    /// The folder chooser, starting at the folder text; a cancelled choice changes nothing.
    void OnButtonBrowseClicked();
    /// Shows and lists the library's default groom folder.
    void OnButtonDefaultGroomsClicked();
    /// Accepts the dialog (the view has selected the item).
    void OnItemDoubleClicked(const QModelIndex& index);
    /// Asks, then deletes the selected groom's file; a file that cannot be deleted keeps its row, with a message.
    void OnKeyDelete();

public:
    /// The process's one key filter: Delete on the list view of the dialog it serves runs that dialog's
    /// OnKeyDelete and is consumed.
    class ListViewEventFilter : public QObject
    {
    public:
        bool eventFilter(QObject* watched, QEvent* event) override;
        SelectGroomDialog* dialog = nullptr;
    };

private:
    /// The lowest selected row, or -1.
    int SelectedRow() const;

    Ui::SelectGroomDialog* form_;
    GroomFilter filter_;
    std::unique_ptr<GroomListModel> model_;
};

} // namespace Zantiv::Plugins::Hirsuvel
