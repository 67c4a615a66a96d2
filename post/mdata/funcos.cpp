// Defaults of the 600 function codes.
#include <algorithm>

#include "include/machine_data.h"
#include "post/mdata/default_table.h"
#include "post/mdata/mdata.h"

namespace {

// Sets the defaults of the function-code table in passes: blanket values for every code first,
// then the runs of the mdata tables over them, then the texts. Text lengths are measured only
// after the texts are copied, and vldmap is called last, on the finished table.
constexpr int kNumCodes = 600;
constexpr int kNumGroups = 100;
constexpr int kNumEntries = 675;  // 75 word addresses, then the 600 codes

// Both ends of a run are included, and where runs overlap the later one wins.
void apply(const mdata::CodeRun* runs, int count, int base) {
  for (int k = 0; k < count; ++k)
    for (int n = runs[k].first; n <= runs[k].last; ++n) I(base + n) = runs[k].value;
}

}  // namespace

void funcos() {
  I(2146) = 239;
  for (int n = 1; n <= kNumCodes; ++n) {
    I(kCodeGroup + n) = 1;  // group
    I(kCodeType + n) = 1;  // type
    I(kCodeModality + n) = 1;  // modality
    std::span<char> text = C(kCodeText + n);
    std::fill(text.begin(), text.end(), ' ');
    I(kCodeValid + n) = 0;  // validity
  }
  apply(mdata::kCodeGroup, mdata::kCodeGroupCount, kCodeGroup);
  // Modality and validity: the codes outside their runs are 0.
  for (int n = 1; n <= kNumCodes; ++n) I(kCodeModality + n) = 0;
  apply(mdata::kCodeModality, mdata::kCodeModalityCount, kCodeModality);
  apply(mdata::kCodeValidity, mdata::kCodeValidityCount, kCodeValid);
  apply(mdata::kCodeType, mdata::kCodeTypeCount, kCodeType);
  for (int g = 1; g <= kNumGroups; ++g) I(kGroupInUse + g) = 0;
  apply(mdata::kGroupFlags, mdata::kGroupFlagsCount, kGroupInUse);
  for (int k = 0; k < mdata::kCodeTextsCount; ++k) {
    std::span<char> text = C(kCodeText + mdata::kCodeTexts[k].code);
    std::string_view value = mdata::kCodeTexts[k].text;
    // The item was blanked above, so a short text stays padded with blanks; a long one is cut to
    // the item's size.
    std::copy_n(value.begin(), std::min(value.size(), text.size()), text.begin());
  }
  for (int n = 1; n <= kNumCodes; ++n) {
    I(kCodeActive + n) = 0;
    std::string_view text = C_view(kCodeText + n);
    // The index counts from 0, so G01 followed by blanks gives 2 and the length 3.
    const size_t last = text.find_last_not_of(' ');
    I(kCodeTextLength + n) = last == std::string_view::npos ? 0 : static_cast<int32_t>(last + 1);
  }
  for (int g = 1; g <= kNumGroups; ++g) I(kCodeInForce + g) = 0;
  I(7901) = kNumEntries;
  // The last 600 of these items, from I(5949) on, are the code columns that colset fills.
  for (int k = 1; k <= kNumEntries; ++k) I(5873 + k) = 1;
  vldmap();
}
