// What the fuzz targets share: the services started once, as a program starts them, in a
// work directory of the process's own; each input run with the floating-point set-up of the
// programs; a fatal error of the services during an input reported as a crash.
#pragma once

#include <cfenv>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// Starts the services as the program `program` started with `args` (after its name) would
// start them, with "@WORK@" in an argument standing for the work directory. A new work directory (under TMPDIR, else /tmp) is named by VNRX_TMP_DIR,
// VNRX_ROOT_DIR and HOME, no other VNRX_ variable of the caller's environment is kept, and
// the directory is removed at exit; standard input reads nothing. The signals that the services catch are given back to
// libFuzzer and the sanitizers, so that a fault is reported where it happens.
void start(const char* program, const std::vector<std::string>& args = {});

// The work directory, and a file name in it.
const std::string& work_dir();
std::string work_path(const char* name);

// Writes the bytes as the file `name` of the work directory; gives its path.
std::string write_file(const char* name, const uint8_t* data, size_t size);
// Writes a file of the work directory from a text.
std::string write_file(const char* name, const std::string& text);
// The contents of a file (empty when it cannot be read).
std::vector<uint8_t> read_file(const std::string& path);
// Copies a file of the source tree (FUZZ_SOURCE_DIR/relative) into the work directory.
std::string copy_source_file(const char* relative, const char* name);

// One input: while it lives, invalid operation, division by zero and overflow (and the
// denormal operand) trap as they do in the programs, and a fatal error of the services
// (an error raised, an internal error) prints its text and aborts. At its end the
// floating-point state of libFuzzer is put back and a system log grown large is emptied.
class Input {
 public:
  Input();
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

 private:
  int32_t handler_depth_;
  std::fenv_t libfuzzer_fenv_;
};

// For a reader whose answer to bad input is a fatal error of the services: run() calls fn
// with a handler that returns here instead of aborting; true when fn returned, false when
// a fatal error was raised. The transient storage that fn took is given back then.
class FatalCatcher {
 public:
  template <class F>
  bool run(F&& fn) {
    if (setjmp(resume_) != 0) {
      after_fatal();
      return false;
    }
    before();
    fn();
    after();
    return true;
  }

 private:
  void before();
  void after();
  void after_fatal();
  std::jmp_buf resume_;
  int32_t depth_ = 0;
  int32_t mark_ = 0;
};

}  // namespace fuzz
