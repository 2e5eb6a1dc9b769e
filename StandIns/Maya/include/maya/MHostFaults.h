// Host extension (not part of Maya's API) for tests of node set-up code: make one chosen attribute call fail, as
// Maya would on a bad call, to see how a node's static initialisation reports and stops.
#pragma once

#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

/// The next call of the kind on the name fails with kFailure and the error text "injected failure"; later calls
/// succeed again. Kinds and the name they match: "create" (an attribute's long name, for every function set),
/// "addAttribute" (the attribute's long name), "attributeAffects" (the long name of the attribute that affects)
/// and "addField" (an enum field's label). Several faults may wait at once.
OPENMAYA_EXPORT void MHostFailAttributeCall(const MString& call, const MString& name);
/// Drops every fault not yet used.
OPENMAYA_EXPORT void MHostClearAttributeFaults();
