// The record an extension library's initializeExtension is handed: it says which Maya plug-in the extension needs
// and registers translators for Maya node types.
#pragma once

#include "mtoa/MtoaTypes.h"

#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>

class MTOA_API CExtension
{
public:
    explicit CExtension(const MString& file);
    virtual ~CExtension();

    /// Records that the extension needs the Maya plug-in. Fails (kFailure) when that plug-in is not loaded; the
    /// layer then refuses the extension once initializeExtension returns.
    MStatus Requires(const MString& plugin);
    /// Registers the translator for the Maya node type and runs nodeInitializer (when given) with its record.
    /// Fails for a Maya type that is not registered, a type that has a translator already, an empty name or no
    /// creator; an exception of the initializer is reported as an error and fails the registration.
    MStatus RegisterTranslator(const MString& mayaTypeName, const MString& translatorName, TCreatorFunction creator,
                               TNodeInitFunction nodeInitializer = nullptr);

    const MString& GetExtensionFile() const { return file_; }
    /// The plug-ins Requires named that were not loaded.
    const MStringArray& GetMissingPlugins() const { return missing_; }

private:
    MString file_;
    MStringArray missing_;
};
