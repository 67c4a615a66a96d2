// Vocabulary of the CL source converter: the built-in words, the words of a vocabulary
// file, and the numeric word key by which the writers look words up.
#pragma once

#include <cstdint>

#include "cams/clf_locate.h"
#include "cams/cmem.h"

struct CLF_voc {
  int32_t key;
  int32_t code;
  CLF_voc* next;
};

// The key of a word: -1 for more than 6 characters, else the sum over the characters of
// |c - 63| to the power of the 1-based position (low 32 bits, signed).
int32_t CLF_str2hsh(const char* word);
// Builds the list: the built-in words, then one entry per line of the vocabulary channel.
int32_t CLF_vocread(int32_t channel, CMEM_pool* pool, CLF_voc** list, int32_t err_channel);
// Opens the vocabulary file of an output kind: the file name in the current directory, the
// file named by the kind's variable, the file found by the locator. Channel or negative;
// name_out (at least 133 bytes) receives the name opened.
int32_t CLF_vocopen(int32_t kind, char* name_out);
// First entry with the word's key, or null.
const CLF_voc* CLF_voc_find(const CLF_voc* list, const char* word);
// Minor-word lookup: the first entry with the key and a code below 2000, else the last
// entry with the key; null when none.
const CLF_voc* CLF_voc_find_minor(const CLF_voc* list, const char* word);
