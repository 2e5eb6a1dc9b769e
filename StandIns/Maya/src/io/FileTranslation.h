// Imports and exports by file type: a scene file type ("mayaAscii", "mayaBinary", or none for a scene file named
// by its extension) goes to the scene files, the name of a registered file translator to that translator's reader
// or writer, with the option string and the access mode (import, export all, export active).
#pragma once

#include <string>

#include <maya/MStatus.h>

namespace MayaHost
{

struct FileTranslatorType;

/// The registered translator of that name, or null.
const FileTranslatorType* FindFileTranslator(const std::string& name);

/// file -import and MFileIO::importFile. An empty type reads a scene file, unless the path has no scene file
/// extension and a translator that reads identifies the file as its own. `options` null passes the translator's
/// default options. Fails with kInvalidParameter for an unknown type or one whose translator does not read,
/// kNotFound for a missing file, or with the reader's failure (an exception it throws included).
MStatus ImportFile(const std::string& path, const std::string& type, const std::string* options);

/// file -exportAll / -exportSelected and MFileIO::exportAll / exportSelected. An empty type writes the scene file
/// format of the path's extension. A translator's default extension is added to a name that has none; `written`
/// receives the name of the file written. Fails with kInvalidParameter for an unknown type or one whose
/// translator does not write, or with the writer's failure (an exception it throws included).
MStatus ExportFile(const std::string& path, const std::string& type, const std::string* options, bool selected,
                   std::string* written);

} // namespace MayaHost
