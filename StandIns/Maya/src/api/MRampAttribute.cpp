// Ramps: sparse array compounds of (position, value, interpolation), evaluated at positions.
#include <maya/MRampAttribute.h>

#include <algorithm>
#include <cmath>

#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnNumericAttribute.h>

#include "StandIns/Maya/src/api/RampCurve.h"
#include "StandIns/Maya/src/graph/PlugAccess.h"
#include "StandIns/Maya/src/graph/Session.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

using namespace MayaHost;

namespace
{
bool IsRamp(const Attribute* a)
{
    return a && a->array && a->kind == Attribute::Kind::Compound && a->children.size() == 3 &&
           a->children[2]->kind == Attribute::Kind::Enum;
}

MObject CreateRamp(const MString& longName, const MString& shortName, bool color, MStatus* status)
{
    MFnNumericAttribute numeric;
    MFnEnumAttribute enumeration;
    MFnCompoundAttribute compound;
    std::string ln = longName.asChar(), sn = shortName.asChar();
    MObject position = numeric.create((ln + "_Position").c_str(), (sn + "p").c_str(), MFnNumericData::kFloat, 0.0);
    MObject value =
        color ? numeric.createColor((ln + "_Color").c_str(), (sn + "c").c_str())
              : numeric.create((ln + "_FloatValue").c_str(), (sn + "fv").c_str(), MFnNumericData::kFloat, 0.0);
    MObject interp = enumeration.create((ln + "_Interp").c_str(), (sn + "i").c_str(), MRampAttribute::kLinear);
    enumeration.addField("None", MRampAttribute::kNone);
    enumeration.addField("Linear", MRampAttribute::kLinear);
    enumeration.addField("Smooth", MRampAttribute::kSmooth);
    enumeration.addField("Spline", MRampAttribute::kSpline);
    MObject ramp = compound.create(longName, shortName, status);
    compound.addChild(position);
    compound.addChild(value);
    compound.addChild(interp);
    compound.setArray(true);
    compound.setIndexMatters(false);
    compound.setUsesArrayDataBuilder(true);
    return ramp;
}

struct Entry
{
    int index;
    float position;
    float value[3];
    int interp;
};

/// One component of the ramp at the position (see EvaluateRamp). The entries are sorted by position.
float Interpolate(const std::vector<Entry>& entries, float position, int component)
{
    std::vector<RampKey> keys;
    keys.reserve(entries.size());
    for (const Entry& entry : entries)
        keys.push_back({entry.position, entry.value[component], entry.interp});
    return EvaluateRamp(keys, position);
}
} // namespace

MObject MRampAttribute::createCurveRamp(const MString& longName, const MString& shortName, MStatus* status)
{
    return CreateRamp(longName, shortName, false, status);
}

MObject MRampAttribute::createColorRamp(const MString& longName, const MString& shortName, MStatus* status)
{
    return CreateRamp(longName, shortName, true, status);
}

MRampAttribute::MRampAttribute() = default;
MRampAttribute::MRampAttribute(const MRampAttribute& other) = default;
MRampAttribute& MRampAttribute::operator=(const MRampAttribute& other) = default;
MRampAttribute::~MRampAttribute() = default;

MRampAttribute::MRampAttribute(const MPlug& plug, MStatus* status)
{
    bool ok = !plug.isNull() && IsRamp(plug.hostPath().attribute);
    if (ok)
    {
        plug_ = plug;
        PlugPath p = plug.hostPath();
        p.index[p.depth - 1] = -1;
        plug_ = MPlug(plug.hostNode(), p);
    }
    SetStatus(status, ok ? MStatus(MS::kSuccess) : MStatus(MS::kInvalidParameter, "the plug is not a ramp"));
}

MRampAttribute::MRampAttribute(const MObject& node, const MObject& attribute, MStatus* status)
    : MRampAttribute(MPlug(node, attribute), status)
{
}

namespace
{
std::vector<Entry> ReadEntries(const MPlug& plug, MStatus* status)
{
    std::vector<Entry> entries;
    if (plug.isNull())
    {
        SetStatus(status, MStatus(MS::kFailure, "no ramp is attached"));
        return entries;
    }
    Node* node = plug.hostNode().get();
    int component = -1;
    Slot* slot = node->scene->evaluate(node, plug.hostPath(), &component);
    if (!slot)
    {
        SetStatus(status, MS::kFailure);
        return entries;
    }
    for (const auto& e : slot->elements)
    {
        Entry entry{static_cast<int>(e.first), 0.0f, {0.0f, 0.0f, 0.0f}, MRampAttribute::kLinear};
        const Slot& element = *e.second;
        if (element.children.size() >= 3)
        {
            if (element.children[0])
                entry.position = static_cast<float>(element.children[0]->value.get(0));
            if (element.children[1])
                for (int c = 0; c < 3; ++c)
                    entry.value[c] = static_cast<float>(element.children[1]->value.get(static_cast<unsigned>(c)));
            if (element.children[2])
                entry.interp = static_cast<int>(element.children[2]->value.get(0));
        }
        entries.push_back(entry);
    }
    SetStatus(status, MS::kSuccess);
    return entries;
}
} // namespace

