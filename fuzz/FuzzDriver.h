// The in-house fuzz loop. A fuzz program defines the libFuzzer entry point LLVMFuzzerTestOneInput (so that the
// same file also builds with libFuzzer; it returns 0 for an input it took, -1 for one its reader refused),
// HvFuzzSeeds and HvFuzzWords; FuzzDriver.cpp gives it a main that grows inputs from the seeds by random mutation
// and feeds them to the entry point within a budget of runs and seconds. An input that makes the program die (a
// sanitizer report, a failed check, a signal, a time-out) is saved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

/// Seeds made with the program's own writers, as (file name, bytes); --write-seeds stores them in a folder.
std::vector<std::pair<std::string, std::string>> HvFuzzSeeds();
/// Byte strings that mutations insert or write over the input (keys of a text form, ids of chunks).
std::vector<std::string> HvFuzzWords();

namespace Zantiv::Fuzz
{

/// A check of the program that does not hold: prints what and aborts, so that the loop saves the input.
[[noreturn]] void Fail(const std::string& what);

} // namespace Zantiv::Fuzz
