// Time of the number-field converters that run for every word of every NC block.
#include <benchmark/benchmark.h>

#include "include/machine_data.h"
#include "syss/vn02/number_fields.h"

namespace {

// A coordinate word in format 4.3 with the decimal point and leading zeros removed, as
// an X word of a milling block is written.
void BM_xlrcs_coordinate(benchmark::State& state) {
  I(8014) = '.';
  char field[12];
  double coords[4] = {-123.4567, 45.5, 0.125, 987.0004};
  size_t i = 0;
  for (auto _ : state) {
    double v = coords[i++ & 3];
    int32_t total = 7, overflow = 0;
    xlrcs(v, total, 3, 2, 1, std::span<char>(field, sizeof field), overflow);
    benchmark::DoNotOptimize(field);
    benchmark::DoNotOptimize(overflow);
  }
}
BENCHMARK(BM_xlrcs_coordinate);

// The same without a point, trailing zeros kept (a fixed-format control).
void BM_xlrcs_fixed(benchmark::State& state) {
  I(8014) = '.';
  char field[12];
  for (auto _ : state) {
    double v = 123.4567;
    int32_t total = 7, overflow = 0;
    xlrcs(v, total, 3, 0, 0, std::span<char>(field, sizeof field), overflow);
    benchmark::DoNotOptimize(field);
  }
}
BENCHMARK(BM_xlrcs_fixed);

void BM_xrealc(benchmark::State& state) {
  char field[24];
  double v = -123.4567;
  for (auto _ : state) {
    benchmark::DoNotOptimize(v);
    xrealc(v, 4, std::span<char>(field, sizeof field));
    benchmark::DoNotOptimize(field);
  }
}
BENCHMARK(BM_xrealc);

void BM_xintc(benchmark::State& state) {
  char field[12];
  int32_t n = 12345;
  for (auto _ : state) {
    benchmark::DoNotOptimize(n);
    xintc(n, std::span<char>(field, sizeof field));
    benchmark::DoNotOptimize(field);
  }
}
BENCHMARK(BM_xintc);

}  // namespace

BENCHMARK_MAIN();
