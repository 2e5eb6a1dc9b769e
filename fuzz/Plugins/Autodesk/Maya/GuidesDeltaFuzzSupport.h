// What the guide delta fuzz programs share: MEL-like words made into an argument list, the checks that a delta
// read from either stored form reads back the same through both, and the seeds (text and binary) both start from.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesDeltaData.h"

#include <maya/MArgList.h>

#include <string>
#include <utility>
#include <vector>

namespace Zantiv::Fuzz::GuidesDeltaFuzz
{

/// Quiets the log and the assertion reports (counted, not printed) for the runs; call it before each run.
void QuietReports();

/// The words of a text as MEL gives them to a data type's readASCII: quoted strings (with \", \\, \n, \r, \t),
/// integers and other numbers, other words as strings.
MArgList ParseWords(const std::string& text);

/// A delta that one form read: written in the text form and in the binary form, each reads back with the same
/// records and counts; merging it into a copy of itself ends. Fails (Zantiv::Fuzz::Fail) otherwise.
void CheckRoundTrips(Plugins::Autodesk::Maya::Hirsuvel::GuidesDeltaData& read, const char* form);

/// Seeds of both programs: deltas with every kind of record, names like keys, older versions, typed flags.
std::vector<std::pair<std::string, std::string>> TextSeeds();
std::vector<std::pair<std::string, std::string>> BinarySeeds();

} // namespace Zantiv::Fuzz::GuidesDeltaFuzz
