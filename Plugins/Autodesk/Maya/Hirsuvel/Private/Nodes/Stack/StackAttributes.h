// The attributes every node of an operator stack spells the same way: the stack links, hair, guides and strands
// in and out, the distribution mesh and its matrix, render settings in and out, the interface provider and the
// version stamp, as rows of a node's attribute table (MakeRowAttribute makes one of them alone), and the type ids of
// the stack's data.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeTable.h"

#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MObject.h>
#include <maya/MTypeId.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

constexpr const char* InputStackAttributeName = "inputStack";
constexpr const char* OutputStackAttributeName = "outputStack";

/// The type ids of the stack's data types (hair, guides, render settings) in the plug-in's block.
MTypeId HairDataTypeId();
MTypeId GuidesDataTypeId();
MTypeId RenderSettingsDataTypeId();

/// "inputStack" / "ink" and "outputStack" / "outk": hidden messages. The other rows: hair, guides and strands in
/// (hidden, storable as asked) and out (computed: neither written nor stored), the distribution mesh and its matrix,
/// render settings in (reset on disconnection) and out, the interface provider (an address, internal) and the
/// version stamp; handle and handleText come from HV_HANDLE.
AttributeRow InputStackRow(MObject& handle, const char* handleText);
AttributeRow OutputStackRow(MObject& handle, const char* handleText);
AttributeRow InputHairRow(MObject& handle, const char* handleText, bool storable, const char* longName = "inputHair",
                          const char* shortName = "inh");
AttributeRow OutputHairRow(MObject& handle, const char* handleText);
AttributeRow InputGuidesRow(MObject& handle, const char* handleText, bool storable);
AttributeRow OutputGuidesRow(MObject& handle, const char* handleText);
AttributeRow InputStrandsRow(MObject& handle, const char* handleText, const char* shortName = "ins");
AttributeRow OutputStrandsRow(MObject& handle, const char* handleText, const char* shortName = "outs");
/// A keyable int that picks a data channel ("...Channel"), 0 (none) by default.
AttributeRow ChannelRow(MObject& handle, const char* handleText, const char* longName, const char* shortName);
/// A truth value, on or off by default.
AttributeRow SwitchRow(MObject& handle, const char* handleText, const char* longName, const char* shortName, bool on);
/// A generic input of hair or guides data, not readable; neither storable nor cached unless asked.
AttributeRow HairInputRow(MObject& handle, const char* handleText, const char* longName, const char* shortName,
                          bool storable);
/// An array of hair or guides inputs: not readable, neither cached nor storable, its index not mattering, an element
/// deleted when it is disconnected.
AttributeRow HairArrayInputRow(MObject& handle, const char* handleText, const char* longName, const char* shortName);
AttributeRow DistributionMeshRow(MObject& handle, const char* handleText);
/// "collisionMeshArray" / "cma": meshes only written to (not readable), their indices not mattering.
AttributeRow CollisionMeshArrayRow(MObject& handle, const char* handleText);
AttributeRow DistributionMeshMatrixRow(MObject& handle, const char* handleText);
AttributeRow InputRenderSettingsRow(MObject& handle, const char* handleText);
AttributeRow OutputRenderSettingsRow(MObject& handle, const char* handleText);
AttributeRow InterfaceProviderRow(MObject& handle, const char* handleText);
AttributeRow VersionRow(MObject& handle, const char* handleText);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
