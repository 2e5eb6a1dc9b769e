// A program that installs the crash handler and then crashes on purpose, so that the tests can check the report
// from outside. Usage: NativeToolsCrashHelper <how> <dump path> <log path> [dump type]
#include "NativeTools/CrashDump.h"
#include "NativeTools/FileWriter.h"
#include "NativeTools/Log.h"
#include "NativeTools/StringTools.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace
{

volatile int* volatile s_nowhere = nullptr;
volatile int s_zero = 0;
volatile int s_numerator = 7;
volatile bool s_deeper = true;

void WriteThroughNull()
{
    *s_nowhere = 1;
}

int Recurse(int depth)
{
    volatile char pad[1024];
    pad[0] = static_cast<char>(depth);
    return s_deeper ? Recurse(depth + 1) + pad[0] : 0;
}

// A handler that was there before ours: it leaves a mark and ends the process with exit code 42.
std::string s_markPath;
void PreviousHandler(int)
{
    const int fd = ::open(s_markPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0)
    {
        ::write(fd, "previous", 8);
        ::close(fd);
    }
    ::_exit(42);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: %s <how> <dump path> <log path> [dump type]\n", argv[0]);
        return 2;
    }
    const std::string how = argv[1];
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);

    Zantiv::Log::Logger logger(Zantiv::Log::Level::Debug);
    logger.writers.push_back(std::make_shared<Zantiv::Log::FileWriter>(Zantiv::ToWideString(argv[3]), true));
    Zantiv::Log::SetLogger(&logger);

    if (how == "previous")
    {
        s_markPath = std::string(argv[2]) + ".previous";
        std::signal(SIGSEGV, &PreviousHandler);
    }
    const int dumpType = argc > 4 ? std::atoi(argv[4]) : Zantiv::DumpType_WithDataSegments;
    Zantiv::InstallUnhandledExceptionFilter(dumpType, Zantiv::ToWideString(argv[2]));

    if (how == "segv" || how == "previous")
    {
        WriteThroughNull();
    }
    else if (how == "abort")
    {
        std::abort();
    }
    else if (how == "fpe")
    {
        return s_numerator / s_zero;
    }
    else if (how == "ill")
    {
        __builtin_trap();
    }
    else if (how == "bus")
    {
        std::raise(SIGBUS);
    }
    else if (how == "overflow")
    {
        return Recurse(0);
    }
    else if (how == "worker")
    {
        std::thread(WriteThroughNull).join();
    }
    else if (how == "uninstalled")
    {
        Zantiv::UninstallUnhandledExceptionFilter();
        WriteThroughNull();
    }
    std::fprintf(stderr, "no crash for '%s'\n", how.c_str());
    return 3;
}
