// Message boxes over Maya's main window.
#include "Plugins/Autodesk/Maya/Hirsuvel/MessageBoxes.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/PluginLoggers.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"

#include <maya/MQtUtil.h>

#include <QtWidgets/QMessageBox>

#include <fmt/format.h>

namespace Zantiv::Plugins
{

void ShowInformation(const char* text, const char* title)
{
    using namespace Autodesk::Maya;
    if (IsBatchMode() || GetThreadId() != Autodesk::Maya::Hirsuvel::GetMessageBoxThreadId())
    {
        return;
    }
    QWidget* mainWindow = MQtUtil::mainWindow();
    if (mainWindow == nullptr)
    {
        return;
    }
    QMessageBox::information(mainWindow, QString::fromUtf8(title != nullptr ? title : "Hirsuvel"),
                             QString::fromUtf8(text != nullptr ? text : ""));
}

bool AskQuestion(const wchar_t* text, bool defaultAnswer)
{
    using namespace Autodesk::Maya;
    QWidget* mainWindow = IsBatchMode() ? nullptr : MQtUtil::mainWindow();
    if (mainWindow == nullptr)
    {
        return defaultAnswer;
    }
    const std::string narrow = text != nullptr ? ToNarrowString(std::wstring_view(text)) : std::string();
    return QMessageBox::question(mainWindow, "Hirsuvel", QString::fromUtf8(narrow.c_str()),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

} // namespace Zantiv::Plugins

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

void ShowAssertionFailure(const AssertFailure& failure, const char* text)
{
    if (failure.hitCount != 1)
    {
        return;
    }
    const char* file = failure.location.fullFile != nullptr ? failure.location.fullFile : "";
    const std::string message = fmt::format("{}({}):\n{}", file, failure.location.line, text != nullptr ? text : "");
    ShowInformation(message.c_str(), "Hirsuvel Error");
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
