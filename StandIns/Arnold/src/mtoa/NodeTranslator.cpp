// The node and DAG translator bases, and the layer's access to their binding.
#include "mtoa/NodeTranslator.h"

#include "StandIns/Arnold/src/mtoa/Registry.h"

#include <maya/MFnDagNode.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MMatrix.h>

#include <string>

namespace MtoaHost
{

LayerState& Layer()
{
    static LayerState state;
    return state;
}

void TranslatorAccess::Bind(CNodeTranslator& translator, const MObject& object)
{
    translator.object_ = object;
}

void TranslatorAccess::BindPath(CNodeTranslator& translator, const MDagPath& path)
{
    translator.object_ = path.node();
    if (auto* dag = dynamic_cast<CDagTranslator*>(&translator))
    {
        dag->path_ = path;
    }
}

void TranslatorAccess::SetNode(CNodeTranslator& translator, AtNode* node)
{
    translator.node_ = node;
}

void TranslatorAccess::SetExported(CNodeTranslator& translator, bool exported)
{
    translator.exported_ = exported;
}

void TranslatorAccess::AddMade(CNodeTranslator& translator, AtNode* node)
{
    translator.made_.push_back(node);
}

std::vector<AtNode*>& TranslatorAccess::Made(CNodeTranslator& translator)
{
    return translator.made_;
}

} // namespace MtoaHost

namespace
{

/// The name of the Maya node's Arnold node: the full DAG path of a DAG node, else its name.
std::string ArnoldName(const MObject& object)
{
    MStatus status;
    MFnDagNode dag(object, &status);
    if (status)
    {
        MDagPath path;
        if (dag.getPath(path))
        {
            return path.fullPathName().asChar();
        }
    }
    return MFnDependencyNode(object).name().asChar();
}

} // namespace

CNodeTranslator::CNodeTranslator() = default;
CNodeTranslator::~CNodeTranslator() = default;

void CNodeTranslator::Init() {}
void CNodeTranslator::ExportMotion(AtNode*) {}
void CNodeTranslator::PostExport(AtNode*) {}

bool CNodeTranslator::RequiresMotionData()
{
    return IsMotionBlurEnabled();
}

void CNodeTranslator::NodeChanged(MObject&, MPlug&)
{
    RequestUpdate();
}

void CNodeTranslator::RequestUpdate()
{
    ++updateRequests_;
}

void CNodeTranslator::AddUpdateCallbacks() {}

void CNodeTranslator::Delete()
{
    for (AtNode* node : made_)
    {
        AiNodeDestroy(node);
    }
    made_.clear();
    node_ = nullptr;
    exported_ = false;
}

bool CNodeTranslator::DependsOnOutputPlug()
{
    return false;
}

MPlug CNodeTranslator::FindMayaPlug(const MString& attrName, MStatus* status) const
{
    MStatus found;
    MFnDependencyNode node(object_, &found);
    MPlug plug = found ? node.findPlug(attrName, true, &found) : MPlug();
    if (status != nullptr)
    {
        *status = found;
    }
    return found ? plug : MPlug();
}

AtNode* CNodeTranslator::AddArnoldNode(const char* type, const char* tag)
{
    std::string name = ArnoldName(object_);
    if (tag != nullptr && *tag != '\0')
    {
        name += std::string(".") + tag;
    }
    AtNode* node = AiNode(nullptr, type, name.c_str(), nullptr);
    if (node != nullptr)
    {
        made_.push_back(node);
    }
    return node;
}

AtNode* CNodeTranslator::ExportConnectedNode(const MPlug& outputPlug)
{
    if (outputPlug.isNull())
    {
        return nullptr;
    }
    const std::string name = ArnoldName(outputPlug.node());
    if (AtNode* existing = AiNodeLookUpByName(nullptr, name.c_str()))
    {
        return existing;
    }
    return AiNode(nullptr, "shading_group", name.c_str(), nullptr);
}

void CNodeTranslator::ExportLightLinking(AtNode*) {}

bool CNodeTranslator::IsMotionBlurEnabled(int type) const
{
    return MtoaHost::Layer().motionSteps > 1 && (type & (MTOA_MBLUR_DEFORM | MTOA_MBLUR_OBJECT)) != 0;
}

unsigned int CNodeTranslator::GetMotionStep() const
{
    return MtoaHost::Layer().motionStep;
}

unsigned int CNodeTranslator::GetNumMotionSteps() const
{
    return MtoaHost::Layer().motionSteps;
}

void CDagTranslator::CreateImplementation() {}

bool CDagTranslator::IsRenderable() const
{
    MStatus status;
    MFnDagNode node(path_, &status);
    if (!status)
    {
        return false;
    }
    const MPlug visibility = node.findPlug("visibility", true, &status);
    const MPlug intermediate = node.findPlug("intermediateObject", true);
    return (visibility.isNull() || visibility.asBool()) && (intermediate.isNull() || !intermediate.asBool());
}

bool CDagTranslator::ExportDagChildren()
{
    return true;
}

void CDagTranslator::GetMatrix(AtMatrix& matrix)
{
    const MMatrix world = path_.inclusiveMatrix();
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            matrix.data[row][column] = float(world(row, column));
        }
    }
}

void CDagTranslator::ExportMatrix(AtNode* node)
{
    AtMatrix matrix;
    GetMatrix(matrix);
    const unsigned int step = GetMotionStep();
    if (step == 0)
    {
        const unsigned int keys = IsMotionBlurEnabled(MTOA_MBLUR_OBJECT) ? GetNumMotionSteps() : 1;
        AtArray* array = AiArrayAllocate(1, std::uint8_t(keys), AI_TYPE_MATRIX);
        AiArraySetMtx(array, 0, matrix);
        AiNodeSetArray(node, "matrix", array);
        return;
    }
    AtArray* array = AiNodeGetArray(node, "matrix");
    if (array != nullptr && step < AiArrayGetNumKeys(array))
    {
        AiArraySetMtx(array, step, matrix);
    }
}
