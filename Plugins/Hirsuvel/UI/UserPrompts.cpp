#include "Plugins/Hirsuvel/UI/UserPrompts.h"

#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

#include <utility>

namespace Zantiv::Plugins::Hirsuvel
{

namespace
{

PromptAnswerer& InstalledAnswerer()
{
    static PromptAnswerer answerer;
    return answerer;
}

} // namespace

PromptAnswerer SetPromptAnswerer(PromptAnswerer answerer)
{
    return std::exchange(InstalledAnswerer(), std::move(answerer));
}

bool AskYesNo(QWidget* parent, const QString& title, const QString& text)
{
    if (const auto& question = InstalledAnswerer().question)
    {
        return question(parent, title, text);
    }
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

void ShowMessage(QWidget* parent, const QString& text)
{
    if (const auto& message = InstalledAnswerer().message)
    {
        message(parent, text);
        return;
    }
    QMessageBox box(parent);
    box.setText(text);
    box.exec();
}

QString ChooseExistingFolder(QWidget* parent, const QString& caption, const QString& start)
{
    if (const auto& folder = InstalledAnswerer().folder)
    {
        return folder(parent, caption, start);
    }
    return QFileDialog::getExistingDirectory(parent, caption, start, QFileDialog::ShowDirsOnly);
}

QAction* RunPopupMenu(QMenu& menu, const QPoint& globalPosition)
{
    if (const auto& answer = InstalledAnswerer().menu)
    {
        return answer(menu, globalPosition);
    }
    return menu.exec(globalPosition);
}

QString ChooseFileToOpen(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    if (const auto& openFile = InstalledAnswerer().openFile)
    {
        return openFile(parent, caption, start, filter);
    }
    return QFileDialog::getOpenFileName(parent, caption, start, filter, nullptr, QFileDialog::Options());
}

} // namespace Zantiv::Plugins::Hirsuvel
