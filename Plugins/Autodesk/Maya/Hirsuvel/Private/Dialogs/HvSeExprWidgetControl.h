// The per-strand expression control embedded in an attribute editor layout: it edits the expression of the
// provider it owns. HvSeExpr binds it (or a new one) to an attribute.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/MayaExpressionProvider.h"

#include <QWidget>

#include <memory>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class HvSeExprWidgetControl : public QWidget
{
    Q_OBJECT

public:
    explicit HvSeExprWidgetControl(QWidget* parent = nullptr);

    /// Takes the provider over, releasing the one held before.
    void SetExpressionProvider(std::unique_ptr<MayaExpressionProvider> provider);
    /// The provider held, or null.
    MayaExpressionProvider* GetExpressionProvider() const { return provider_.get(); }

private:
    std::unique_ptr<MayaExpressionProvider> provider_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
