#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/GenerateGroomDialog.h"

#include <utility>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

GenerateGroomDialog::Responder& InstalledSavingResponder()
{
    static GenerateGroomDialog::Responder responder;
    return responder;
}

} // namespace

GenerateGroomDialog::GenerateGroomDialog(std::string name, std::string directory, QWidget* parent)
    : name_(std::move(name))
    , directory_(std::move(directory))
    , parent_(parent)
{
}

void GenerateGroomDialog::SetResponder(Responder responder)
{
    InstalledSavingResponder() = std::move(responder);
}

bool GenerateGroomDialog::CanShow()
{
    return bool(InstalledSavingResponder());
}

int GenerateGroomDialog::exec()
{
    const Responder responder = InstalledSavingResponder();
    result_ = responder ? responder(*this) : 0;
    return result_;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
