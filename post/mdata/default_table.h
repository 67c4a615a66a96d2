// The default values of the machine data as one data table (default_table.cpp).
#pragma once

#include <cstdint>

namespace mdata {

// Items first..last get value, value + step, value + 2 * step, ...
struct IntRun { int first, last; int32_t value, step; };
struct RealRun { int first, last; double value; };
struct ItemRange { int first, last; };
struct CharDefault { int item; const char* text; };
// Function codes first..last (code numbers 1..600, or group numbers 1..100) get value.
struct CodeRun { int first, last; int32_t value; };
struct CodeText { int code; const char* text; };

extern const IntRun kIntDefaults[];
extern const int kIntDefaultsCount;
extern const RealRun kRealDefaults[];
extern const int kRealDefaultsCount;
extern const RealRun kMDefaults[];
extern const int kMDefaultsCount;
extern const ItemRange kTrueLogicals[];
extern const int kTrueLogicalsCount;
extern const CharDefault kCharDefaults[];
extern const int kCharDefaultsCount;
extern const CodeRun kCodeGroup[];
extern const int kCodeGroupCount;
extern const CodeRun kCodeModality[];
extern const int kCodeModalityCount;
extern const CodeRun kCodeValidity[];
extern const int kCodeValidityCount;
extern const CodeRun kCodeType[];
extern const int kCodeTypeCount;
extern const CodeRun kGroupFlags[];
extern const int kGroupFlagsCount;
extern const CodeText kCodeTexts[];
extern const int kCodeTextsCount;

}  // namespace mdata
