#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/SelectGroomDialog.h"

#include <utility>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

SelectGroomDialog::Responder& InstalledSelectionResponder()
{
    static SelectGroomDialog::Responder responder;
    return responder;
}

} // namespace

SelectGroomDialog::SelectGroomDialog(std::string directory, Filter filter, QWidget* /*parent*/)
    : pathText_(std::move(directory))
    , filter_(std::move(filter))
{
}

void SelectGroomDialog::SetResponder(Responder responder)
{
    InstalledSelectionResponder() = std::move(responder);
}

bool SelectGroomDialog::CanShow()
{
    return bool(InstalledSelectionResponder());
}

int SelectGroomDialog::exec()
{
    const Responder responder = InstalledSelectionResponder();
    result_ = responder ? responder(*this) : 0;
    return result_;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
