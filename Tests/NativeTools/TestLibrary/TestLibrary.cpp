// A small shared library that the dynamic-library tests load and bind by name.
#define HV_TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
int s_calls = 0;
}

HV_TEST_EXPORT int HvTestLibrary_Add(int a, int b)
{
    ++s_calls;
    return a + b;
}

HV_TEST_EXPORT int HvTestLibrary_GetCallCount()
{
    return s_calls;
}

// Present in the library but not exported: binding it by name must fail.
extern "C" int HvTestLibrary_Hidden()
{
    return 7;
}
