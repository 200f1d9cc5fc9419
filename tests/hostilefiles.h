// What a hostile user plants where the program reads and writes: links at
// temporary names, named pipes, directories and devices in place of files.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>

// A named pipe at path. Should a reader open it and wait for a writer, a
// helper thread plays the writer and closes at once, so the reader sees an
// empty file and its test fails instead of hanging.
class fifoguard {
 public:
  explicit fifoguard(const std::string& path) : path_(path) {
    ok_ = mkfifo(path.c_str(), 0600) == 0;
    if (ok_) thread_ = std::thread([this] { unblock(); });
  }
  ~fifoguard() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  fifoguard(const fifoguard&) = delete;
  fifoguard& operator=(const fifoguard&) = delete;
  bool ok() const { return ok_; }

 private:
  void unblock() {
    while (!stop_) {
      int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK);  // fails while no reader waits
      if (fd >= 0) close(fd);
      usleep(20000);
    }
  }
  std::string path_;
  bool ok_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// 1 for a regular file that is not a link.
inline int isplainfile(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// 1 for a symbolic link.
inline int islink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The entry names of a directory, "." and ".." left out.
inline std::set<std::string> entries(const std::string& dir) {
  std::set<std::string> s;
  if (DIR* d = opendir(dir.c_str())) {
    while (struct dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") s.insert(e->d_name);
    closedir(d);
  }
  return s;
}
