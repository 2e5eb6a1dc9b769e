// The expression control embedded in an attribute layout ("Widget Control"): the text editor, "Apply" and the
// controls panel that the expression language builds from the text. Every change made with a control widget is
// written through the expression provider the control owns at once; the provider's change signal reloads the text.
#pragma once

#include "Plugins/Hirsuvel/Private/HostExpressionProvider.h"

#include <QWidget>

#include <memory>

class ExprControlCollection;
class ExprEditor;

namespace Zantiv::Plugins::Hirsuvel
{

class HvSeExprWidgetControl : public QWidget
{
    Q_OBJECT

public:
    /// The widgets, showing the text "0"; no provider yet.
    explicit HvSeExprWidgetControl(QWidget* parent);
    /// Deletes the provider, then the widgets.
    ~HvSeExprWidgetControl() override;

    /// Takes the provider over (the previous one is deleted, which ends its connection), follows its change signal
    /// and loads its text; what the provider throws passes to the caller, the provider kept.
    void SetExpressionProvider(std::unique_ptr<HostExpressionProvider> provider);
    /// When the provider may be used now: its text (or "0" when empty) into the editor.
    void RefreshExpression();
    /// Shows or hides the text editor.
    void SetEditorVisible(bool visible);

    HostExpressionProvider* GetExpressionProvider() const { return provider_.get(); }
    ExprEditor* GetEditor() const { return editor_; }
    ExprControlCollection* GetControls() const { return controls_; }

public Q_SLOTS:
    /// The provider's text into the editor.
    void ReloadExpression();
    /// The editor's text to the provider; an empty text is refused with a message.
    void applyExpression();

private:
    ExprEditor* editor_;
    std::unique_ptr<HostExpressionProvider> provider_;
    ExprControlCollection* controls_;
};

} // namespace Zantiv::Plugins::Hirsuvel
