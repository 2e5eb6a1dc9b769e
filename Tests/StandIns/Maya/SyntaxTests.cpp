// Command syntax seen from a command: query and edit modes, multi-use flags, flags with several typed arguments,
// selection objects defaulting to the active selection, and the result of each mode, driven from MEL and from the
// API's argument list.
#include <maya/MArgDatabase.h>
#include <maya/MArgList.h>
#include <maya/MDistance.h>
#include <maya/MDoubleArray.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnPlugin.h>
#include <maya/MPxCommand.h>
#include <maya/MSyntax.h>

#include "MayaTestSupport.h"

namespace SyntaxTests
{

using namespace MayaTest;

namespace
{
/// "probeCmd": creates nothing; in create mode reports what it was given, in query mode the stored label, in edit
/// mode sets the label of the objects given (or selected).
class ProbeCommand : public MPxCommand
{
public:
    static std::string label;
    static void* creator() { return new ProbeCommand(); }
    static MSyntax syntax()
    {
        MSyntax s;
        s.addFlag("l", "label", MSyntax::kString);
        s.addFlag("p", "point", MSyntax::kDouble, MSyntax::kDouble, MSyntax::kDouble);
        s.addFlag("c", "count", MSyntax::kLong);
        s.addFlag("on", "enabled", MSyntax::kBoolean);
        s.addFlag("d", "distance", MSyntax::kDistance);
        s.makeFlagMultiUse("p");
        s.useSelectionAsDefault(true);
        s.setObjectType(MSyntax::kSelectionList, 0);
        s.enableQuery(true);
        s.enableEdit(true);
        return s;
    }
    MStatus doIt(const MArgList& args) override
    {
        MStatus status;
        MArgDatabase db(syntax(), args, &status);
        if (!status)
            return status;
        MSelectionList objects;
        db.getObjects(objects);
        if (db.isQuery())
        {
            if (db.isFlagSet("l"))
                setResult(MString(label.c_str()));
            else
                setResult(static_cast<int>(objects.length()));
            return MS::kSuccess;
        }
        if (db.isEdit())
        {
            if (!db.isFlagSet("l"))
                return MStatus(MS::kInvalidParameter, "probeCmd: edit needs -label");
            MString text;
            db.getFlagArgument("l", 0, text);
            label = text.asChar();
            setResult(static_cast<int>(objects.length()));
            return MS::kSuccess;
        }
        double sum = 0.0;
        for (unsigned use = 0; use < db.numberOfFlagUses("p"); ++use)
        {
            MArgList point;
            db.getFlagArgumentList("p", use, point);
            for (unsigned i = 0; i < point.length(); ++i)
                sum += point.asDouble(i);
        }
        int count = db.isFlagSet("c") ? db.flagArgumentInt("c", 0) : 0;
        bool on = db.isFlagSet("on") && db.flagArgumentBool("on", 0);
        MDistance distance;
        if (db.isFlagSet("d"))
            db.getFlagArgument("d", 0, distance);
        MDoubleArray result;
        result.append(sum);
        result.append(count);
        result.append(on ? 1.0 : 0.0);
        result.append(distance.asCentimeters());
        result.append(objects.length());
        setResult(result);
        return MS::kSuccess;
    }
};
std::string ProbeCommand::label;

class MayaSyntax : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        static bool registered = false;
        if (!registered)
        {
            MObject plugin = MHostCreatePlugin("SyntaxProbe", "tests", "1.0");
            ASSERT_TRUE(MFnPlugin(plugin).registerCommand("probeCmd", ProbeCommand::creator, ProbeCommand::syntax));
            registered = true;
        }
    }
    std::vector<double> doubles(const std::string& mel)
    {
        MDoubleArray values;
        MStatus status = MGlobal::executeCommand(mel.c_str(), values);
        EXPECT_TRUE(status) << mel << ": " << status.errorString().asChar();
        return std::vector<double>(&values[0], &values[0] + values.length());
    }
};
} // namespace

TEST_F(MayaSyntax, FlagsOfEachKindAndMultipleUses)
{
    EXPECT_EQ(doubles("probeCmd -p 1 2 3 -point 0.5 0 0 -c 4 -on true -d 2.5"),
              (std::vector<double>{6.5, 4, 1, 2.5, 0}));
    EXPECT_EQ(doubles("probeCmd -on off"), (std::vector<double>{0, 0, 0, 0, 0}));
    ASSERT_TRUE(Mel("currentUnit -l mm;"));
    EXPECT_EQ(doubles("probeCmd -d 10")[3], 1.0) << "distances are in the working unit";
    ASSERT_TRUE(Mel("currentUnit -l cm;"));
    // Wrong use is a clean error: a missing or mistyped argument, a flag used twice that is not multi-use.
    for (const char* bad :
         {"probeCmd -p 1 2;", "probeCmd -c many;", "probeCmd -c 1 -c 2;", "probeCmd nothingNamedThis;"})
        EXPECT_FALSE(Mel(bad)) << bad;
}

TEST_F(MayaSyntax, QueryAndEditModesAndSelectionDefault)
{
    ASSERT_TRUE(Mel("createNode transform -n one; createNode transform -n two; select -r one two;"));
    EXPECT_EQ(MelDouble("probeCmd -q"), 2.0) << "the selection stands in for missing objects";
    EXPECT_EQ(MelDouble("probeCmd -q one"), 1.0);
    EXPECT_EQ(MelDouble("probeCmd -e -l \"tagged\" two"), 1.0);
    EXPECT_EQ(MelString("probeCmd -q -l"), "tagged");
    EXPECT_EQ(MelString("probeCmd -query -label one"), "tagged") << "query flags take no argument";
    EXPECT_FALSE(Mel("probeCmd -e;"));
    // Query and edit at once is refused, in any spelling and order, before the command runs.
    for (const char* both : {"probeCmd -q -e -l \"other\" one;", "probeCmd -edit -l \"other\" -query one;"})
    {
        messages.clear();
        EXPECT_FALSE(Mel(both)) << both;
        EXPECT_TRUE(hasError("The -query and -edit flags cannot be used together")) << both;
    }
    EXPECT_EQ(MelString("probeCmd -q -l"), "tagged") << "a refused edit changes nothing";
    // The same command through the API's argument list.
    MArgList args;
    args.addArg(MString("-q"));
    args.addArg(MString("-l"));
    MHostValue label;
    ASSERT_TRUE(MHostRunCommand("probeCmd", args, &label));
    EXPECT_EQ(label.type, MHostValue::kString);
    EXPECT_EQ(label.stringValue, "tagged");
}

} // namespace SyntaxTests
