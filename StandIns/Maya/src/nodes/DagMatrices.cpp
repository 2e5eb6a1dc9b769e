// DAG matrices.
#include "StandIns/Maya/src/nodes/DagMatrices.h"

#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnNumericAttribute.h>

#include "StandIns/Maya/src/graph/DataObjects.h"
#include "StandIns/Maya/src/graph/Scene.h"
#include "StandIns/Maya/src/nodes/BuiltinTypes.h"
#include "StandIns/Maya/src/nodes/TransformNode.h"

namespace MayaHost
{
namespace
{
Attribute* Named(Node& node, const char* name)
{
    return node.findAttribute(name);
}

/// Fills an array attribute with one matrix per instance and marks it clean.
void StoreMatrices(Node& node, const Attribute* attribute, const std::vector<MMatrix>& matrices)
{
    Slot* slot = node.slot(WholeAttributePath(attribute), true);
    for (auto& e : slot->elements)
        node.scene->keepUntilEvaluationEnds(std::move(e.second));
    slot->elements.clear();
    for (std::size_t i = 0; i < matrices.size(); ++i)
    {
        auto element = Slot::Make(*attribute, true);
        auto data = std::make_shared<MatrixData>();
        data->matrix = matrices[i];
        element->value.data = data;
        slot->elements.emplace(static_cast<unsigned>(i), std::move(element));
    }
    slot->setDirtyDeep(false);
}

void StoreMatrix(Node& node, const Attribute* attribute, const MMatrix& matrix)
{
    Slot* slot = node.slot(WholeAttributePath(attribute), true);
    auto data = std::make_shared<MatrixData>();
    data->matrix = matrix;
    slot->value.data = data;
    slot->dirty = false;
}

MMatrix ReadMatrix(Node& node, const char* name)
{
    Attribute* a = Named(node, name);
    if (!a)
        return MMatrix();
    int component = -1;
    Slot* slot = node.scene->evaluate(&node, WholeAttributePath(a), &component);
    auto* data = slot ? dynamic_cast<MatrixData*>(slot->value.data.get()) : nullptr;
    return data ? data->matrix : MMatrix();
}

/// The world matrix of the path's parent, read through the parent's worldMatrix plug so that it comes clean.
MMatrix ParentWorldMatrix(Node& node, const std::vector<Node*>& path)
{
    Node* parent = path[path.size() - 2];
    std::vector<Node*> prefix(path.begin(), path.end() - 1);
    auto parentPaths = node.scene->dagPaths(parent);
    int instance = 0;
    for (std::size_t i = 0; i < parentPaths.size(); ++i)
        if (parentPaths[i] == prefix)
            instance = static_cast<int>(i);
    Attribute* world = Named(*parent, "worldMatrix");
    if (!world)
        return MMatrix();
    PlugPath element = WholeAttributePath(world);
    element.index[0] = instance;
    int component = -1;
    Slot* slot = node.scene->evaluate(parent, element, &component);
    auto* data = slot ? dynamic_cast<MatrixData*>(slot->value.data.get()) : nullptr;
    return data ? data->matrix : MMatrix();
}

MStatus ComputeDagMatrices(Node& node, const MPlug& plug)
{
    const Attribute* a = plug.hostPath().attribute;
    const std::string& name = a->name;
    if (name == "matrix" || name == "inverseMatrix")
    {
        MMatrix local = LocalMatrix(node);
        StoreMatrix(node, Named(node, "matrix"), local);
        StoreMatrix(node, Named(node, "inverseMatrix"), local.inverse());
        return MS::kSuccess;
    }
    auto paths = node.scene->dagPaths(&node);
    std::vector<MMatrix> world, worldInverse, parent, parentInverse;
    MMatrix local = ReadMatrix(node, "matrix");
    for (const auto& path : paths)
    {
        MMatrix p = path.size() > 1 ? ParentWorldMatrix(node, path) : MMatrix();
        parent.push_back(p);
        parentInverse.push_back(p.inverse());
        world.push_back(local * p);
        worldInverse.push_back((local * p).inverse());
    }
    StoreMatrices(node, Named(node, "parentMatrix"), parent);
    StoreMatrices(node, Named(node, "parentInverseMatrix"), parentInverse);
    StoreMatrices(node, Named(node, "worldMatrix"), world);
    StoreMatrices(node, Named(node, "worldInverseMatrix"), worldInverse);
    return MS::kSuccess;
}
} // namespace

void InitializeDagAttributes()
{
    MFnNumericAttribute numeric;
    MFnMatrixAttribute matrix;
    MObject visibility = numeric.create("visibility", "v", MFnNumericData::kBoolean, 1);
    numeric.setKeyable(true);
    Add(visibility);
    MObject intermediate = numeric.create("intermediateObject", "io", MFnNumericData::kBoolean, 0);
    Add(intermediate);
    MObject templated = numeric.create("template", "tmp", MFnNumericData::kBoolean, 0);
    Add(templated);
    MObject local = matrix.create("matrix", "m");
    matrix.setWritable(false);
    matrix.setStorable(false);
    Add(local);
    MObject inverse = matrix.create("inverseMatrix", "im");
    matrix.setWritable(false);
    matrix.setStorable(false);
    Add(inverse);
    MObject world = matrix.create("worldMatrix", "wm");
    matrix.setWritable(false);
    matrix.setStorable(false);
    matrix.setArray(true);
    matrix.setUsesArrayDataBuilder(true);
    Add(world);
    MObject worldInverse = matrix.create("worldInverseMatrix", "wim");
    matrix.setWritable(false);
    matrix.setStorable(false);
    matrix.setArray(true);
    Add(worldInverse);
    MObject parent = matrix.create("parentMatrix", "pm");
    matrix.setWritable(false);
    matrix.setStorable(false);
    matrix.setArray(true);
    Add(parent);
    MObject parentInverse = matrix.create("parentInverseMatrix", "pim");
    matrix.setWritable(false);
    matrix.setStorable(false);
    matrix.setArray(true);
    Add(parentInverse);
    Affects(local, inverse);
    for (const MObject* target : {&world, &worldInverse})
    {
        Affects(local, *target);
        Affects(parent, *target);
    }
    Affects(parent, parentInverse);
    AttributeOf(world)->dagWorldSource = true;
    for (const MObject* a : {&local, &inverse, &world, &worldInverse, &parent, &parentInverse})
        AttributeOf(*a)->hostCompute = ComputeDagMatrices;
}

MMatrix LocalMatrix(Node& node)
{
    if (node.type->isA("transform"))
        return TransformLocalMatrix(node);
    return MMatrix();
}

MMatrix InclusiveMatrix(const std::vector<Node*>& path)
{
    MMatrix result;
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        result = result * ReadMatrix(**it, "matrix");
    return result;
}

MMatrix ExclusiveMatrix(const std::vector<Node*>& path)
{
    if (path.empty())
        return MMatrix();
    return InclusiveMatrix(std::vector<Node*>(path.begin(), path.end() - 1));
}

MMatrix WorldMatrix(const Node& node)
{
    auto paths = node.scene->dagPaths(&node);
    return paths.empty() ? MMatrix() : InclusiveMatrix(paths.front());
}

MMatrix ParentWorldMatrix(const Node& node)
{
    auto paths = node.scene->dagPaths(&node);
    return paths.empty() ? MMatrix() : ExclusiveMatrix(paths.front());
}

} // namespace MayaHost