unsigned int MRampAttribute::getNumEntries(MStatus* status)
{
    return static_cast<unsigned int>(ReadEntries(plug_, status).size());
}

void MRampAttribute::getEntries(MIntArray& indexes, MFloatArray& positions, MFloatArray& values, MIntArray& interps,
                                MStatus* status)
{
    indexes.clear();
    positions.clear();
    values.clear();
    interps.clear();
    for (const Entry& e : ReadEntries(plug_, status))
    {
        indexes.append(e.index);
        positions.append(e.position);
        values.append(e.value[0]);
        interps.append(e.interp);
    }
}

void MRampAttribute::getEntries(MIntArray& indexes, MFloatArray& positions, MColorArray& colors, MIntArray& interps,
                                MStatus* status)
{
    indexes.clear();
    positions.clear();
    colors.clear();
    interps.clear();
    for (const Entry& e : ReadEntries(plug_, status))
    {
        indexes.append(e.index);
        positions.append(e.position);
        colors.append(MColor(e.value[0], e.value[1], e.value[2]));
        interps.append(e.interp);
    }
}

namespace
{
MStatus WriteEntry(const MPlug& ramp, unsigned index, const float* position, const float* value, int valueCount,
                   const int* interp)
{
    MPlug element = ramp.elementByLogicalIndex(index);
    MStatus s;
    if (position)
        s = WritePlug(element.child(0), NumericValue(MFnNumericData::kFloat, *position));
    if (s && value)
    {
        MPlug v = element.child(1);
        if (valueCount == 1)
            s = WritePlug(v, NumericValue(MFnNumericData::kFloat, value[0]));
        else
            for (int c = 0; c < valueCount && s; ++c)
                s = WritePlug(v.child(static_cast<unsigned>(c)), NumericValue(MFnNumericData::kFloat, value[c]));
    }
    if (s && interp)
        s = WritePlug(element.child(2), NumericValue(MFnNumericData::kShort, *interp));
    return s;
}

unsigned NextIndex(const MPlug& ramp)
{
    Slot* slot = ramp.hostNode()->slot(ramp.hostPath(), false);
    return slot && !slot->elements.empty() ? slot->elements.rbegin()->first + 1 : 0u;
}
} // namespace

void MRampAttribute::addEntries(MFloatArray& positions, MFloatArray& values, MIntArray& interps, MStatus* status)
{
    if (plug_.isNull() || positions.length() != values.length() || positions.length() != interps.length())
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "the arrays must have one entry each"));
        return;
    }
    unsigned next = NextIndex(plug_);
    MStatus s;
    for (unsigned i = 0; i < positions.length() && s; ++i)
        s = WriteEntry(plug_, next + i, &positions[i], &values[i], 1, &interps[i]);
    SetStatus(status, s);
}

void MRampAttribute::addEntries(MFloatArray& positions, MColorArray& colors, MIntArray& interps, MStatus* status)
{
    if (plug_.isNull() || positions.length() != colors.length() || positions.length() != interps.length())
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "the arrays must have one entry each"));
        return;
    }
    unsigned next = NextIndex(plug_);
    MStatus s;
    for (unsigned i = 0; i < positions.length() && s; ++i)
    {
        float c[3] = {colors[i].r, colors[i].g, colors[i].b};
        s = WriteEntry(plug_, next + i, &positions[i], c, 3, &interps[i]);
    }
    SetStatus(status, s);
}

void MRampAttribute::deleteEntries(MIntArray& indexes, MStatus* status)
{
    if (plug_.isNull())
    {
        SetStatus(status, MS::kFailure);
        return;
    }
    Node* node = plug_.hostNode().get();
    Slot* slot = node->slot(plug_.hostPath(), false);
    if (!slot)
    {
        SetStatus(status, MS::kFailure);
        return;
    }
    std::size_t remaining = slot->elements.size();
    for (int i : indexes)
        if (i >= 0 && slot->elements.count(static_cast<unsigned>(i)))
            --remaining;
    if (remaining == 0)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "a ramp keeps at least one entry"));
        return;
    }
    for (int i : indexes)
    {
        if (i < 0)
            continue;
        MPlug element = plug_.elementByLogicalIndex(static_cast<unsigned>(i));
        for (const auto& c : std::vector<ConnectionPtr>(node->inputs))
            if (PathWithin(c->dst, element.hostPath()))
                node->scene->disconnect(MPlug(c->srcNode, c->src), MPlug(c->dstNode, c->dst));
        node->removeElement(element.hostPath());
    }
    node->scene->plugChanged(node, plug_.hostPath(), true);
    SetStatus(status, MS::kSuccess);
}

