// The expression dialog and the embedded expression control on a test provider: the text they start with, loading
// and reloading the provider's text, what "Apply" writes (nothing for an empty text, a blank as it is, nothing
// while the provider cannot be used), the variables of the hair offered for completion and listed, a control
// widget that writes at once in the embedded control only, replacing the provider, and pictures of both.
#include "Plugins/Hirsuvel/UI/HvSeExprEditor.h"
#include "Plugins/Hirsuvel/UI/HvSeExprWidgetControl.h"
#include "Plugins/Hirsuvel/UI/UserPrompts.h"
#include "Tests/Plugins/Hirsuvel/UI/UITestSupport.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Support/CheckRecorder.h"

#include <KSeExprUI/ExprControlCollection.h>
#include <KSeExprUI/ExprEditor.h>
#include <KSeExprUI/ExprTextEdit.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ExpressionEditorTests
{

using HairTestSupport::TestHair;
using Zantiv::Hirsuvel::IHair;
using Zantiv::Plugins::Hirsuvel::HostExpressionProvider;
using Zantiv::Plugins::Hirsuvel::HvSeExprEditor;
using Zantiv::Plugins::Hirsuvel::HvSeExprWidgetControl;
using Zantiv::Plugins::Hirsuvel::PromptAnswerer;

/// A host's expression attribute: its text, whether it can be used now, the hair it offers, and every text
/// written. Setting the text emits the change signal, as a host's attribute callback does.
class FakeProvider final : public HostExpressionProvider
{
public:
    IHair* GetHair() override { return hair; }
    bool Update() override { return usable; }
    std::string GetExpression() override { return text; }
    void SetExpression(const std::string& written) override
    {
        writes.push_back(written);
        text = written;
        Q_EMIT ExpressionChanged();
    }
    /// A change made by the host itself.
    void SetFromHost(const std::string& changed)
    {
        text = changed;
        Q_EMIT ExpressionChanged();
    }

    std::string text = "1";
    bool usable = true;
    IHair* hair = nullptr;
    std::vector<std::string> writes;
};

/// A hair of two strands with the per-strand channel "thick" and the per-vertex channel "curl".
void FillChannelHair(TestHair& hair)
{
    HairTestSupport::FillHair(hair, {{Zantiv::Hirsuvel::Vector3(0, 0, 0), Zantiv::Hirsuvel::Vector3(0, 1, 0)},
                                     {Zantiv::Hirsuvel::Vector3(1, 0, 0), Zantiv::Hirsuvel::Vector3(1, 1, 0)}});
    hair.SetStrandChannelCount(IHair::StrandDataType::PerStrand, 1);
    hair.SetStrandChannelCount(IHair::StrandDataType::PerVertex, 1);
    const auto thick = Zantiv::Hirsuvel::StrandChannelName::FromText(u"thick");
    const auto curl = Zantiv::Hirsuvel::StrandChannelName::FromText(u"curl");
    ASSERT_TRUE(hair.SetStrandChannelNames(IHair::StrandDataType::PerStrand, 0, 1, &thick));
    ASSERT_TRUE(hair.SetStrandChannelNames(IHair::StrandDataType::PerVertex, 0, 1, &curl));
}

std::string TextOf(ExprEditor& editor)
{
    return editor.getExpr().toStdString();
}

/// The completion entries of the editor that start with a "$".
std::vector<std::string> Variables(const ExprEditor& editor)
{
    std::vector<std::string> names;
    const ExprCompletionModel& model = *editor.exprTe->completionModel;
    for (int row = 0; row < model.rowCount(); ++row)
    {
        const std::string name = model.data(model.index(row, 0, QModelIndex())).toString().toStdString();
        if (!name.empty() && name[0] == '$')
        {
            names.push_back(name);
        }
    }
    return names;
}

/// The second column of the completion entry of the name, or empty.
std::string Documentation(const ExprEditor& editor, const std::string& name)
{
    const ExprCompletionModel& model = *editor.exprTe->completionModel;
    for (int row = 0; row < model.rowCount(); ++row)
    {
        if (model.data(model.index(row, 0, QModelIndex())).toString().toStdString() == name)
        {
            return model.data(model.index(row, 1, QModelIndex())).toString().toStdString();
        }
    }
    return std::string();
}

/// The slider of the only number control that the panel built from the editor's text.
QSlider* OnlySlider(ExprEditor& editor, ExprControlCollection& controls)
{
    editor.rebuildControls();
    const QList<QSlider*> sliders = controls.findChildren<QSlider*>();
    return sliders.size() == 1 ? sliders.front() : nullptr;
}

class ExpressionEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UITestSupport::WidgetApplication();
        FillChannelHair(hair);
        PromptAnswerer answers;
        answers.message = [this](QWidget* parent, const QString& text)
        {
            EXPECT_EQ(parent, nullptr);
            messages.push_back(text.toStdString());
        };
        previousAnswerer = Zantiv::Plugins::Hirsuvel::SetPromptAnswerer(answers);
    }
    void TearDown() override { Zantiv::Plugins::Hirsuvel::SetPromptAnswerer(previousAnswerer); }

    /// A provider over the test hair with the text, to hand to a widget (the test keeps its address).
    std::unique_ptr<FakeProvider> Provider(const std::string& text)
    {
        auto provider = std::make_unique<FakeProvider>();
        provider->text = text;
        provider->hair = &hair;
        return provider;
    }

    TestHair hair;
    PromptAnswerer previousAnswerer;
    std::vector<std::string> messages;
};

