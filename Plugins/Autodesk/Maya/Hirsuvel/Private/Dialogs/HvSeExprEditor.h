// The per-strand expression editor dialog over Maya's main window: it edits the expression of the provider it
// owns. HvSeExpr opens it on an attribute.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/MayaExpressionProvider.h"

#include <QDialog>

#include <memory>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class HvSeExprEditor : public QDialog
{
    Q_OBJECT

public:
    explicit HvSeExprEditor(QWidget* parent = nullptr);

    /// Takes the provider over, releasing the one held before.
    void SetExpressionProvider(std::unique_ptr<MayaExpressionProvider> provider);
    /// The provider held, or null.
    MayaExpressionProvider* GetExpressionProvider() const { return provider_.get(); }

private:
    std::unique_ptr<MayaExpressionProvider> provider_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
