// BakedHairFiles: the loading of the Alembic hair files a baked node takes its strands from. The first file is read
// into a new hair and every further file appended to it, so a failed load leaves the node's stored strands as they
// were. A list of files that failed is remembered and not read again until the node's paths change, so that a
// missing or broken file is reported once instead of at every evaluation.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeTable.h"

#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MObject.h>

#include <memory>
#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class BakedHairFiles
{
public:
    /// The hair read from paths: the first path with every load option on, then each further non-empty path
    /// appended in order. Null without a message when the first path is empty (nothing to load). Null when a path
    /// is not an Alembic file (Error "<path> is not an Alembic hair file") or a file cannot be read (the loader's
    /// own messages); that list of paths then gives null silently until Forget.
    std::shared_ptr<Hair> Load(const std::vector<std::wstring>& paths);

    /// Lets the next Load try every list again (the node's paths changed).
    void Forget() { failedPaths_.clear(); }

    /// The row of a hidden, internal string attribute naming a file (empty by default).
    static AttributeRow PathRow(MObject& handle, const char* handleText, const char* longName, const char* shortName);
    /// The row of "wasFileLoaded" / "wfl": a hidden bool, false, not storable, so that a reopened scene loads its
    /// files again.
    static AttributeRow WasLoadedRow(MObject& handle, const char* handleText);
    /// Sets node's wasLoaded attribute to true from inside its compute; loading is set meanwhile, so that the
    /// compute this starts returns at once.
    static void MarkLoaded(const MObject& node, const MObject& wasLoaded, bool& loading);

private:
    std::shared_ptr<Hair> LoadAll(const std::vector<std::wstring>& paths) const;

    std::vector<std::wstring> failedPaths_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
