// A library built apart from the hair classes, as a renderer bridge is: it sees the hair interfaces only through
// their headers and casts the hair objects it is handed to the older interfaces at run time.
#include "Plugins/Hirsuvel/Private/IHair2__deprecated.h"
#include "Private/Hair/IHair.h"

#define HV_CAST_EXPORT extern "C" __attribute__((visibility("default")))

HV_CAST_EXPORT Zantiv::Plugins::Hirsuvel::IHair__deprecated* HvCastToOlderHair(Zantiv::Hirsuvel::IHair* hair)
{
    return dynamic_cast<Zantiv::Plugins::Hirsuvel::IHair__deprecated*>(hair);
}

HV_CAST_EXPORT Zantiv::Plugins::Hirsuvel::IHair2__deprecated* HvCastToOlderHair2(Zantiv::Hirsuvel::IHair* hair)
{
    return dynamic_cast<Zantiv::Plugins::Hirsuvel::IHair2__deprecated*>(hair);
}

#undef HV_CAST_EXPORT
