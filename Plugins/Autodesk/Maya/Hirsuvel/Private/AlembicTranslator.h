// The Alembic file translators: "Hirsuvel Alembic" exports the hair and guides shapes of the scene, or the selected
// ones, into an Alembic hair archive through Maya's file export; "Hirsuvel Alembic Import" imports an archive as a
// baked hair (or baked guides) node feeding a new shape, the baked node reading the file itself. Both are called
// by Maya on its main thread; neither lets an exception out.
#pragma once

#include <maya/MPxFileTranslator.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class AlembicTranslatorWriter : public MPxFileTranslator
{
public:
    static constexpr const char* Name = "Hirsuvel Alembic";
    /// The MEL procedure that draws the options panel (outside the plug-in).
    static constexpr const char* OptionsProcedure = "HvAlembicTranslatorOptions";

    /// A new translator; Maya owns it.
    static void* Create();

    /// Exports over the range and with the settings of the option string; with kExportActiveAccessMode the active
    /// selection names the nodes, else the whole scene is exported. Failures, exceptions included, are shown as
    /// errors and give kFailure (or the export's failed status).
    MStatus writer(const MFileObject& file, const MString& optionsString, FileAccessMode mode) override;
    bool haveWriteMethod() const override { return true; }
    MString defaultExtension() const override { return "abc"; }
};

class AlembicTranslatorReader : public MPxFileTranslator
{
public:
    static constexpr const char* Name = "Hirsuvel Alembic Import";
    static constexpr const char* OptionsProcedure = "HvAlembicTranslatorReaderOptions";

    static void* Create();

    /// Imports the file as hair ("importAs" 0 or absent) or as guides (any other value). Failures, exceptions
    /// included, are shown as errors and give a failed status.
    MStatus reader(const MFileObject& file, const MString& optionsString, FileAccessMode mode) override;
    bool haveReadMethod() const override { return true; }
    MString defaultExtension() const override { return "abc"; }

    /// Creates a baked hair node named BakedHair<n> reading path, and a transform with a hair shape under it fed by
    /// the node's "outputHair"; selects the baked node. A failed step is reported with its text and Maya's error,
    /// everything the import made is removed again, and the step's status is returned. Throws what the modifier's
    /// plug look-ups throw (an attribute missing), also after removing what was made.
    static MStatus ImportHair(const MString& path);
    /// The same with a baked guides node (BakedGuides<n>), a guides shape and "outputGuides" to "inputGuides".
    static MStatus ImportGuides(const MString& path);
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
