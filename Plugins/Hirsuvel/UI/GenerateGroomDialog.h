// The modal dialog that asks, before a groom is saved, for its name, the folder to write it into, an optional
// thumbnail picture and whether its base object is optional. It only collects the four values, as typed. Its
// modal run and its choosers have seams that tests answer (ModalResponder, UserPrompts).
#pragma once

#include "Plugins/Hirsuvel/UI/ModalResponder.h"

#include <QDialog>
#include <QString>

namespace Ui
{
class GenerateGroomDialog;
}

namespace Zantiv::Plugins::Hirsuvel
{

class GenerateGroomDialog : public QDialog
{
    Q_OBJECT

public:
    using Responder = ModalResponder<GenerateGroomDialog>::Responder;

    /// Shows the name and the folder; the base object starts optional, the thumbnail empty.
    GenerateGroomDialog(const QString& name, const QString& directory, QWidget* parent);
    ~GenerateGroomDialog() override;

    /// Installs the responder of every later modal run (an empty one restores Qt's run); returns the old one.
    static Responder SetResponder(Responder responder) { return ModalResponder<GenerateGroomDialog>::Set(responder); }
    static bool HasResponder() { return ModalResponder<GenerateGroomDialog>::IsSet(); }
    /// The responder's answer, else Qt's modal run.
    int exec() override;

    QString GetName() const;
    QString GetDirectory() const;
    QString GetThumbnailPath() const;
    bool IsBaseObjectOptional() const;

public Q_SLOTS:
    /// The folder chooser, starting at the folder text; a cancelled choice keeps the text.
    void OnButtonDirectoryClicked();
    /// The picture chooser (PNG images), starting at the folder text; a cancelled choice keeps the text.
    void OnButtonThumbnailClicked();

private:
    Ui::GenerateGroomDialog* form_;
};

} // namespace Zantiv::Plugins::Hirsuvel
