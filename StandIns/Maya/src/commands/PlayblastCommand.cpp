// playblast: draws the viewport from the view's camera at a frame into a PNG image (the subset of Maya's flags a
// batch script uses to keep a picture of one frame: -frame, -format image, -compression png, -completeFilename,
// -widthHeight, -viewer). The file is written beside its place and renamed over it.
#include <maya/MAnimControl.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MHostViewport.h>
#include <maya/MImage.h>
#include <maya/MSelectionList.h>
#include <maya/MTime.h>

#include <algorithm>
#include <cctype>

#include "StandIns/Maya/src/commands/BuiltinCommand.h"

namespace MayaHost
{
namespace
{

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

/// The render resolution of defaultResolution, or 640 by 480.
void DefaultSize(int& width, int& height)
{
    width = 640;
    height = 480;
    MSelectionList list;
    MObject node;
    if (!list.add("defaultResolution") || !list.getDependNode(0, node))
        return;
    MFnDependencyNode resolution(node);
    MStatus ws, hs;
    MPlug w = resolution.findPlug("width", true, &ws), h = resolution.findPlug("height", true, &hs);
    if (ws && hs && w.asInt() > 0 && h.asInt() > 0)
    {
        width = w.asInt();
        height = h.asInt();
    }
}

/// Sets the current time for the drawing and puts the previous one back when it goes.
class FrameScope
{
public:
    explicit FrameScope(const MTime* frame)
        : previous_(MAnimControl::currentTime())
        , changed_(frame != nullptr)
    {
        if (frame)
            MAnimControl::setCurrentTime(*frame);
    }
    ~FrameScope()
    {
        if (changed_)
            MAnimControl::setCurrentTime(previous_);
    }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    MTime previous_;
    bool changed_;
};

class PlayblastCommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("f", "frame", MSyntax::kDouble);
        s.makeFlagMultiUse("f");
        s.addFlag("fmt", "format", MSyntax::kString);
        s.addFlag("c", "compression", MSyntax::kString);
        s.addFlag("cf", "completeFilename", MSyntax::kString);
        s.addFlag("wh", "widthHeight", MSyntax::kLong, MSyntax::kLong);
        s.addFlag("v", "viewer", MSyntax::kBoolean);
        return s;
    }

    MStatus run(const MArgDatabase& db) override
    {
        const std::string format = Lower(FlagString(db, "fmt", "image"));
        const std::string compression = Lower(FlagString(db, "c", "png"));
        if (format != "image" || compression != "png")
            return MStatus(MS::kInvalidParameter,
                           "playblast: only -format image with -compression png is supported (got " + format + ", " +
                               compression + ")");
        const std::string file = FlagString(db, "cf");
        if (file.empty())
            return MStatus(MS::kInvalidParameter, "playblast: -completeFilename names the image to write");
        const std::vector<MArgList> frames = FlagUses(db, "f");
        if (frames.size() > 1)
            return MStatus(MS::kInvalidParameter, "playblast: one -frame makes one image; give a single frame");
        int width = 0, height = 0;
        DefaultSize(width, height);
        if (db.isFlagSet("wh"))
        {
            db.getFlagArgument("wh", 0, width);
            db.getFlagArgument("wh", 1, height);
        }
        if (width < 1 || height < 1 || width > 16384 || height > 16384)
            return MStatus(MS::kInvalidParameter, "playblast: -widthHeight must be between 1 and 16384");
        MTime frame;
        if (!frames.empty())
            frame = MTime(frames.front().asDouble(0), MTime::uiUnit());
        return draw(frames.empty() ? nullptr : &frame, width, height, file);
    }

private:
    MStatus draw(const MTime* frame, int width, int height, const std::string& file)
    {
        MHostViewportImage image;
        {
            FrameScope scope(frame);
            MStatus status = MHostDrawViewport("", width, height, image);
            if (!status)
                return status;
        }
        MImage out;
        out.setPixels(image.rgba.data(), static_cast<unsigned>(width), static_cast<unsigned>(height));
        MStatus status = out.writeToFile(file.c_str(), "png");
        if (!status)
            return status;
        setResult(MString(file.c_str()));
        return MS::kSuccess;
    }
};

} // namespace

void RegisterViewportCommands(Session& session)
{
    AddBuiltinCommand(session, "playblast", CreateCommand<PlayblastCommand>, PlayblastCommand::Syntax);
}

} // namespace MayaHost
