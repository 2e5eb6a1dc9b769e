// The translator layer's own calls (not its public API): loading extension libraries by path, the motion steps of
// an export, making and running translators for Maya DAG paths, and exporting every shape that has a translator.
#pragma once

#include "mtoa/NodeTranslator.h"

#include <memory>
#include <string>
#include <vector>

namespace MtoaHost
{

/// Loads an extension by path and runs its initializeExtension. False with the reason when the file cannot be
/// loaded, has no initializeExtension, the extension throws or needs a Maya plug-in that is not loaded (its
/// translators are then forgotten).
MTOA_API bool LoadExtension(const std::string& path, std::string& error);
/// Runs deinitializeExtension of every extension, forgets their translators and unloads them.
MTOA_API void UnloadExtensions();
/// The Maya node types that have a translator.
MTOA_API std::vector<std::string> TranslatedTypes();

/// The motion steps of the next exports (1 or more; 1 means no motion blur). With several steps, step k of K is
/// exported at the current frame - 0.5 + k / (K - 1), the current time being restored afterwards.
MTOA_API void SetMotionSteps(unsigned int steps);
MTOA_API unsigned int GetMotionSteps();

struct TranslatorDeleter
{
    MTOA_API void operator()(CNodeTranslator* translator) const;
};
using TranslatorPointer = std::unique_ptr<CNodeTranslator, TranslatorDeleter>;

/// A translator of the path's node made by the registered creator, bound to the path and initialized; null with
/// the reason when the node's type has none or the creator fails.
MTOA_API TranslatorPointer MakeTranslator(const MDagPath& path, std::string& error);
/// Runs an export of the translator: CreateArnoldNodes, Export at step 0, ExportMotion at every further step
/// (when RequiresMotionData), at the steps' times. The translator's node, or null with the reason (no node
/// made, or an exception of the translator).
MTOA_API AtNode* Export(CNodeTranslator& translator, std::string& error);
/// Exports every renderable DAG path whose node has a translator; the number of paths exported, or -1 with the
/// reason when one of them fails (the others are exported still).
MTOA_API int ExportScene(std::string& error);

} // namespace MtoaHost
