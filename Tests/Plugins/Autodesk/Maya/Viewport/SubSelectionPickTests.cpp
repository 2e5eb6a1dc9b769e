// The mesh-strip tool picking strips in a panel's pick buffer, seen by the front camera: three cards standing up, the
// third behind the first and a little aside. A click takes the strip under it, a marquee every strip reaching into
// it; the modifier keys combine the pick with the selection; each pick is one undoable, journaled edit.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/HairFromMeshStripsNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/M3dView.h>
#include <maya/MHostViewport.h>

#include <algorithm>
#include <string>
#include <vector>

namespace SubSelectionPickTests
{
using namespace Zantiv::Plugins::Autodesk::Maya;
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;

/// Where each card stands (x, z); card 2 is behind card 0, 1.5 units to its right.
const double Cards[3][2] = {{-3.0, 0.0}, {3.0, 0.0}, {-1.5, -5.0}};

class SubSelectionPicks : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        std::string reason;
        if (!MHostViewportCanDraw(&reason))
        {
            GTEST_SKIP() << "no OpenGL here: " << reason;
        }
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        // The GUI procedure the tool calls after each change.
        ASSERT_TRUE(Mel("global proc HvUpdateSelectedStripGui(string $node) {}"));
        ASSERT_TRUE(Mel("createNode HairFromMeshStripsNode -n strips"));
        for (int i = 0; i < 3; ++i)
        {
            const std::string card = std::string("card") + char('A' + i);
            ASSERT_TRUE(Mel("polyPlane -n " + card + " -w 1 -h 4 -sx 1 -sy 4 -ch 0; rotate -r 90 0 0 " + card +
                            ".vtx[0:9]; move -r " + std::to_string(Cards[i][0]) + " 2 " + std::to_string(Cards[i][1]) +
                            " " + card + ".vtx[0:9]; connectAttr " + card + "Shape.outMesh strips.inputMesh[" +
                            std::to_string(i) + "]"));
        }
        ASSERT_TRUE(Mel("getAttr -type strips.outputHair; select -r strips"));
        ASSERT_TRUE(Mel("hostPanelInput -resize 100 100 modelPanel3"));
        ASSERT_TRUE(M3dView::getM3dViewFromModelPanel("modelPanel3", view));
        ASSERT_TRUE(Mel("setToolTo `HvMeshStripManipulationTool`"));
        ASSERT_EQ(Strips().GetStripSides().size(), 3u);
    }
    void TearDown() override
    {
        if (plugin_.isNull())
        {
            return;
        }
        Unload();
        PluginTest::TearDown();
    }
    static bool Mel(const std::string& text) { return bool(Zantiv::Testing::Mel(text)); }
    static HairFromMeshStripsNode& Strips()
    {
        return *dynamic_cast<HairFromMeshStripsNode*>(MFnDependencyNode(GetDepNodeByName("strips")).userNode());
    }
    static std::vector<bool> Selection() { return Strips().GetSubSelection(0); }
    /// The widget pixel (origin top left) of a card's centre.
    void Pixel(int card, int& x, int& y) const
    {
        short vx = 0, vy = 0;
        view.worldToView(MPoint(Cards[card][0], 2.0, Cards[card][1]), vx, vy);
        x = vx;
        y = view.portHeight() - vy;
    }
    static std::string Input(const std::string& kind, int x, int y, const std::string& modifiers)
    {
        return "hostPanelInput -" + kind + " " + std::to_string(x) + " " + std::to_string(y) +
               (modifiers.empty() ? "" : " -mod " + modifiers) + " modelPanel3";
    }
    /// A click on the first side of a card.
    bool Click(int card, const std::string& modifiers = "") const
    {
        short vx = 0, vy = 0;
        view.worldToView(MPoint(Cards[card][0] - 0.5, 2.0, Cards[card][1]), vx, vy);
        const int x = vx;
        const int y = view.portHeight() - vy;
        return Mel(Input("press", x, y, modifiers)) && Mel(Input("release", x, y, modifiers));
    }
    /// A marquee around a card.
    bool Marquee(int card, const std::string& modifiers = "") const
    {
        int x = 0, y = 0;
        Pixel(card, x, y);
        return Mel(Input("press", x - 8, y - 8, modifiers)) && Mel(Input("drag", x + 8, y + 8, modifiers)) &&
               Mel(Input("release", x + 8, y + 8, modifiers));
    }

    M3dView view;
};

TEST_F(SubSelectionPicks, AClickTakesTheStripUnderItAndAMarqueeEveryStripInIt)
{
    ASSERT_TRUE(Click(0));
    EXPECT_EQ(Selection(), (std::vector<bool>{true, false, false}));
    ASSERT_TRUE(Marquee(0));
    EXPECT_EQ(Selection(), (std::vector<bool>{true, false, true}));
    MString undoName;
    MGlobal::executeCommand("undoInfo -q -undoName", undoName);
    EXPECT_EQ(std::string(undoName.asChar()), "HvEditMeshStrip 3 1 0 1 strips");
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(Selection(), (std::vector<bool>{true, false, false}));
    ASSERT_TRUE(Mel("redo"));
    EXPECT_EQ(Selection(), (std::vector<bool>{true, false, true}));
}

TEST_F(SubSelectionPicks, ModifiersCombineThePickWithTheSelection)
{
    struct Step
    {
        int card;
        const char* modifiers;
        std::vector<bool> expected;
    };
    const Step steps[] = {
        {1, "", {false, true, false}},          // replaces
        {0, "shift", {true, true, false}},      // toggles on
        {1, "shift", {true, false, false}},     // toggles off
        {1, "shift+ctrl", {true, true, false}}, // adds
        {1, "shift+ctrl", {true, true, false}}, // adds again: no change
        {0, "ctrl", {false, true, false}},      // removes
        {0, "alt", {true, false, false}},       // another modifier replaces
    };
    for (const Step& s : steps)
    {
        ASSERT_TRUE(Click(s.card, s.modifiers)) << s.card << " " << s.modifiers;
        EXPECT_EQ(Selection(), s.expected) << s.card << " " << s.modifiers;
    }
}

TEST_F(SubSelectionPicks, AClickTakesOnlyTheFrontOfTwoStripsOneBehindTheOther)
{
    // Card 2 goes right behind card 0: their sides cover the same pixels, card 0 nearer the camera.
    ASSERT_TRUE(Mel("move -r " + std::to_string(Cards[0][0] - Cards[2][0]) + " 0 0 cardC.vtx[0:9]"));
    // The strips are traced again; the manipulator shows them from the next change of the selection on.
    ASSERT_TRUE(Mel("getAttr -type strips.outputHair"));
    ASSERT_TRUE(Click(1));
    ASSERT_TRUE(Click(0));
    EXPECT_EQ(Selection(), (std::vector<bool>{true, false, false}));
    ASSERT_TRUE(Marquee(0));
    EXPECT_EQ(Selection(), (std::vector<bool>{true, false, true})) << "a marquee takes the hidden strip too";
}

} // namespace SubSelectionPickTests
