// The brush parameters: the brush factory, strength and pen pressure, mirroring, the view and the host callback.
#include "Private/Brushes/BrushesParameters.h"

#include "Tests/Private/Brushes/BrushStrokeSupport.h"

#include "Private/Brushes/BrushesBase.h"
#include "Private/Brushes/Select.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace BrushesParametersTests
{

using namespace Zantiv::Hirsuvel;
using namespace Zantiv::Hirsuvel::Brushes;
using BrushTestSupport::BrushFixture;
using HairTestSupport::ReportCapture;

// One Parameters object runs through all the rows, so each step also replaces the brush left by
// the row before it. A new brush type needs a row here, with its names, the question it puts to
// the host and its change flags.
TEST(BrushesParameters, FactoryCreatesEveryBrushWithItsTableEntries)
{
    // What the factory should produce for one type number. The four flags in the last line are
    // compared with the brush's GuidesChangeTypes, and hostKind with the number passed to the host
    // callback.
    struct Row
    {
        int type;
        const wchar_t* name;
        const wchar_t* undoName;
        int hostKind; // -1: the brush does not ask its host
        bool shape, roots, selection, data;
    };
    const Row rows[] = {
        {0, L"Select", L"Hv: Select guides", -1, false, false, true, true},
        {1, L"Move", L"Hv: Comb hair", 3, true, false, false, false},
        {2, L"Rotate", L"Hv: Comb-rotate", 6, true, true, false, false},
        {3, L"Scale", L"Hv: Comb-scale", 7, true, true, false, false},
        {4, L"Cut", L"Hv: Cut hair", 0, true, false, false, false},
        {5, L"Grow/Shrink", L"Hv: Change hair length", 2, true, true, false, false},
        {6, L"Paint", L"Hv: Paint channel", 4, false, false, false, true},
        {7, L"Grab", L"Hv: Grab hair", 1, true, true, false, false},
        {8, L"Smooth", L"Hv: Smooth strands", -1, true, true, false, false},
        {9, L"Revert", L"Hv: Revert guides", -1, true, true, false, false},
        {10, L"Pull", L"Pull hair", 3, true, false, false, false},
        {11, L"UserDefined", L"Hv: Brush edit", 3, true, false, false, false},
    };
    Parameters parameters;
    std::vector<int> asked;
    // The answer is offset by 40 so that it can be told from the 0 of a brush that asks nothing:
    // the Cut row asks with kind 0 and must get 40 back.
    const std::function<int(int)> callback = [&asked](int kind)
    {
        asked.push_back(kind);
        return 40 + kind;
    };
    // hostCallback_ holds a pointer, so the function object has to outlive the queries made
    // through it.
    parameters.hostCallback_ = &callback;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.type);
        parameters.SetBrushType(row.type);
        // A fatal check, because the lines below dereference the brush.
        ASSERT_NE(parameters.GetBrush(), nullptr);
        EXPECT_EQ(parameters.GetBrushType(), row.type);
        EXPECT_EQ(parameters.GetBrushName(), row.name);
        EXPECT_EQ(parameters.GetBrush()->GetUndoName(), row.undoName);
        // Emptied for each row so that the comparison below sees the questions of this brush
        // alone.
        asked.clear();
        const int answer = parameters.GetBrush()->QueryHost();
        if (row.hostKind < 0)
        {
            // A brush without a host question must answer 0 and leave the callback uncalled, even
            // though one is installed.
            EXPECT_EQ(answer, 0);
            EXPECT_TRUE(asked.empty());
        }
        else
        {
            EXPECT_EQ(answer, 40 + row.hostKind);
            // The whole vector is compared, so asking twice would fail as well as asking with the
            // wrong kind.
            EXPECT_EQ(asked, std::vector<int>{row.hostKind});
        }
        const GuidesChangeTypes& kinds = parameters.GetBrush()->GetChangeTypes();
        EXPECT_EQ(kinds.shape, row.shape);
        EXPECT_EQ(kinds.roots, row.roots);
        EXPECT_EQ(kinds.selection, row.selection);
        EXPECT_EQ(kinds.data, row.data);
        // No row expects the rotation flag, not even the one for Rotate, which reports shape and
        // roots instead.
        EXPECT_FALSE(kinds.rotation);
    }
}

