// Subcommands of veneer-bmp. Each takes the arguments after its name and returns the
// process exit status: 0 success, 1 failure of the operation, 2 bad usage.
#pragma once

#include <string_view>

#include "tools/common/subcommands.h"

#include "veneer/bitmap/dibedit.h"

namespace veneerbmp {

using veneertools::Command;

int Info(int argc, char** argv);
int Crop(int argc, char** argv);
int Mirror(int argc, char** argv);
int Fade(int argc, char** argv);
int Blend(int argc, char** argv);
int Filter(int argc, char** argv);
int Convert(int argc, char** argv);
int Combine(int argc, char** argv);

// Shared by the subcommands: load a BMP or print why not (returns false).
bool LoadOrReport(CDibEdit& dib, const char* path);
// Write a BMP or print why not.
bool WriteOrReport(CDibEdit& dib, const char* path);
int UsageError(std::string_view command);
// A whole decimal integer within [min, max], or print what was expected (returns false).
bool ParseInt(const char* text, long min, long max, const char* name, int& value);
// Print why an operation failed when rc is not DIBERR_NONE (returns false then).
bool SucceededOrReport(const char* operation, DWORD rc);

} // namespace veneerbmp
