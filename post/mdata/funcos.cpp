// Defaults of the 600 function codes.
#include <algorithm>

#include "include/machine_data.h"
#include "post/mdata/default_table.h"
#include "post/mdata/mdata.h"

namespace {

constexpr int kNumCodes = 600;
constexpr int kNumGroups = 100;
constexpr int kNumEntries = 675;  // 75 word addresses, then the 600 codes

void apply(const mdata::CodeRun* runs, int count, int base) {
  for (int k = 0; k < count; ++k)
    for (int n = runs[k].first; n <= runs[k].last; ++n) I(base + n) = runs[k].value;
}

}  // namespace

void funcos() {
  using namespace mdata;
  I(2146) = 239;
  for (int n = 1; n <= kNumCodes; ++n) {
    I(2173 + n) = 1;  // group
    I(4673 + n) = 1;  // type
    I(2773 + n) = 1;  // modality
    std::span<char> text = C(493 + n);
    std::fill(text.begin(), text.end(), ' ');
    I(3473 + n) = 0;  // validity
  }
  apply(kCodeGroup, kCodeGroupCount, 2173);
  // Modality and validity: the codes outside their runs are 0.
  for (int n = 1; n <= kNumCodes; ++n) I(2773 + n) = 0;
  apply(kCodeModality, kCodeModalityCount, 2773);
  apply(kCodeValidity, kCodeValidityCount, 3473);
  apply(kCodeType, kCodeTypeCount, 4673);
  for (int g = 1; g <= kNumGroups; ++g) I(3373 + g) = 0;
  apply(kGroupFlags, kGroupFlagsCount, 3373);
  for (int k = 0; k < kCodeTextsCount; ++k) {
    std::span<char> text = C(493 + kCodeTexts[k].code);
    std::string_view value = kCodeTexts[k].text;
    std::copy_n(value.begin(), std::min(value.size(), text.size()), text.begin());
  }
  for (int n = 1; n <= kNumCodes; ++n) {
    I(5273 + n) = 0;
    std::string_view text = C_view(493 + n);
    const size_t last = text.find_last_not_of(' ');
    I(4073 + n) = last == std::string_view::npos ? 0 : static_cast<int32_t>(last + 1);
  }
  for (int g = 1; g <= kNumGroups; ++g) I(7904 + g) = 0;
  I(7901) = kNumEntries;
  for (int k = 1; k <= kNumEntries; ++k) I(5873 + k) = 1;
  vldmap();
}
