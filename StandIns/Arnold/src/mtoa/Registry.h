// The translator layer's state: the translators registered by extensions, the extensions loaded, and the motion
// steps of the export running (the current one included).
#pragma once

#include "mtoa/NodeTranslator.h"

#include <map>
#include <string>
#include <vector>

namespace MtoaHost
{

struct TranslatorRecord
{
    CAbTranslator info;
    TCreatorFunction creator = nullptr;
};

struct ExtensionRecord
{
    std::string path;
    void* handle = nullptr;
};

struct LayerState
{
    /// By Maya node type name.
    std::map<std::string, TranslatorRecord> translators;
    std::vector<ExtensionRecord> extensions;
    unsigned int motionSteps = 1;
    unsigned int motionStep = 0;
};

LayerState& Layer();

/// Access of the layer to the translators' private binding.
struct TranslatorAccess
{
    static void Bind(CNodeTranslator& translator, const MObject& object);
    static void BindPath(CNodeTranslator& translator, const MDagPath& path);
    static void SetNode(CNodeTranslator& translator, AtNode* node);
    static void SetExported(CNodeTranslator& translator, bool exported);
    static void AddMade(CNodeTranslator& translator, AtNode* node);
    static std::vector<AtNode*>& Made(CNodeTranslator& translator);
};

} // namespace MtoaHost
