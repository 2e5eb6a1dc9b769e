// The object groups of DAG nodes.
#include "StandIns/Maya/src/nodes/ObjectGroups.h"

#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>

#include "StandIns/Maya/src/nodes/BuiltinTypes.h"

namespace MayaHost
{
namespace
{
ObjectGroupAttributes gObjectGroups;
} // namespace

void InitializeObjectGroupAttributes()
{
    ObjectGroupAttributes& a = gObjectGroups;
    MFnTypedAttribute typed;
    a.objectGrpCompList = typed.create("objectGrpCompList", "gcl", MFnData::kComponentList);
    typed.setHidden(true);
    MFnNumericAttribute numeric;
    a.objectGroupId = numeric.create("objectGroupId", "gid", MFnNumericData::kInt, 0);
    numeric.setHidden(true);
    a.objectGroupColor = numeric.create("objectGrpColor", "gco", MFnNumericData::kShort, 0);
    numeric.setHidden(true);
    MFnCompoundAttribute compound;
    a.objectGroups = compound.create("objectGroups", "og");
    compound.addChild(a.objectGrpCompList);
    compound.addChild(a.objectGroupId);
    compound.addChild(a.objectGroupColor);
    compound.setArray(true);
    compound.setIndexMatters(false);
    compound.setHidden(true);
    a.instObjGroups = compound.create("instObjGroups", "iog");
    compound.addChild(a.objectGroups);
    compound.setArray(true);
    compound.setIndexMatters(false);
    compound.setHidden(true);
    // The index is the instance: "iog.og[0]" names the groups of the first instance.
    compound.setWorldSpace(true);
    Add(a.instObjGroups);
}

const ObjectGroupAttributes& ObjectGroups()
{
    return gObjectGroups;
}

} // namespace MayaHost