// Walks one object through set, repeat, refuse, replace and clear, and checks type and brush as a
// pair after the changes, since one without the other would leave callers with a stale brush or a
// wrong type.
TEST(BrushesParameters, TypeAndBrushStayTogether)
{
    ReportCapture capture;
    Parameters parameters;
    EXPECT_EQ(parameters.GetBrushType(), Parameters::NoBrushType);
    EXPECT_EQ(parameters.GetBrush(), nullptr);
    EXPECT_EQ(parameters.GetBrushName(), L"");

    parameters.SetBrushType(HirsuvelEditGuidesBrushType_Comb);
    Base* move = parameters.GetBrush();
    parameters.SetBrushType(HirsuvelEditGuidesBrushType_Comb);
    // Setting the current type again must keep the same object, so pointers handed out earlier
    // stay usable and the brush's state is not lost. Comparing addresses shows that nothing was
    // recreated.
    EXPECT_EQ(parameters.GetBrush(), move);

    // Unknown types are refused: type and brush stay as they were.
    for (int type : {-1, 13, 100})
    {
        parameters.SetBrushType(type);
        EXPECT_EQ(parameters.GetBrushType(), HirsuvelEditGuidesBrushType_Comb);
        EXPECT_EQ(parameters.GetBrush(), move);
    }
    // The refused types must be reported as failures. The bound is loose: it does not fix how many
    // reports the three attempts give.
    EXPECT_GE(capture.Failures(), 1u);

    parameters.SetBrushType(HirsuvelEditGuidesBrushType_Cut);
    EXPECT_EQ(parameters.GetBrushType(), 4);
    EXPECT_EQ(parameters.GetBrushName(), L"Cut");

    // The no-brush type clears the brush.
    parameters.SetBrushType(Parameters::NoBrushType);
    EXPECT_EQ(parameters.GetBrush(), nullptr);
    EXPECT_EQ(parameters.GetBrushType(), Parameters::NoBrushType);
    parameters.SetBrushType(HirsuvelEditGuidesBrushType_Pull);
    // ClearBrush has to end in the same state as setting NoBrushType, so it is tried on a
    // parameter set that holds a brush again.
    parameters.ClearBrush();
    EXPECT_EQ(parameters.GetBrush(), nullptr);
    EXPECT_EQ(parameters.GetBrushType(), Parameters::NoBrushType);

    // The Select brush keeps the modifier sets it was made with.
    parameters.addSelectionModifiers_ = 6;
    parameters.removeSelectionModifiers_ = 2;
    parameters.SetBrushType(HirsuvelEditGuidesBrushType_Select);
    // Changed after the brush was made: the brush must still report 6, not 1, because it took the
    // modifiers when it was created.
    parameters.addSelectionModifiers_ = 1;
    const auto* select = dynamic_cast<Select*>(parameters.GetBrush());
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->GetAddModifiers(), 6);
    EXPECT_EQ(select->GetRemoveModifiers(), 2);
}

// Pressure scales the strength when the caller asks for it and tablet pressure is enabled: 0.5 *
// 0.4 = 0.2. If either condition is missing, the plain 0.5 comes back.
TEST(BrushesParameters, StrengthAndPenPressure)
{
    Parameters parameters;
    parameters.SetStrength(0.5f);
    parameters.SetPenPressure(0.4f);
    EXPECT_FLOAT_EQ(parameters.GetStrength(true), 0.2f);
    EXPECT_FLOAT_EQ(parameters.GetStrength(false), 0.5f);
    parameters.useTabletPressure_ = false;
    EXPECT_FLOAT_EQ(parameters.GetStrength(true), 0.5f);
}

