// Listing pages: the page header, the title page, the tool list, the end report, the
// number text of the report and the date and time of the run.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The date (9 characters: day, month name, two-digit year) and the time (hour:minute in an
// 8-character field) of now, from the clock.
void dtetme(std::span<char> date, std::span<char> time);
void header();
void title();
void toolst();
void tlprnt(std::string_view line);
void endmsg();
// The value as left-aligned text with d decimals and the decimal-point character I(8014).
void xrealc1(double value, int32_t d, std::span<char> text);

// The block letters of the title page: 20 rows of 83 columns (V, P and O side by side).
constexpr int kTitleRows = 20;
constexpr int kTitleColumns = 83;
std::string_view title_row(int row);  // row 1..20
