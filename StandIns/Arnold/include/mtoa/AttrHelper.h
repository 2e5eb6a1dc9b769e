// Making the Maya attributes that feed a translator's Arnold parameters: one attribute per parameter of an Arnold
// node type (named by a prefix in camel case: "min_pixel_width" with "ai_" is "aiMinPixelWidth"), or from a
// description (CAttrData), added to a Maya node type as extension attributes.
#pragma once

#include "mtoa/MtoaTypes.h"

#include <ai.h>

#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>

/// An attribute to make: names, enum fields (in value order) and the default (the member of its kind).
struct CAttrData
{
    MString name;
    MString shortName;
    MStringArray enums;
    AtParamValue defaultValue{};
    bool keyable = true;
};

class MTOA_API CBaseAttrHelper
{
public:
    /// For the parameters of the Arnold node type (may be null: then MakeInput fails) with the name prefix.
    CBaseAttrHelper(const char* arnoldNodeEntry, const MString& prefix);
    virtual ~CBaseAttrHelper();

    /// An attribute for the Arnold parameter of that name (BYTE, INT, UINT, BOOL and FLOAT give numeric
    /// attributes, enums enum attributes), with the parameter's default. False, with an error message, for a
    /// parameter the node type does not have or of another type, or when the attribute cannot be added.
    bool MakeInput(const char* paramName);
    /// An enum attribute with the fields of the data and its default (INT); false as MakeInput.
    bool MakeInputEnum(const CAttrData& data);
    /// A boolean attribute with the default of the data (BOOL); false as MakeInput.
    bool MakeInputBoolean(const CAttrData& data);
    /// The Maya name of an Arnold parameter: the prefix and the name, in camel case.
    MString GetMayaAttrName(const char* paramName) const;

protected:
    /// Adds the attribute where the helper puts its attributes.
    virtual MStatus AddAttribute(const MObject& attribute) = 0;

private:
    bool Add(const MObject& attribute, const MString& name);

    const AtNodeEntry* entry_;
    MString prefix_;
};

/// Adds its attributes to a Maya node type as extension attributes.
class MTOA_API CExtensionAttrHelper : public CBaseAttrHelper
{
public:
    CExtensionAttrHelper(const MString& nodeClassName, const char* arnoldNodeEntry = nullptr,
                         const MString& prefix = "ai_");

protected:
    MStatus AddAttribute(const MObject& attribute) override;

private:
    MString nodeClassName_;
};
