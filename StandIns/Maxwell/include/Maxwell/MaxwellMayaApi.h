// The programming interface that the Maxwell renderer's Maya plug-in publishes through its exported entry
// GetMaxwellMayaAPI: the exporter's state, the object being exported, and the creation of objects from parameter
// sets of geometry extensions. The operations sit in the positions the plug-in's tables give them; positions this
// system does not call are held by placeholders so that every operation keeps its place. No destructor: the
// plug-in owns the interface, and objects and parameter sets are given back through Release.
#pragma once

#include <maya/MDagPath.h>
#include <maya/MFloatArray.h>
#include <maya/MString.h>

#include <cstdint>

namespace Maxwell
{

/// The interface version GetMaxwellMayaAPI is asked for.
constexpr std::int32_t MayaApiVersion = 2015110601;
/// The name of the entry the plug-in's library exports.
constexpr const char* MayaApiEntryName = "GetMaxwellMayaAPI";

/// The parameters of a geometry extension.
class IParameterSet
{
public:
    virtual void Release() = 0; // 0
    virtual void Unused1() = 0;
    virtual void Unused2() = 0;
    virtual void Unused3() = 0;
    virtual void Unused4() = 0;
    virtual void Unused5() = 0;
    virtual void SetNumber(const MString& name, double value) = 0; // 6
    virtual void Unused7() = 0;
    virtual void SetRawData(const MString& name, std::uint32_t byteCount, const void* data) = 0; // 8
    virtual void Unused9() = 0;
    virtual void Unused10() = 0;
    virtual void SetFloatArray(const MString& name, const MFloatArray& values) = 0; // 11
};

/// An object of the scene being exported.
class IObject
{
public:
    virtual void Release() = 0; // 0
    virtual void Unused1() = 0;
    virtual void Unused2() = 0;
    virtual void Unused3() = 0;
    virtual void Unused4() = 0;
    virtual void Unused5() = 0;
    virtual void Unused6() = 0;
    virtual void Unused7() = 0;
    virtual void Unused8() = 0;
    virtual void Unused9() = 0;
    virtual void Unused10() = 0;
    virtual void Unused11() = 0;
    virtual IParameterSet* GetParameters() = 0; // 12
    virtual void SetState(int state) = 0;       // 13
};

class IMayaApi
{
public:
    virtual void Initialize(bool on) = 0; // 0
    virtual int GetExportPhase() = 0;     // 1
    virtual void Unused2() = 0;
    virtual int GetMotionSubState() = 0; // 3
    virtual void Unused4() = 0;
    virtual void Unused5() = 0;
    virtual void Unused6() = 0;
    virtual void Unused7() = 0;
    virtual void Unused8() = 0;
    virtual double GetMotionValue() = 0;              // 9
    virtual bool GetExportedPath(MDagPath& path) = 0; // 10
    virtual void Unused11() = 0;
    virtual void Unused12() = 0;
    virtual void ObjectCreated(IObject* object, int flags) = 0;          // 13
    virtual IObject* GetUpdatedObject() = 0;                             // 14
    virtual void GetObjectName(MString& name, const MDagPath& path) = 0; // 15
    virtual void Unused16() = 0;
    virtual void Unused17() = 0;
    virtual void Unused18() = 0;
    virtual void Unused19() = 0;
    virtual void Unused20() = 0;
    virtual void Unused21() = 0;
    virtual void Unused22() = 0;
    virtual void Unused23() = 0;
    virtual void Unused24() = 0;
    virtual IParameterSet* CreateExtensionParameters(const MString& extension) = 0; // 25
    virtual void Unused26() = 0;
    virtual void Unused27() = 0;
    virtual void Unused28() = 0;
    virtual IObject* CreateObject(const MString& name, void* reserved, IParameterSet* parameters) = 0; // 29
};

/// The signature of GetMaxwellMayaAPI: the version asked for and where the interface goes (null when the version
/// is not served).
using GetMayaApiFunction = void (*)(std::int32_t version, IMayaApi** api);

} // namespace Maxwell