// The fixture supplies the editor whose object transform the parameters use. The first checks read
// matrix columns: mirroring along Y negates column 1 and leaves column 0 alone.
TEST(BrushesParameters, MirrorTransform)
{
    ReportCapture capture;
    BrushFixture f;
    Parameters& parameters = f.parameters;
    parameters.SetBrushMirrorAxis(Axis_Y);
    EXPECT_EQ(parameters.GetMirrorTransform().column(1), Vector3(0, -1, 0));
    EXPECT_EQ(parameters.GetMirrorTransform().column(0), Vector3(1, 0, 0));
    // AxisCount is one past the valid axes. It is reported and refused, and the Y reflection set
    // before stays in force.
    parameters.SetBrushMirrorAxis(AxisCount);
    EXPECT_EQ(capture.LastCondition(), "false");
    EXPECT_EQ(parameters.GetMirrorTransform().column(1), Vector3(0, -1, 0));

    // In object space the reflection is conjugated by the object transform.
    parameters.SetBrushMirrorAxis(Axis_X);
    // With the object moved to x = 5, world x = 6 is 1 in object space, is mirrored to -1, and
    // returns to the world as 4. The y and z values pass through unchanged.
    f.editor.objectTransform.setColumn(3, Vector3(5, 0, 0));
    HairTestSupport::ExpectNear(parameters.GetMirrorTransform().transformPoint(Vector3(6, 1, 2)), Vector3(4, 1, 2),
                                1e-6f);
    // In world space the object's offset plays no part: 6 simply becomes -6, exact enough for a
    // tolerance of zero.
    parameters.mirrorInWorldSpace_ = true;
    HairTestSupport::ExpectNear(parameters.GetMirrorTransform().transformPoint(Vector3(6, 1, 2)), Vector3(-6, 1, 2),
                                0.0f);
}

TEST(BrushesParameters, ViewAndHostCallback)
{
    ReportCapture capture;
    Parameters parameters;
    // Asking for the view before one is set is a reported error and throws, rather than handing
    // back a null reference.
    EXPECT_THROW(parameters.Get3dView(), std::logic_error);
    EXPECT_EQ(capture.LastCondition(), "view3d_ != nullptr");

    // No callback, or one that holds no function: the answer is 0 and nothing is called.
    parameters.SetBrushType(HirsuvelEditGuidesBrushType_Grab);
    EXPECT_EQ(parameters.GetBrush()->QueryHost(), 0);
    const std::function<int(int)> empty;
    // The pointer is now set but the function behind it is empty. Calling an empty std::function
    // throws std::bad_function_call, so testing the pointer alone would not be enough.
    parameters.hostCallback_ = &empty;
    EXPECT_EQ(parameters.GetBrush()->QueryHost(), 0);
}

// The outline returned by BrushOutline::Get() is shared, so its points serve as evidence of
// whether a size change rebuilt it.
TEST(BrushesParameters, BrushSizeRefreshesTheRadiusOnce)
{
    BrushFixture f;
    Base& brush = f.Use(HirsuvelEditGuidesBrushType_Comb, 30.0f);
    EXPECT_EQ(f.parameters.GetSize(), 30.0f);
    EXPECT_EQ(f.parameters.GetSecondSize(), 30.0f);
    EXPECT_EQ(brush.GetRadius(), 30.0f);
    // The first circle point lies on the x axis, so its x value equals the radius.
    EXPECT_FLOAT_EQ(BrushOutline::Get().circle2d[0].x(), 30.0f);
    // The same size again leaves the shared outline alone.
    BrushOutline::Get().circle2d[0] = Vector2(-1.0f, -1.0f);
    // The point was overwritten with (-1, -1) as a marker. A rebuild would replace it, so finding
    // it intact shows that an unchanged size skips the work.
    f.parameters.SetBrushSize(30.0f, 30.0f);
    EXPECT_EQ(BrushOutline::Get().circle2d[0], Vector2(-1.0f, -1.0f));
    // Two different sizes show which radius goes where: 40 reaches the first radius, 20 the
    // second, and the rectangle takes its y extent from the second.
    f.parameters.SetBrushSize(40.0f, 20.0f);
    EXPECT_EQ(brush.GetRadius(), 40.0f);
    EXPECT_EQ(brush.GetSecondRadius(), 20.0f);
    EXPECT_FLOAT_EQ(BrushOutline::Get().rectangle2d[2].y(), 20.0f);
}

} // namespace BrushesParametersTests
