// A plug-in with two file translators, as pipeline plug-ins write them:
// - "testPoints" reads and writes text files of transforms ("TESTPOINTS", then the access mode and options the
//   writer was given, then "point <name> <x> <y> <z>" lines), extension "pts", and recognises its files by their
//   first word. Options: "fail=1" makes the writer fail, "throw=1" makes it throw; "prefix=<text>" goes before
//   the names the reader makes. The reader undoes what it made when a line is bad, and throws on a line "throw".
// - "testNotes" only writes: the options it was given, with the default options "detail=2".
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <maya/MDagModifier.h>
#include <maya/MFileObject.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnTransform.h>
#include <maya/MGlobal.h>
#include <maya/MItDag.h>
#include <maya/MPxFileTranslator.h>
#include <maya/MSelectionList.h>
#include <maya/MStringArray.h>

namespace
{
/// The value of a "key=value" item of an option string; empty when absent.
std::string Option(const MString& options, const std::string& key)
{
    std::stringstream items(options.asChar());
    std::string item, value;
    while (std::getline(items, item, ';'))
        if (item.compare(0, key.size() + 1, key + "=") == 0)
            value = item.substr(key.size() + 1);
    return value;
}

MStringArray NamesToWrite(MPxFileTranslator::FileAccessMode mode)
{
    MStringArray names;
    if (mode == MPxFileTranslator::kExportActiveAccessMode)
    {
        MSelectionList selection;
        MGlobal::getActiveSelectionList(selection);
        selection.getSelectionStrings(names);
        return names;
    }
    for (MItDag it(MItDag::kDepthFirst, MFn::kTransform); !it.isDone(); it.next())
        names.append(MFnTransform(it.currentItem()).name());
    return names;
}

class PointsTranslator : public MPxFileTranslator
{
public:
    static void* creator() { return new PointsTranslator; }

    MStatus writer(const MFileObject& file, const MString& options, FileAccessMode mode) override
    {
        if (Option(options, "fail") == "1")
            return MS::kFailure;
        if (Option(options, "throw") == "1")
            throw std::runtime_error("the points writer was told to throw");
        std::ofstream out(file.fullName().asChar());
        out << "TESTPOINTS\nmode " << mode << " " << fileAccessMode() << "\noptions " << options.asChar() << "\n";
        MStringArray names = NamesToWrite(mode);
        for (unsigned i = 0; i < names.length(); ++i)
        {
            MSelectionList one;
            MObject node;
            if (!one.add(names[i]) || !one.getDependNode(0, node))
                return MS::kFailure;
            MVector t = MFnTransform(node).getTranslation(MSpace::kTransform);
            out << "point " << names[i].asChar() << " " << t.x << " " << t.y << " " << t.z << "\n";
        }
        return out ? MS::kSuccess : MS::kFailure;
    }

    MStatus reader(const MFileObject& file, const MString& options, FileAccessMode) override
    {
        std::ifstream in(file.fullName().asChar());
        std::string line;
        if (!std::getline(in, line) || line != "TESTPOINTS")
            return MS::kFailure;
        MDagModifier modifier;
        while (std::getline(in, line))
        {
            std::istringstream words(line);
            std::string word, name;
            MVector t;
            words >> word;
            if (word == "mode" || word == "options")
                continue;
            if (word == "throw")
            {
                modifier.undoIt();
                throw std::runtime_error("the points reader met a throw line");
            }
            if (word != "point" || !(words >> name >> t.x >> t.y >> t.z))
            {
                modifier.undoIt();
                return MS::kFailure;
            }
            MObject node = modifier.createNode("transform");
            modifier.renameNode(node, MString((Option(options, "prefix") + name).c_str()));
            if (!modifier.doIt())
                return MS::kFailure;
            MFnTransform(node).setTranslation(t, MSpace::kTransform);
        }
        return MS::kSuccess;
    }

    bool haveReadMethod() const override { return true; }
    bool haveWriteMethod() const override { return true; }
    MString defaultExtension() const override { return "pts"; }
    MFileKind identifyFile(const MFileObject&, const char* buffer, short size) const override
    {
        return size >= 10 && std::string(buffer, 10) == "TESTPOINTS" ? kIsMyFileType : kNotMyFileType;
    }
};

class NotesTranslator : public MPxFileTranslator
{
public:
    static void* creator() { return new NotesTranslator; }

    MStatus writer(const MFileObject& file, const MString& options, FileAccessMode) override
    {
        std::ofstream out(file.fullName().asChar());
        out << options.asChar() << "\n";
        return out ? MS::kSuccess : MS::kFailure;
    }
    bool haveWriteMethod() const override { return true; }
};
} // namespace

MStatus initializePlugin(MObject object)
{
    MFnPlugin plugin(object, "Tests", "1.0");
    MStatus status =
        plugin.registerFileTranslator("testPoints", "none", PointsTranslator::creator, "testPointsOptions");
    if (!status)
        return status;
    return plugin.registerFileTranslator("testNotes", "none", NotesTranslator::creator, nullptr, "detail=2");
}

MStatus uninitializePlugin(MObject object)
{
    MFnPlugin plugin(object);
    MStatus status = plugin.deregisterFileTranslator("testPoints");
    if (!status)
        return status;
    return plugin.deregisterFileTranslator("testNotes");
}
