// What the translator layer's classes share: the export macro, the record a translator is registered under and
// the functions an extension registers.
#pragma once

#include <maya/MString.h>

#define MTOA_API __attribute__((visibility("default")))
/// The two entry points of an extension library: initializeExtension and deinitializeExtension.
#define MTOA_EXTENSION_EXPORT extern "C" __attribute__((visibility("default")))

/// A registered translator: its name, the Arnold node type it makes (may be empty), the Maya node type it
/// translates and the extension file that registered it.
struct CAbTranslator
{
    MString name;
    MString arnold;
    MString maya;
    MString provider;
};

/// Makes a new translator (a CNodeTranslator) for the layer, which owns and deletes it.
using TCreatorFunction = void* (*)();
/// Adds the translator's attributes to the Maya node type of the record.
using TNodeInitFunction = void (*)(CAbTranslator context);

/// Motion-blur kinds for CNodeTranslator::IsMotionBlurEnabled.
constexpr int MTOA_MBLUR_DEFORM = 0x0001;
constexpr int MTOA_MBLUR_OBJECT = 0x0002;
constexpr int MTOA_MBLUR_ANY = 0xFFFF;
