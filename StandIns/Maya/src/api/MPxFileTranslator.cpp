// The file translator base: Maya's defaults for every operation a translator does not override.
#include <maya/MPxFileTranslator.h>

#include "StandIns/Maya/src/graph/Session.h"

MStatus MPxFileTranslator::reader(const MFileObject&, const MString&, FileAccessMode)
{
    return MS::kFailure;
}

MStatus MPxFileTranslator::writer(const MFileObject&, const MString&, FileAccessMode)
{
    return MS::kFailure;
}

bool MPxFileTranslator::haveReadMethod() const
{
    return false;
}

bool MPxFileTranslator::haveWriteMethod() const
{
    return false;
}

bool MPxFileTranslator::haveNamespaceSupport() const
{
    return false;
}

bool MPxFileTranslator::haveReferenceMethod() const
{
    return false;
}

bool MPxFileTranslator::allowMultipleFileOptimization() const
{
    return true;
}

MString MPxFileTranslator::defaultExtension() const
{
    return MString();
}

MString MPxFileTranslator::filter() const
{
    MString extension = defaultExtension();
    return extension.length() == 0 ? MString("*.*") : MString("*.") + extension;
}

bool MPxFileTranslator::canBeOpened() const
{
    return true;
}

MPxFileTranslator::MFileKind MPxFileTranslator::identifyFile(const MFileObject&, const char*, short) const
{
    return kNotMyFileType;
}

MPxFileTranslator::FileAccessMode MPxFileTranslator::fileAccessMode()
{
    return static_cast<FileAccessMode>(MayaHost::Session::Get().file.translatorAccessMode);
}
