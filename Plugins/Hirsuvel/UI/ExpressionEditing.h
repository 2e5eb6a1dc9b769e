// The steps the expression dialog and the embedded expression control share: loading the provider's text into the
// editor, writing the editor's text through the provider, the scroll area of the controls panel, and the variables
// a hair offers an expression.
#pragma once

#include <memory>
#include <string>

class ExprControlCollection;
class ExprEditor;
class QScrollArea;
class QWidget;

namespace Zantiv::Plugins::Hirsuvel
{

class HostExpressionProvider;

/// The text an empty editor shows, and what an empty refreshed text becomes.
inline constexpr const char* DefaultExpressionText = "0";

/// The provider's text set as the editor's text (with the apply flag). Nothing without a provider. Throws what
/// the provider throws.
void LoadProviderText(ExprEditor& editor, HostExpressionProvider* provider);
/// When the provider may be used now (Update true): its text, or "0" when empty, set as the editor's text (with the
/// apply flag). Throws what the provider throws.
void RefreshProviderText(ExprEditor& editor, HostExpressionProvider* provider);
/// The editor's text handed to the provider when there is one and Update reports true. An empty text is refused
/// with the message "No expression entered in the editor." (a text of blanks is not empty). Throws what the
/// provider throws.
void WriteEditorText(ExprEditor& editor, HostExpressionProvider* provider);
/// A scroll area, child of the parent, holding the panel: at least 100 pixels high, 450 wide, its inner widget
/// resizable.
QScrollArea* MakeControlsArea(ExprControlCollection* panel, QWidget* parent);

} // namespace Zantiv::Plugins::Hirsuvel
