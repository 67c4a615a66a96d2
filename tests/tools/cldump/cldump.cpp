// cldump FILE: shows a binary CL file record by record, one line each:
//   <seq> <class> [<subtype>] : <item> ...
// An item is shown as W<code> for a vocabulary word (first word 0, second 1 to 1200), as
// '<8 characters>' when all eight bytes are printable, else as the double with six
// decimals. A record whose length word does not fit the file is reported and ends the dump.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "syss/console/console.h"
#include "syss/shar/arg.h"
#include "syss/shar/start.h"
#include "tests/tools/kit/driver_kit.h"

namespace {

using kit::item_text;

int dump(const char* name) {
  FILE* f = std::fopen(name, "rb");
  if (!f) {
    con::write_line(std::string("cannot open ") + name);
    return 2;
  }
  std::vector<int32_t> words;
  int32_t w;
  while (std::fread(&w, 4, 1, f) == 1) words.push_back(w);
  std::fclose(f);
  size_t i = 0;
  while (i < words.size()) {
    int32_t len = words[i];
    if (len < 12 || len % 4 != 0 || i + static_cast<size_t>(len / 4) > words.size()) {
      con::write_line("bad record length " + std::to_string(len));
      return 1;
    }
    size_t n = static_cast<size_t>(len / 4);
    const int32_t* r = &words[i];
    std::string line = std::to_string(r[1]) + " " + std::to_string(r[2]);
    if (n >= 4) line += " " + std::to_string(r[3]);
    line += " :";
    size_t k = 4;
    // A source-line record holds two single words before its text.
    if (r[2] == 1000 && n == 8) {
      line += " " + std::to_string(r[4]) + " " + std::to_string(r[5]) + " " + item_text(r + 6);
      k = n;
    }
    for (; k + 1 < n; k += 2) line += " " + item_text(r + k);
    if (k < n) line += " +" + std::to_string(r[k]);
    con::write_line(line);
    i += n;
  }
  return 0;
}

}  // namespace

extern "C" int MAIN__() {
  sys_ftn_init_main();
  const char* name = ARG_get_argument(1);
  int rc = name ? dump(name) : 2;
  if (!name) con::write_line("usage: cldump FILE");
  con::flush();
  if (rc != 0) std::exit(rc);
  return 0;
}
