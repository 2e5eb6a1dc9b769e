// Compiled into every test program of a build with the sanitizers: LeakSanitizer's options, so that a test run
// from CTest or by hand skips the known leaks inside system libraries listed in the suppression file.

// The run-time looks the function up by name, so it stays visible whatever the build's default visibility.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options()
{
    return "suppressions=" HV_LEAK_SUPPRESSIONS ":print_suppressions=0";
}