TEST_F(ExpressionEditor, BothFormsStartWithZeroAndLoadAndFollowTheProvidersText)
{
    HvSeExprEditor dialog(nullptr);
    HvSeExprWidgetControl control(nullptr);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Hirsuvel Expression");
    EXPECT_EQ(control.windowTitle().toStdString(), "Widget Control");
    EXPECT_EQ(TextOf(*dialog.GetEditor()), "0");
    EXPECT_EQ(TextOf(*control.GetEditor()), "0");

    auto forDialog = Provider("$u * 2");
    auto forControl = Provider("$v + 1");
    FakeProvider* dialogProvider = forDialog.get();
    FakeProvider* controlProvider = forControl.get();
    dialog.SetExpressionProvider(std::move(forDialog));
    control.SetExpressionProvider(std::move(forControl));
    EXPECT_EQ(TextOf(*dialog.GetEditor()), "$u * 2");
    EXPECT_EQ(TextOf(*control.GetEditor()), "$v + 1");

    dialogProvider->SetFromHost("0.25");
    controlProvider->SetFromHost("$P");
    EXPECT_EQ(TextOf(*dialog.GetEditor()), "0.25") << "a change in the host replaces the text";
    EXPECT_EQ(TextOf(*control.GetEditor()), "$P");

    // A refresh takes the host's text only while the provider can be used, and "0" for an empty one.
    dialogProvider->text = "";
    dialog.RefreshExpression();
    EXPECT_EQ(TextOf(*dialog.GetEditor()), "0");
    controlProvider->text = "3";
    controlProvider->usable = false;
    control.RefreshExpression();
    EXPECT_EQ(TextOf(*control.GetEditor()), "$P");
    EXPECT_TRUE(dialogProvider->writes.empty());
    EXPECT_TRUE(controlProvider->writes.empty());
}

TEST_F(ExpressionEditor, ApplyRefusesAnEmptyTextWritesBlanksAndWaitsForAUsableProvider)
{
    HvSeExprEditor dialog(nullptr);
    auto made = Provider("1");
    FakeProvider* provider = made.get();
    dialog.SetExpressionProvider(std::move(made));
    QPushButton* apply = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
    {
        apply = button->text() == "Apply" ? button : apply;
    }
    ASSERT_NE(apply, nullptr);

    struct Case
    {
        const char* text;
        bool usable;
        std::vector<std::string> writes;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"", true, {}, {"No expression entered in the editor."}},
        {" ", true, {" "}, {}},
        {"$u + 1", false, {}, {}},
        {"$u + 1", true, {"$u + 1"}, {}},
    };
    for (const Case& test : cases)
    {
        provider->writes.clear();
        messages.clear();
        provider->usable = test.usable;
        dialog.GetEditor()->setExpr(test.text, false);
        apply->click();
        EXPECT_EQ(provider->writes, test.writes) << '"' << test.text << '"';
        EXPECT_EQ(messages, test.messages) << '"' << test.text << '"';
    }
    EXPECT_EQ(provider->text, "$u + 1");
}

