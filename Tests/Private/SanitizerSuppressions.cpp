// Leak reports the leak sanitizer leaves out for this test program: leaks inside dependencies that the tests
// trigger on purpose. Add a line per known leak.
#if defined(__SANITIZE_ADDRESS__)

extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    // KSeExpr's lexer does not free the name of a local function whose definition does not parse (two bytes per
    // such expression); the expression tests feed it such text.
    return "leak:SeExprlex\n";
}

#endif
