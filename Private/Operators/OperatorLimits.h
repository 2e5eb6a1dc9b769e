// What one operator run may ask of the machine. Counts, resolutions and iterations come from outside (scene files,
// scripts, templates) and can ask for more points, voxels or steps than any machine has: an operator that finds a
// parameter beyond these limits on the hair at hand leaves the hair unchanged and says which parameter it was.
#pragma once

#include <string>

namespace Zantiv
{
namespace Hirsuvel
{

/// The most elementary steps (point, voxel or matrix-entry visits) one operator run may take: 2^40, more than a
/// quarter of an hour of one core.
constexpr double MaximumOperatorSteps = 1099511627776.0;

/// The bytes a hair point takes in an operator's working hair (positions in two spaces, a vertex frame, a width and
/// the copies a stack keeps), and those of a strand (its records, frame, surface position, group and id).
constexpr double HairBytesPerPoint = 96.0;
constexpr double HairBytesPerStrand = 128.0;

/// Empty when a run that needs bytes more memory fits what the process can still get (GetAvailableMemory, or the
/// reading given); else why not, as "would need 1.5 TB of memory, more than the 20.3 GB available". NaN or infinite
/// bytes never fit.
std::string CheckMemory(double bytes);
std::string CheckMemory(double bytes, double available);

/// Empty when a hair of that many strands and points fits what a hair holds (2147483647 of each) and the memory the
/// process can still get (at HairBytesPerStrand and HairBytesPerPoint); else why not, as "would need 8589934588
/// strands and 17179869176 points, more than the 2147483647 a hair holds".
std::string CheckHairSize(double strands, double points);

/// Empty when steps stay within MaximumOperatorSteps; else why not, as "would take 3.4e+13 steps, more than the
/// 1.1e+12 an evaluation may take".
std::string CheckSteps(double steps);

/// The reason of a refusal with the parameter's name and value in front: "count: the value 2147483647 would need
/// ...".
std::string DescribeExcess(const char* parameter, double value, const std::string& reason);

} // namespace Hirsuvel
} // namespace Zantiv
