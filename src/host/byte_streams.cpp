/*
 * Puts the byte streams directly on poll, read and write, and the two path helpers on
 * std::filesystem. Read first waits in poll and then makes one successful read call, so a long
 * message may arrive over several calls that append to the same string.
 */
#include "host/byte_streams.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace zyk {
namespace {

class StandardInput : public ByteInput {
 public:
  Result Read(std::string& out, int timeoutMs) override {
    pollfd wait{STDIN_FILENO, POLLIN, 0};
    for (;;) {
      int ready = ::poll(&wait, 1, timeoutMs);
      if (ready == 0) return Result::Timeout;
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) return Result::End;
      // End of input and a closed pipe also make poll report ready; the read below tells them from
      // data by returning 0.
      break;
    }
    char buffer[65536];
    for (;;) {
      ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return Result::End;
      out.append(buffer, static_cast<size_t>(got));
      return Result::Data;
    }
  }
};

class StandardOutput : public ByteOutput {
 public:
  bool Write(std::string_view bytes) override {
    // write may take fewer bytes than offered: when 4 of 10 are taken, the other 6 are offered
    // again.
    while (!bytes.empty()) {
      ssize_t put = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(put));
    }
    return true;
  }
};

}  // namespace

std::unique_ptr<ByteInput> StandardByteInput() { return std::make_unique<StandardInput>(); }
std::unique_ptr<ByteOutput> StandardByteOutput() { return std::make_unique<StandardOutput>(); }

std::vector<std::string> ListDirectory(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator entries(directory, error);
  if (error) return names;
  for (const auto& entry : entries) {
    // An entry whose kind cannot be found out counts as not regular and is left out.
    std::error_code kindError;
    if (entry.is_regular_file(kindError)) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return path;
  // Works on the text alone: "/a/b/../c" becomes "/a/c" even where b is a link.
  return absolute.lexically_normal().string();
}

}  // namespace zyk