void MRampAttribute::setValueAtIndex(float value, unsigned int index, MStatus* status)
{
    SetStatus(status, plug_.isNull() ? MStatus(MS::kFailure) : WriteEntry(plug_, index, nullptr, &value, 1, nullptr));
}

void MRampAttribute::setColorAtIndex(MColor& color, unsigned int index, MStatus* status)
{
    float c[3] = {color.r, color.g, color.b};
    SetStatus(status, plug_.isNull() ? MStatus(MS::kFailure) : WriteEntry(plug_, index, nullptr, c, 3, nullptr));
}

void MRampAttribute::setPositionAtIndex(float position, unsigned int index, MStatus* status)
{
    SetStatus(status,
              plug_.isNull() ? MStatus(MS::kFailure) : WriteEntry(plug_, index, &position, nullptr, 0, nullptr));
}

void MRampAttribute::setInterpolationAtIndex(MInterpolation interp, unsigned int index, MStatus* status)
{
    int i = interp;
    SetStatus(status, plug_.isNull() ? MStatus(MS::kFailure) : WriteEntry(plug_, index, nullptr, nullptr, 0, &i));
}

void MRampAttribute::getValueAtPosition(float position, float& value, MStatus* status)
{
    auto entries = ReadEntries(plug_, status);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.position < b.position; });
    value = Interpolate(entries, position, 0);
}

void MRampAttribute::getColorAtPosition(float position, MColor& color, MStatus* status)
{
    auto entries = ReadEntries(plug_, status);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.position < b.position; });
    color =
        MColor(Interpolate(entries, position, 0), Interpolate(entries, position, 1), Interpolate(entries, position, 2));
}

namespace
{
MStatus ReplaceAll(const MPlug& plug)
{
    if (plug.isNull())
        return MS::kFailure;
    Node* node = plug.hostNode().get();
    for (const auto& c : std::vector<ConnectionPtr>(node->inputs))
        if (PathWithin(c->dst, plug.hostPath()))
            node->scene->disconnect(MPlug(c->srcNode, c->src), MPlug(c->dstNode, c->dst));
    if (Slot* slot = node->slot(plug.hostPath(), true))
    {
        for (auto& e : slot->elements)
            node->scene->keepUntilEvaluationEnds(std::move(e.second));
        slot->elements.clear();
    }
    return MS::kSuccess;
}
} // namespace

MStatus MRampAttribute::setRamp(const MFloatArray& values, const MFloatArray& positions, const MIntArray& interps)
{
    if (values.length() != positions.length() || values.length() != interps.length() || values.length() == 0)
        return MStatus(MS::kInvalidParameter, "the arrays must have one entry each");
    MStatus s = ReplaceAll(plug_);
    for (unsigned i = 0; i < values.length() && s; ++i)
        s = WriteEntry(plug_, i, &positions[i], &values[i], 1, &interps[i]);
    return s;
}

MStatus MRampAttribute::setRamp(const MColorArray& colors, const MFloatArray& positions, const MIntArray& interps)
{
    if (colors.length() != positions.length() || colors.length() != interps.length() || colors.length() == 0)
        return MStatus(MS::kInvalidParameter, "the arrays must have one entry each");
    MStatus s = ReplaceAll(plug_);
    for (unsigned i = 0; i < colors.length() && s; ++i)
    {
        float c[3] = {colors[i].r, colors[i].g, colors[i].b};
        s = WriteEntry(plug_, i, &positions[i], c, 3, &interps[i]);
    }
    return s;
}

MStatus MRampAttribute::setRamp(float value, float position, MInterpolation interp)
{
    MFloatArray v(1, value), p(1, position);
    MIntArray i(1, interp);
    return setRamp(v, p, i);
}

MStatus MRampAttribute::sort(bool)
{
    return plug_.isNull() ? MS::kFailure : MS::kSuccess;
}

bool MRampAttribute::isCurveRamp(MStatus* status) const
{
    SetStatus(status, plug_.isNull() ? MS::kFailure : MS::kSuccess);
    return !plug_.isNull() && !plug_.hostPath().attribute->children[1]->isNumericCompound();
}

bool MRampAttribute::isColorRamp(MStatus* status) const
{
    SetStatus(status, plug_.isNull() ? MS::kFailure : MS::kSuccess);
    return !plug_.isNull() && plug_.hostPath().attribute->children[1]->isNumericCompound();
}

MString MRampAttribute::getAddAttrCmd(MStatus* status) const
{
    SetStatus(status, MS::kNotImplemented);
    return MString();
}
