// A vyr2tool subcommand run in-process with its output caught.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct toolrun {
  int rc;
  std::string out, err;
};

// Runs a tool command with its arguments (the name first), its output caught.
inline toolrun runtool(int (*cmd)(int, char**), std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  toolrun r;
  r.rc = cmd(static_cast<int>(args.size()), argv.data());
  r.out = testing::internal::GetCapturedStdout();
  r.err = testing::internal::GetCapturedStderr();
  return r;
}
