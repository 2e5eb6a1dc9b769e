// polyEditUV: moves, scales and rotates UVs of meshes (relative by default; -r 0 sets them), or in query mode
// gives their values, u and v after each other.
#include <cmath>

#include <maya/MDoubleArray.h>

#include "StandIns/Maya/src/commands/BuiltinCommand.h"
#include "StandIns/Maya/src/commands/ComponentPoints.h"

namespace MayaHost
{
namespace
{
class PolyEditUVCommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        for (auto flag : {std::pair<const char*, const char*>{"u", "uValue"},
                          {"v", "vValue"},
                          {"pu", "pivotU"},
                          {"pv", "pivotV"},
                          {"su", "scaleU"},
                          {"sv", "scaleV"},
                          {"a", "angle"}})
            s.addFlag(flag.first, flag.second, MSyntax::kDouble);
        s.addFlag("r", "relative", MSyntax::kBoolean);
        s.addFlag("rot", "rotation", MSyntax::kBoolean);
        s.addFlag("s", "scale", MSyntax::kBoolean);
        s.addFlag("uvs", "uvSetName", MSyntax::kString);
        s.makeFlagQueryWithFullArgs("uvs", false);
        s.setObjectType(MSyntax::kStringObjects);
        s.enableQuery(true);
        return s;
    }

    bool isUndoable() const override { return !points_.empty(); }
    MStatus undoIt() override { return points_.undo(); }
    MStatus redoIt() override { return points_.redo(); }

    MStatus run(const MArgDatabase& db) override
    {
        std::vector<ShapePoints> uvs;
        MStringArray objects;
        MStatus status = SplitComponentPoints(ObjectNames(db), uvs, objects, FlagString(db, "uvs"));
        for (const auto& shape : uvs)
            if (status && shape.kind != ShapePoints::kUVs)
                status = MStatus(MS::kInvalidParameter, "only UVs can be edited: " + shape.shape->name);
        if (status && objects.length() > 0)
            status = MStatus(MS::kInvalidParameter, std::string("only UVs can be edited: ") + objects[0].asChar());
        if (status && uvs.empty())
            status = MStatus(MS::kInvalidParameter, "no UVs were given or selected");
        if (!status)
            return MStatus(status.statusCode(), std::string("polyEditUV: ") + status.errorString().asChar());
        if (db.isQuery())
            return query(db, uvs);
        for (const auto& shape : uvs)
        {
            status = points_.move(shape, edited(db, shape.positions));
            if (!status)
            {
                points_.undo();
                return MStatus(status.statusCode(), std::string("polyEditUV: ") + status.errorString().asChar());
            }
        }
        setResult(true);
        return MS::kSuccess;
    }

private:
    /// u and v of each UV (only u with -u, only v with -v).
    MStatus query(const MArgDatabase& db, const std::vector<ShapePoints>& uvs)
    {
        const bool onlyU = db.isFlagSet("u") && !db.isFlagSet("v");
        const bool onlyV = db.isFlagSet("v") && !db.isFlagSet("u");
        MDoubleArray values;
        for (const auto& shape : uvs)
            for (const MPoint& uv : shape.positions)
            {
                if (!onlyV)
                    values.append(static_cast<float>(uv.x));
                if (!onlyU)
                    values.append(static_cast<float>(uv.y));
            }
        setResult(values);
        return MS::kSuccess;
    }

    /// The UVs scaled and rotated about the pivot, then moved by (u, v); with -r 0, u and v given are the values.
    static std::vector<MPoint> edited(const MArgDatabase& db, const std::vector<MPoint>& uvs)
    {
        const double pu = FlagDouble(db, "pu", 0.0), pv = FlagDouble(db, "pv", 0.0);
        const double su = FlagDouble(db, "su", 1.0), sv = FlagDouble(db, "sv", 1.0);
        const double angle = FlagDouble(db, "a", 0.0) * M_PI / 180.0;
        const bool relative = FlagBool(db, "r", true);
        std::vector<MPoint> result;
        for (const MPoint& uv : uvs)
        {
            double u = pu + (uv.x - pu) * su, v = pv + (uv.y - pv) * sv;
            double ru = pu + (u - pu) * std::cos(angle) - (v - pv) * std::sin(angle);
            double rv = pv + (u - pu) * std::sin(angle) + (v - pv) * std::cos(angle);
            if (relative)
            {
                ru += FlagDouble(db, "u", 0.0);
                rv += FlagDouble(db, "v", 0.0);
            }
            else
            {
                ru = FlagDouble(db, "u", ru);
                rv = FlagDouble(db, "v", rv);
            }
            result.emplace_back(ru, rv, 0.0);
        }
        return result;
    }

    PointEdits points_;
};
} // namespace

void RegisterPolyEditUVCommand(Session& session)
{
    AddBuiltinCommand(session, "polyEditUV", CreateCommand<PolyEditUVCommand>, PolyEditUVCommand::Syntax);
}

} // namespace MayaHost
