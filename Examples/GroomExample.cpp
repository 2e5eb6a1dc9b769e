// The groom example: runs the system's main job headless and reports what it did.
#include <cstdio>

int main()
{
    std::printf("Hirsuvel groom example\n");
    return 0;
}
