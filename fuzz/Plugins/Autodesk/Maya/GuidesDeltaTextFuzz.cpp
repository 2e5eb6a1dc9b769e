// Fuzzes the text form of a guide delta as a scene file gives it to GuidesDeltaData::readASCII: the input is MEL
// words. A delta that reads must read back the same through the text and the binary form.
#include "fuzz/FuzzDriver.h"
#include "fuzz/Plugins/Autodesk/Maya/GuidesDeltaFuzzSupport.h"

#include "Private/GuideEditing/GuidesDelta.h"

namespace GuidesDeltaTextFuzz
{
using namespace Zantiv::Fuzz::GuidesDeltaFuzz;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::GuidesDeltaData;
} // namespace GuidesDeltaTextFuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace GuidesDeltaTextFuzz;
    QuietReports();
    const MArgList words = ParseWords(std::string(reinterpret_cast<const char*>(data), size));
    GuidesDeltaData read;
    unsigned last = 0;
    if (read.readASCII(words, last))
    {
        if (last > words.length())
        {
            Zantiv::Fuzz::Fail("readASCII parsed more arguments than it was given");
        }
        CheckRoundTrips(read, "text");
        return 0;
    }
    return -1;
}

std::vector<std::pair<std::string, std::string>> HvFuzzSeeds()
{
    return GuidesDeltaTextFuzz::TextSeeds();
}

std::vector<std::string> HvFuzzWords()
{
    std::vector<std::string> words = {
        " \"", "\" ", " 1 ", " 0 ", " -1 ", " 0.5 ", " v1_2_3 ", " \"utf16-units:", " \"\xf0\x9f\x98\x80\" "};
    for (const char* key : {"v",  "init", "initv", "eg", "crc", "drc", "rcd", "rcn", "cg",  "cv",  "rm",  "ds", "vcd",
                            "dg", "s",    "h",     "f",  "eg2", "sd",  "sg",  "sr",  "cvc", "rvc", "dvc", "lrd"})
    {
        words.push_back(std::string(" ") + key + " ");
        words.push_back(std::string(" -") + key + " ");
        words.push_back(std::string(" \"") + key + "\" ");
    }
    return words;
}
