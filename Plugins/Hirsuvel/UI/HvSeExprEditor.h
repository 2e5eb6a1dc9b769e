// The free-standing expression dialog "Hirsuvel Expression": the controls panel that the expression language builds
// from the text, the text editor with completion of the hair's variables, "Apply", which writes the text to the
// host through the expression provider the dialog owns, and "List", which opens a window of those variables.
// The provider's change signal reloads the text.
#pragma once

#include "Plugins/Hirsuvel/Private/HostExpressionProvider.h"

#include <QDialog>

#include <memory>

class ExprControlCollection;
class ExprEditor;

namespace Zantiv::Plugins::Hirsuvel
{

class HvSeExprEditor : public QDialog
{
    Q_OBJECT

public:
    /// The widgets, showing the text "0"; no provider yet.
    explicit HvSeExprEditor(QWidget* parent);
    /// Deletes the provider, then the widgets.
    ~HvSeExprEditor() override;

    /// Takes the provider over (the previous one is deleted), follows its change signal, offers the variables of
    /// its hair for completion and loads its text. A provider without hair is reported ("iHairPtr != nullptr") and
    /// kept, with no completion and the text as it was; what the provider throws passes to the caller, the
    /// provider kept.
    void SetExpressionProvider(std::unique_ptr<HostExpressionProvider> provider);
    /// When the provider may be used now: its text (or "0" when empty) into the editor.
    void RefreshExpression();

    HostExpressionProvider* GetExpressionProvider() const { return provider_.get(); }
    ExprEditor* GetEditor() const { return editor_; }
    ExprControlCollection* GetControls() const { return controls_; }

public Q_SLOTS:
    /// The provider's text into the editor.
    void ReloadExpression();
    /// The editor's text to the provider; an empty text is refused with a message.
    void applyExpression();
    /// A window listing the variables of the provider's hair ("name : description" lines); a provider without hair
    /// is reported and opens nothing.
    void OpenVarList();

private:
    ExprEditor* editor_;
    std::unique_ptr<HostExpressionProvider> provider_;
    ExprControlCollection* controls_;
};

} // namespace Zantiv::Plugins::Hirsuvel
