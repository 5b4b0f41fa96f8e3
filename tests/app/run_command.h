/*
 * Feeds the command from a numbered temporary file, collects its output through a pipe, and
 * returns both output and exit status for tests to search.
 */
#pragma once
// Running the built `ridgeline` command from a test: stdin from a string, stdout and stderr together.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace rl::apptest {

struct Ran {
  int status = -1;
  std::string out;
};

inline Ran ridgeline(const std::string& args, const std::string& input = "", const std::string& env = "") {
  namespace fs = std::filesystem;
  static int n = 0;
  const fs::path in = fs::temp_directory_path() /
                      ("ridgeline-cli-in-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
  std::ofstream(in) << input;
  // A shell parses this line, so callers quote special characters themselves; env goes in front as
  // variable assignments.
  const std::string cmd = env + " " + RIDGELINE_BINARY + " " + args + " < " + in.string() + " 2>&1";
  Ran r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t got;
  while ((got = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, got);
  int st = ::pclose(p);
  // A process ended by a signal has no exit status and reports -1, as a failed popen does.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  fs::remove(in);
  return r;
}

inline bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace rl::apptest
