// Hair data on output handles and plugs: the hair data type's part of the data access of the Maya layer
// (Plugins/Autodesk/Maya/MayaDataAccess.h), with the same checking convention.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/SharedData.h"

#include <maya/MDataBlock.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>

namespace Zantiv::Plugins::Autodesk::Maya
{

/// The hair data held by the attribute's output handle (null when it holds other data or none); matrix (when given)
/// receives the handle's geometry transform. Fails as GetDataBlockOutputHandle.
Hirsuvel::HairData* GetOutputHairData(MDataBlock& block, const MObject& attribute, MMatrix* matrix = nullptr);

/// Writes the shared hair data to plug. Data read from that same plug is written back through the handle it was
/// read with (so that changes made through it reach the plug); any other data is set on plug through a handle of
/// its own. Throws std::logic_error "!plug.isNull()" (after reporting it) for a null plug; failed writes are
/// reported ("handle_.setMPxData( data )", "plug_.setMDataHandle( handle_ )") and not raised.
template <>
void SetPlugValue<SharedData<Hirsuvel::HairData>>(const MPlug& plug, const SharedData<Hirsuvel::HairData>& data);
/// The same on node's plug of attribute.
template <>
void SetPlugValue<SharedData<Hirsuvel::HairData>>(const MObject& node, const MObject& attribute,
                                                  const SharedData<Hirsuvel::HairData>& data);

} // namespace Zantiv::Plugins::Autodesk::Maya
