// Hash tables over the storage area "RT_HASH_AREA": keys of text, words or real vectors,
// chained buckets that double when the searches grow long.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "syss/console/console.h"
#include "syss/error/decode.h"
#include "syss/error/error.h"
#include "syss/no/text.h"
#include "syss/sm/sm.h"

namespace {

// Registered without a count, and closed by a zero row; new texts go before that row.
const ErrorTextPair kHashTexts[] = {
    {RT_HASH_CANNOT_CREATE, "RT_HASH can not create hash table"},
    {RT_HASH_CANNOT_DELETE, "RT_HASH can not delete hash table"},
    {RT_HASH_EXISTING_KEY, "RT_HASH asked to add an existing key"},
    {RT_HASH_MISSING_KEY, "RT_HASH asked about missing key"},
    {RT_HASH_CORRUPT_TABLE, "RT_HASH has a corrupt table"},
    {RT_HASH_VALID_TABLE, "RT_HASH has a valid table"},
    {RT_HASH_KEY_TOO_LONG, "RT_HASH string key is too long"},
    {RT_HASH_NO_COMPARATOR, "RT_HASH table missing comparator"},
    {RT_HASH_NOT_INITIALIZED, "RT_HASH module not initialized"},
    {RT_HASH_NOT_3DVEC, "RT_HASH table does not have 3DVEC keys"},
    {0, nullptr},
};

// Fraction of the golden ratio; multiplying by it and keeping the fractional part spreads
// neighbouring hashes over the buckets.
constexpr double kGolden = 0.6180339887;
// A character's place here, counted from 1, is its value in the text hash. The 90 characters, plus
// the value 0 for unlisted ones, match the factor 91 used there, so a change to the list changes
// the hashes and calls for a new factor.
constexpr char kAlphabet[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%^&*()-_+=~`{}[]:;,.<>?/";
// Longest text key without its closing zero; key_size_of adds the one byte that the strcpy in
// new_entry needs.
constexpr size_t kMaxTextKey = 255;

bool g_started = false;
int32_t g_area = -1;

// One allocation holds the link, the key and the data, one after the other. Growth relinks entries
// without moving them, so a pointer to a key or its data lasts until the entry is deleted.
struct Entry {
  Entry* next;
  // key bytes (text keys: the characters and a zero), then the data bytes (8-aligned)
};

}  // namespace

// Holds a table's fixed layout and callbacks, its bucket array, the counters that decide on
// growth, and a single cursor shared by all who walk it with RT_HASH_get_next.
struct RtHashTable {
  int32_t key_type, key_size, data_type, data_size;
  RtHashComparator comparator;
  RtHashDeleter deleter;
  void* user;
  int32_t expected_keys, chain_length;
  int32_t bucket_count;
  Entry** buckets;
  int32_t key_count;
  // Totals since check_growth last counted a rise, which sets both back to zero.
  int64_t searches, probes;
  bool grown;
  int32_t growth_count;
  // How often the mean search has been too long since the last doubling; the eighth time triggers
  // the next one.
  int32_t rises;
  // Walk position: -1 after a rewind, bucket_count when there is nothing more to give.
  int32_t cursor_bucket;
  Entry* cursor_entry;
  RtHashTable* next_table;
};

namespace {

// Head of the list of live tables; RT_HASH_delete_table accepts only tables it finds here.
RtHashTable* g_tables = nullptr;

// Bytes a key takes in its entry. Text keys reserve the full 256 whatever their length; -1 marks
// an unknown type and makes table creation fail.
int32_t key_size_of(int32_t type) {
  switch (type) {
    case 0: return static_cast<int32_t>(kMaxTextKey + 1);
    case 1: case 4: case 5: return 4;
    case 2: return 12;
    case 3: return 24;
    case 6: return 16;
    default: return -1;
  }
}

int32_t data_size_of(int32_t type) {
  switch (type) {
    case 0: case 1: case 4: return 4;
    case 2: return 12;
    case 3: return 24;
    default: return -1;
  }
}

// Rounds the key size up to a multiple of 8 so that the data behind it stays aligned: 4 becomes 8,
// 12 becomes 16, 24 stays 24.
size_t key_room(const RtHashTable* t) { return (static_cast<size_t>(t->key_size) + 7) & ~size_t{7}; }
char* key_of(Entry* e) { return reinterpret_cast<char*>(e + 1); }
char* data_of(const RtHashTable* t, Entry* e) { return key_of(e) + key_room(t); }

// A comparator replaces the built-in tests but not the hash. Only entries in the key's own bucket
// get this far, so keys that a comparator calls equal must also hash alike.
bool keys_equal(const RtHashTable* t, const void* stored, const void* key) {
  if (t->comparator) return t->comparator(stored, key) == 0;
  switch (t->key_type) {
    case 0: return std::strcmp(static_cast<const char*>(stored), static_cast<const char*>(key)) == 0;
    case 2: {
      float a[3], b[3];
      std::memcpy(a, stored, 12);
      std::memcpy(b, key, 12);
      double d = 0;
      for (int i = 0; i < 3; ++i) d += (static_cast<double>(a[i]) - b[i]) * (static_cast<double>(a[i]) - b[i]);
      // d is the squared distance, so two vectors count as equal when they are less than 1e-10
      // apart.
      return d < 1e-20;
    }
    case 3: {
      double a[3], b[3];
      std::memcpy(a, stored, 24);
      std::memcpy(b, key, 24);
      double d = 0;
      for (int i = 0; i < 3; ++i) d += (a[i] - b[i]) * (a[i] - b[i]);
      return d < 1e-20;
    }
    default: return std::memcmp(stored, key, static_cast<size_t>(t->key_size)) == 0;
  }
}

void key_text(const RtHashTable* t, const void* key, char* out, size_t room) {
  if (t->key_type == 0) {
    std::snprintf(out, room, "%s", static_cast<const char*>(key));
  } else if (t->key_type == 2 || t->key_type == 3) {
    double v[3];
    if (t->key_type == 3) {
      std::memcpy(v, key, 24);
    } else {
      float f[3];
      std::memcpy(f, key, 12);
      for (int i = 0; i < 3; ++i) v[i] = f[i];
    }
    std::snprintf(out, room, "(%g, %g, %g)", v[0], v[1], v[2]);
  } else {
    // A key of four words is shown by its first word alone.
    int32_t w;
    std::memcpy(&w, key, 4);
    std::snprintf(out, room, "%d", w);
  }
}

bool ready(const char* op) {
  if (!g_started) {
    ERROR_raise(__FILE__, __LINE__, RT_HASH_NOT_INITIALIZED,
                "RT_HASH has not been initialized. Need to call RT_HASH_init_module");
    return false;
  }
  (void)op;
  return true;
}

// Finds the entry of a key; counts the search and its probes and grows the table when
// the searches have become long.
Entry** find_slot(RtHashTable* t, const void* key) {
  // The result is the address of a link, not of an entry: the link that leads to the match, or the
  // null link at the end of the chain. add can therefore store a new entry through it, and remove
  // can unlink through it, without looking for the predecessor.
  uint32_t h = RT_HASH_hash_key(t->key_type, key);
  int32_t b = RT_HASH_bucket_of(h, t->bucket_count);
  Entry** slot = &t->buckets[b];
  ++t->searches;
  while (*slot != nullptr) {
    ++t->probes;
    if (keys_equal(t, key_of(*slot), key)) break;
    slot = &(*slot)->next;
  }
  return slot;
}

// Sends each entry to the bucket its hash gives for the new count, by relinking alone. If the new
// array can't be allocated, the old one stays in use and the table remains complete.
void rehash(RtHashTable* t, int32_t count) {
  auto** fresh = static_cast<Entry**>(SM_alloc_in_area(g_area, static_cast<int32_t>(sizeof(Entry*)) * count));
  if (fresh == nullptr) return;
  std::memset(fresh, 0, sizeof(Entry*) * static_cast<size_t>(count));
  for (int32_t i = 0; i < t->bucket_count; ++i) {
    Entry* e = t->buckets[i];
    while (e) {
      // Read first, because e->next is overwritten when e goes to the front of its new chain.
      Entry* next = e->next;
      int32_t b = RT_HASH_bucket_of(RT_HASH_hash_key(t->key_type, key_of(e)), count);
      e->next = fresh[b];
      fresh[b] = e;
      e = next;
    }
  }
  SM_free_in_area(g_area, t->buckets);
  t->buckets = fresh;
  t->bucket_count = count;
}

// Only add calls this, once its new entry is linked. Lookups raise the counters but don't regroup
// the buckets, so a slot they hold stays valid.
void check_growth(RtHashTable* t) {
  if (t->searches == 0) return;
  // With chain_length 1, 10 searches and 21 probes give a mean of 2.1, above the limit of 2, and
  // count as one rise. Rises add up even when shorter searches lie between them.
  if (static_cast<double>(t->probes) / static_cast<double>(t->searches) > 2.0 * t->chain_length) {
    t->searches = t->probes = 0;
    if (++t->rises >= 8) {
      t->rises = 0;
      rehash(t, t->bucket_count * 2);
      t->grown = true;
      ++t->growth_count;
    }
  }
}

Entry* new_entry(RtHashTable* t, const void* key, const void* data) {
  size_t bytes = sizeof(Entry) + key_room(t) + static_cast<size_t>(t->data_size);
  auto* e = static_cast<Entry*>(SM_alloc_in_area(g_area, static_cast<int32_t>(bytes)));
  if (e == nullptr) return nullptr;
  e->next = nullptr;
  // Text is copied up to its zero, which fits because add has already passed the key through
  // key_fits.
  if (t->key_type == 0) {
    std::strcpy(key_of(e), static_cast<const char*>(key));
  } else {
    std::memcpy(key_of(e), key, static_cast<size_t>(t->key_size));
  }
  if (data) std::memcpy(data_of(t, e), data, static_cast<size_t>(t->data_size));
  else std::memset(data_of(t, e), 0, static_cast<size_t>(t->data_size));
  return e;
}

bool key_fits(RtHashTable* t, const void* key) {
  if (key == nullptr) return false;
  if (t->key_type == 0 && std::strlen(static_cast<const char*>(key)) > kMaxTextKey) {
    ERROR_raise(__FILE__, __LINE__, RT_HASH_KEY_TOO_LONG, "RT_HASH string key is too long (%zu characters)",
                std::strlen(static_cast<const char*>(key)));
    return false;
  }
  return true;
}

void add(RtHashTable* t, const void* key, const void* data, bool quietly) {
  if (!ready("add") || t == nullptr || !key_fits(t, key)) return;
  Entry** slot = find_slot(t, key);
  // An existing key is an error in the loud form; the quiet form overwrites its data and leaves
  // key_count alone.
  if (*slot != nullptr) {
    if (!quietly) {
      char k[300];
      key_text(t, key, k, sizeof k);
      ERROR_raise(__FILE__, __LINE__, RT_HASH_EXISTING_KEY, "RT_HASH_add_key: key %s is already in the table", k);
      return;
    }
    std::memcpy(data_of(t, *slot), data, static_cast<size_t>(t->data_size));
    return;
  }
  Entry* e = new_entry(t, key, data);
  if (e == nullptr) return;
  *slot = e;
  ++t->key_count;
  check_growth(t);
}

void remove(RtHashTable* t, const void* key, bool quietly) {
  if (!ready("delete") || t == nullptr || key == nullptr) return;
  Entry** slot = find_slot(t, key);
  if (*slot == nullptr) {
    if (!quietly) {
      char k[300];
      key_text(t, key, k, sizeof k);
      ERROR_raise(__FILE__, __LINE__, RT_HASH_MISSING_KEY, "RT_HASH_delete_key: key %s is not in the table", k);
    }
    return;
  }
  // The entry leaves the chain before the deleter runs and is freed only afterwards, so the
  // deleter can still read its key and data.
  Entry* e = *slot;
  *slot = e->next;
  if (t->deleter) t->deleter(key_of(e), data_of(t, e), t->user);
  SM_free_in_area(g_area, e);
  --t->key_count;
  // Ends any walk in progress, since the cursor may stand on the freed entry. RT_HASH_get_next
  // then gives 0 until the table is rewound.
  t->cursor_entry = nullptr;
  t->cursor_bucket = t->bucket_count;
}

}  // namespace

uint32_t RT_HASH_hash_key(int32_t key_type, const void* key) {
  uint32_t h = 0;
  switch (key_type) {
    case 0: {
      // The weight restarts after every five characters, and the sum wraps at 32 bits. "ab" gives
      // 1 + 91 * 2 = 183; a character outside the alphabet, such as a space, adds nothing but
      // still moves the weight on.
      uint32_t weight = 1;
      const char* s = static_cast<const char*>(key);
      for (size_t i = 0; s[i] != '\0'; ++i) {
        const char* at = std::strchr(kAlphabet, s[i]);
        uint32_t pos = at ? static_cast<uint32_t>(at - kAlphabet) + 1 : 0;
        h += weight * pos;
        weight *= 91;
        if ((i + 1) % 5 == 0) weight = 1;
      }
      return h;
    }
    case 2:
    case 3: {
      size_t n = key_type == 2 ? 12 : 24;
      const auto* b = static_cast<const unsigned char*>(key);
      // Works on the raw bytes in groups of four, with weights 1, 128, 16384 and 2097152: a group
      // of 1, 2, 0, 0 adds 257.
      uint32_t f = 1;
      for (size_t i = 0; i < n; ++i) {
        h += f * b[i];
        f *= 128;
        if ((i + 1) % 4 == 0) f = 1;
      }
      return h;
    }
    case 6: {
      int32_t w[4];
      std::memcpy(w, key, 16);
      double sum = 0;
      for (int i = 0; i < 4; ++i) {
        double x = static_cast<double>(w[i]) * kGolden;
        sum += (x - std::floor(x)) / (i + 1);
      }
      // The fractions weigh 1, 1/2, 1/3 and 1/4, so their sum stays below 2.0834. Dividing by
      // 2.084 keeps the quotient under 1 and the product within 32 bits.
      return static_cast<uint32_t>(sum / 2.084 * 4294967295.0);
    }
    default: {
      int32_t w;
      std::memcpy(&w, key, 4);
      return static_cast<uint32_t>(w);
    }
  }
}

int32_t RT_HASH_bucket_of(uint32_t hash, int32_t bucket_count) {
  double x = static_cast<double>(hash) * kGolden;
  int32_t b = static_cast<int32_t>(bucket_count * (x - std::floor(x)));
  return b >= bucket_count ? bucket_count - 1 : b;
}

// Must run before tables are created or searched, as ready refuses the work until then; later
// calls do nothing.
void RT_HASH_init_module() {
  if (g_started) return;
  g_started = true;
  g_area = SM_create_area("RT_HASH_AREA", 1024);
  ERROR_register_decoder_fn(1470000, 5000, ERROR_decode_in_table, kHashTexts);
}

RtHashTable* RT_HASH_create_table(int32_t key_type, int32_t data_type, RtHashComparator comparator,
                                  RtHashDeleter deleter, void* user, int32_t expected_keys,
                                  int32_t chain_length) {
  if (!ready("create")) return nullptr;
  int32_t ks = key_size_of(key_type), ds = data_size_of(data_type);
  if (ks < 0 || ds < 0 || g_area < 0) {
    ERROR_raise(__FILE__, __LINE__, RT_HASH_CANNOT_CREATE,
                "RT_HASH can not create a table with key type %d and data type %d", key_type, data_type);
    return nullptr;
  }
  auto* t = static_cast<RtHashTable*>(SM_alloc_in_area(g_area, sizeof(RtHashTable)));
  if (t == nullptr) return nullptr;
  std::memset(t, 0, sizeof *t);
  t->key_type = key_type;
  t->key_size = ks;
  t->data_type = data_type;
  t->data_size = ds;
  t->comparator = comparator;
  t->deleter = deleter;
  t->user = user;
  t->expected_keys = expected_keys;
  t->chain_length = chain_length > 0 ? chain_length : 1;
  // 1000 expected keys with chains of 4 give 250 buckets. Fewer keys than one chain holds, or
  // none, still give one bucket, since bucket_of and the growth by doubling need at least one.
  int32_t count = expected_keys / t->chain_length;
  t->bucket_count = count > 0 ? count : 1;
  t->buckets = static_cast<Entry**>(SM_alloc_in_area(g_area, static_cast<int32_t>(sizeof(Entry*)) * t->bucket_count));
  if (t->buckets == nullptr) {
    SM_free_in_area(g_area, t);
    return nullptr;
  }
  std::memset(t->buckets, 0, sizeof(Entry*) * static_cast<size_t>(t->bucket_count));
  // A walk finds nothing until the first rewind.
  t->cursor_bucket = t->bucket_count;
  t->next_table = g_tables;
  g_tables = t;
  return t;
}

void RT_HASH_delete_table(RtHashTable* t) {
  if (!ready("delete table") || t == nullptr) return;
  RtHashTable** link = &g_tables;
  while (*link && *link != t) link = &(*link)->next_table;
  // The search compares addresses only, so a pointer that isn't on the list is reported without
  // being read.
  if (*link == nullptr) {
    ERROR_raise(__FILE__, __LINE__, RT_HASH_CANNOT_DELETE, "RT_HASH can not delete an unknown table");
    return;
  }
  *link = t->next_table;
  for (int32_t i = 0; i < t->bucket_count; ++i) {
    Entry* e = t->buckets[i];
    while (e) {
      Entry* next = e->next;
      if (t->deleter) t->deleter(key_of(e), data_of(t, e), t->user);
      SM_free_in_area(g_area, e);
      e = next;
    }
  }
  SM_free_in_area(g_area, t->buckets);
  SM_free_in_area(g_area, t);
}

void RT_HASH_add_key(RtHashTable* t, const void* key, const void* data) { add(t, key, data, false); }
void RT_HASH_add_key_quietly(RtHashTable* t, const void* key, const void* data) { add(t, key, data, true); }

void RT_HASH_change_data(RtHashTable* t, const void* key, const void* data) {
  if (!ready("change") || t == nullptr || key == nullptr) return;
  Entry** slot = find_slot(t, key);
  if (*slot == nullptr) {
    char k[300];
    key_text(t, key, k, sizeof k);
    ERROR_raise(__FILE__, __LINE__, RT_HASH_MISSING_KEY, "RT_HASH_change_data: key %s is not in the table", k);
    return;
  }
  std::memcpy(data_of(t, *slot), data, static_cast<size_t>(t->data_size));
}

void RT_HASH_delete_key(RtHashTable* t, const void* key) { remove(t, key, false); }
void RT_HASH_delete_key_quietly(RtHashTable* t, const void* key) { remove(t, key, true); }

int32_t RT_HASH_is_key_present(RtHashTable* t, const void* key) {
  if (!ready("ask") || t == nullptr || key == nullptr) return 0;
  // No stored key can be this long, so the answer is a plain no, where add would raise an error.
  if (t->key_type == 0 && std::strlen(static_cast<const char*>(key)) > kMaxTextKey) return 0;
  return *find_slot(t, key) != nullptr ? 1 : 0;
}

int32_t RT_HASH_find_key(RtHashTable* t, const void* key, void* data_out) {
  if (!ready("find") || t == nullptr || key == nullptr) return 0;
  if (t->key_type == 0 && std::strlen(static_cast<const char*>(key)) > kMaxTextKey) return 0;
  Entry* e = *find_slot(t, key);
  if (e == nullptr) return 0;
  if (data_out) std::memcpy(data_out, data_of(t, e), static_cast<size_t>(t->data_size));
  return 1;
}

// The visitor returns 1 to go on and any other value to stop. It must not delete the entry it is
// given, because the loop reads that entry's link afterwards.
void RT_HASH_iterate_table(RtHashTable* t, RtHashVisitor visitor, void* user) {
  if (!ready("iterate") || t == nullptr || visitor == nullptr) return;
  for (int32_t i = 0; i < t->bucket_count; ++i)
    for (Entry* e = t->buckets[i]; e; e = e->next)
      if (visitor(key_of(e), data_of(t, e), user) != 1) return;
}

void RT_HASH_iterate_sorted_table(RtHashTable* t, RtHashVisitor visitor, void* user) {
  if (!ready("iterate") || t == nullptr || visitor == nullptr) return;
  if (t->comparator == nullptr) {
    ERROR_raise(__FILE__, __LINE__, RT_HASH_NO_COMPARATOR, "Asked to sort and iterate with no comparator present.");
    return;
  }
  if (t->key_count == 0) return;
  // The sort works on an array of entry pointers with room for key_count of them, so the chains
  // stay as they are. The array must outlive the visits, which is why a visitor's stop breaks out
  // of the loop and doesn't return.
  auto** all = static_cast<Entry**>(SM_alloc(static_cast<int32_t>(sizeof(Entry*)) * t->key_count));
  if (all == nullptr) return;
  int32_t n = 0;
  for (int32_t i = 0; i < t->bucket_count; ++i)
    for (Entry* e = t->buckets[i]; e; e = e->next) all[n++] = e;
  RtHashComparator cmp = t->comparator;
  std::stable_sort(all, all + n, [cmp](Entry* a, Entry* b) { return cmp(key_of(a), key_of(b)) < 0; });
  for (int32_t i = 0; i < n; ++i)
    if (visitor(key_of(all[i]), data_of(t, all[i]), user) != 1) break;
  SM_free(all);
}

void RT_HASH_rewind_table(RtHashTable* t) {
  if (t == nullptr) return;
  t->cursor_bucket = -1;
  t->cursor_entry = nullptr;
}

int32_t RT_HASH_get_next(RtHashTable* t, const void** key, void** data) {
  if (t == nullptr) return 0;
  // Goes along the current chain first, then on to the next bucket that isn't empty. From the
  // rewound position -1 the first bucket tried is 0.
  if (t->cursor_entry != nullptr) t->cursor_entry = t->cursor_entry->next;
  while (t->cursor_entry == nullptr) {
    if (++t->cursor_bucket >= t->bucket_count) {
      t->cursor_bucket = t->bucket_count;
      return 0;
    }
    t->cursor_entry = t->buckets[t->cursor_bucket];
  }
  // Both results point into the entry itself, so a write through data changes the table.
  if (key) *key = key_of(t->cursor_entry);
  if (data) *data = data_of(t, t->cursor_entry);
  return 1;
}

int32_t RT_HASH_ask_key_type(const RtHashTable* t) { return t ? t->key_type : -1; }
int32_t RT_HASH_ask_data_type(const RtHashTable* t) { return t ? t->data_type : -1; }
int32_t RT_HASH_ask_number_of_keys(const RtHashTable* t) { return t ? t->key_count : 0; }
int32_t RT_HASH_ask_bucket_count(const RtHashTable* t) { return t ? t->bucket_count : 0; }

void RT_HASH_print_statistics(const RtHashTable* t, bool to_log) {
  if (t == nullptr) return;
  auto out = [to_log](const std::string& line) {
    if (to_log) lprintf("%s\n", line.c_str());
    else con::write_text(line);
  };
  int32_t longest = 0, empty = 0;
  for (int32_t i = 0; i < t->bucket_count; ++i) {
    int32_t n = 0;
    for (Entry* e = t->buckets[i]; e; e = e->next) ++n;
    if (n == 0) ++empty;
    longest = std::max(longest, n);
  }
  // Worked out from the sizes, not measured. With 8-byte pointers, a text key with 4 bytes of data
  // counts 8 + 256 + 4 = 268 bytes.
  size_t bytes = sizeof(RtHashTable) + sizeof(Entry*) * static_cast<size_t>(t->bucket_count) +
                 (sizeof(Entry) + key_room(t) + static_cast<size_t>(t->data_size)) * static_cast<size_t>(t->key_count);
  char line[200];
  std::snprintf(line, sizeof line, "Hash table: key type %d, data type %d, %d keys in %d buckets (%d empty)",
                t->key_type, t->data_type, t->key_count, t->bucket_count, empty);
  out(line);
  std::snprintf(line, sizeof line, "  longest chain %d, target chain length %d, grown %d times, %zu bytes",
                longest, t->chain_length, t->growth_count, bytes);
  out(line);
}

void RT_HASH_print_all_statistics(bool to_log) {
  for (const RtHashTable* t = g_tables; t; t = t->next_table) RT_HASH_print_statistics(t, to_log);
}

int32_t RT_HASH_ask_3d_ball(RtHashTable* t, const double point[3], double distance, double** keys) {
  if (keys) *keys = nullptr;
  if (!ready("ball") || t == nullptr) return 0;
  if (t->key_type != 3) {
    ERROR_raise(__FILE__, __LINE__, RT_HASH_NOT_3DVEC, "RT_HASH_ask_3d_ball called on invalid table type: %d",
                t->key_type);
    return 0;
  }
  // All entries are scanned, because the hash says nothing about nearness. The first pass counts,
  // so that the list can be allocated in one piece, and the second fills it; points exactly at the
  // distance are inside.
  int32_t n = 0;
  double d2 = distance * distance;
  auto inside = [&](Entry* e) {
    double v[3];
    std::memcpy(v, key_of(e), 24);
    double s = 0;
    for (int i = 0; i < 3; ++i) s += (v[i] - point[i]) * (v[i] - point[i]);
    return s <= d2;
  };
  for (int32_t i = 0; i < t->bucket_count; ++i)
    for (Entry* e = t->buckets[i]; e; e = e->next)
      if (inside(e)) ++n;
  // The list holds three doubles a point and passes to the caller. If it can't be allocated, *keys
  // stays null while the count is still returned, so the pointer needs its own test.
  if (keys && n > 0) {
    auto* list = static_cast<double*>(SM_alloc(static_cast<int32_t>(sizeof(double)) * 3 * n));
    if (list) {
      int32_t k = 0;
      for (int32_t i = 0; i < t->bucket_count; ++i)
        for (Entry* e = t->buckets[i]; e; e = e->next)
          if (inside(e)) std::memcpy(list + 3 * k++, key_of(e), 24);
      *keys = list;
    }
  }
  return n;
}