TEST_F(ExpressionEditor, TheHairsVariablesAreOfferedAndListedWithTheirChannels)
{
    HvSeExprEditor dialog(nullptr);
    dialog.SetExpressionProvider(Provider("1"));
    const std::vector<std::string> offered = Variables(*dialog.GetEditor());
    for (const char* name : {"$index", "$P", "$u", "$sc_thick", "$vc_curl"})
    {
        EXPECT_NE(std::find(offered.begin(), offered.end(), name), offered.end()) << name;
    }
    EXPECT_EQ(Documentation(*dialog.GetEditor(), "$sc_thick"), "Usermade strand channel");
    EXPECT_EQ(Documentation(*dialog.GetEditor(), "$vc_curl"), "Usermade vertex channel");

    dialog.OpenVarList();
    dialog.OpenVarList();
    const QList<QDialog*> windows = dialog.findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(windows.size(), 2) << "every press opens another window";
    const std::string listed = windows.front()->findChild<QLabel*>()->text().toStdString();
    EXPECT_NE(listed.find("sc_thick : Usermade strand channel\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("vc_curl : Usermade vertex channel\n"), std::string::npos) << listed;
    EXPECT_EQ(listed.find('$'), std::string::npos);
    EXPECT_TRUE(windows.front()->isVisible());
    EXPECT_FALSE(windows.front()->isModal());
}

TEST_F(ExpressionEditor, AProviderWithoutHairIsReportedAndKeptWithoutCompletion)
{
    HvSeExprEditor dialog(nullptr);
    auto made = Provider("$u");
    made->hair = nullptr;
    FakeProvider* provider = made.get();
    Zantiv::Testing::CheckRecorder checks;
    dialog.SetExpressionProvider(std::move(made));
    EXPECT_EQ(checks.Conditions(), std::vector<std::string>{"iHairPtr != nullptr"});
    EXPECT_EQ(dialog.GetExpressionProvider(), provider);
    EXPECT_EQ(TextOf(*dialog.GetEditor()), "0") << "the text stays as it was";
    EXPECT_TRUE(Variables(*dialog.GetEditor()).empty());
    dialog.OpenVarList();
    EXPECT_TRUE(dialog.findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
    provider->SetFromHost("2");
    EXPECT_EQ(TextOf(*dialog.GetEditor()), "2") << "the provider is followed all the same";
}

TEST_F(ExpressionEditor, AControlWidgetWritesAtOnceOnlyInTheEmbeddedControl)
{
    const std::string text = "$a = 0.5; # [0, 1]\n$a";
    HvSeExprWidgetControl control(nullptr);
    auto forControl = Provider(text);
    FakeProvider* controlProvider = forControl.get();
    control.SetExpressionProvider(std::move(forControl));
    QSlider* slider = OnlySlider(*control.GetEditor(), *control.GetControls());
    ASSERT_NE(slider, nullptr);
    slider->setValue(slider->maximum());
    ASSERT_EQ(controlProvider->writes.size(), 1u) << "the control writes without Apply";
    EXPECT_NE(controlProvider->writes.front(), text);
    EXPECT_EQ(controlProvider->writes.front(), TextOf(*control.GetEditor())) << "the text with the new value";

    HvSeExprEditor dialog(nullptr);
    auto forDialog = Provider(text);
    FakeProvider* dialogProvider = forDialog.get();
    dialog.SetExpressionProvider(std::move(forDialog));
    QSlider* dialogSlider = OnlySlider(*dialog.GetEditor(), *dialog.GetControls());
    ASSERT_NE(dialogSlider, nullptr);
    dialogSlider->setValue(dialogSlider->maximum());
    EXPECT_NE(TextOf(*dialog.GetEditor()), text) << "the value reaches the text";
    EXPECT_TRUE(dialogProvider->writes.empty()) << "the dialog waits for Apply";
}

TEST_F(ExpressionEditor, ANewProviderReplacesTheOldOneAndItsSignal)
{
    HvSeExprWidgetControl control(nullptr);
    auto first = Provider("1");
    QPointer<FakeProvider> old = first.get();
    control.SetExpressionProvider(std::move(first));
    control.SetExpressionProvider(Provider("2"));
    EXPECT_TRUE(old.isNull()) << "the replaced provider is deleted";
    EXPECT_EQ(TextOf(*control.GetEditor()), "2");
    control.SetEditorVisible(false);
    control.show();
    EXPECT_FALSE(control.GetEditor()->isVisible());
    control.SetEditorVisible(true);
    EXPECT_TRUE(control.GetEditor()->isVisible());
}

TEST_F(ExpressionEditor, DrawsTheDialogAndTheControl)
{
    HvSeExprEditor dialog(nullptr);
    dialog.SetExpressionProvider(Provider("$a = 0.5; # [0, 1]\n$a * $u"));
    dialog.GetEditor()->rebuildControls();
    HvSeExprWidgetControl control(nullptr);
    control.SetExpressionProvider(Provider("$v"));
    EXPECT_TRUE(UITestSupport::HasSeveralColours(UITestSupport::SaveGrab(dialog, "expression_dialog")));
    EXPECT_TRUE(UITestSupport::HasSeveralColours(UITestSupport::SaveGrab(control, "expression_control")));
}

} // namespace ExpressionEditorTests
