// Where the block builder hands what it produces: NC records, listing lines, numbered
// messages, and the date and time of the run. The program wires these to the NC output
// and listing writers, the numbered messages and the clock; tests collect them in memory.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class BlockSink {
 public:
  virtual ~BlockSink() = default;
  // One record of the NC output (the NC output channel).
  virtual void nc_record(std::string_view text) = 0;
  // The same record given with one more character after it, a line feed, that is not part
  // of the record (it lets the record go out in one write).
  virtual void nc_record_ended(std::string_view text) { nc_record(text.substr(0, text.size() - 1)); }
  // One line of the listing (written with the page header when one is due).
  virtual void listing_line(std::string_view text) = 0;
  // The same line given in parts: the block text in its first block.size() characters,
  // blanks up to character values_from, then the text of the value columns (values_from
  // + values.size() characters in all, at most kLinePartsLength).
  static constexpr size_t kLinePartsLength = 256;
  virtual void listing_line_parts(std::string_view block, size_t values_from, std::string_view values);
  // The line such parts make, laid into line (cut at its kLinePartsLength characters).
  static std::string_view parts_line(std::span<char, kLinePartsLength> line, std::string_view block,
                                     size_t values_from, std::string_view values);
  // Numbered message n about the current CL record; field 0 names no field.
  virtual void message(int32_t n, int32_t field) = 0;
  // The date (9 characters: day, blank, month name, blank, year) and the time (8
  // characters: hour, ":", minutes, blank-padded) of the run.
  virtual void date_time(std::span<char, 9> date, std::span<char, 8> time) = 0;
};

// A sink that drops everything: the date and time come from the clock.
class NullBlockSink : public BlockSink {
 public:
  void nc_record(std::string_view) override {}
  void listing_line(std::string_view) override {}
  void message(int32_t, int32_t) override {}
  void date_time(std::span<char, 9> date, std::span<char, 8> time) override;
};

// A sink that keeps every record, line and message (for tests; not a hot path).
class MemoryBlockSink : public BlockSink {
 public:
  struct Message { int32_t n, field; };
  std::vector<std::string> nc;
  std::vector<std::string> listing;
  std::vector<Message> messages;
  std::string date = " 5 MAR 27";
  std::string time = "14: 7   ";
  void nc_record(std::string_view text) override { nc.emplace_back(text); }
  void listing_line(std::string_view text) override { listing.emplace_back(text); }
  void message(int32_t n, int32_t field) override { messages.push_back({n, field}); }
  void date_time(std::span<char, 9> d, std::span<char, 8> t) override;
};

// The date and time fields from the clock, as the listing shows them: " 5 MAR 27" and
// "14: 7   " (one-digit day, hour and minutes have a leading blank).
void clock_date_time(std::span<char, 9> date, std::span<char, 8> time);

// The sink in use; the null sink until one is set. set_block_sink(nullptr) restores it.
BlockSink& block_sink();
void set_block_sink(BlockSink* sink);
