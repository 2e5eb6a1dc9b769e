#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/HvSeExprEditor.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

HvSeExprEditor::HvSeExprEditor(QWidget* parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void HvSeExprEditor::SetExpressionProvider(std::unique_ptr<MayaExpressionProvider> provider)
{
    provider_ = std::move(provider);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
