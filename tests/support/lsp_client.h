// A language-server client for end-to-end tests: starts the built zyk-lsp in a directory
// with pipes, sends framed messages and reads the answers and notifications, with timeouts.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace zyk::testing {

class LspClient {
 public:
  using json = nlohmann::json;
  explicit LspClient(const std::filesystem::path& directory);
  ~LspClient();
  LspClient(const LspClient&) = delete;
  LspClient& operator=(const LspClient&) = delete;

  // Writes raw bytes to the server's input.
  void SendBytes(const std::string& bytes);
  void Send(const json& message);
  void Notify(const std::string& method, const json& params);
  // Sends a request and waits for its answer (the whole response), keeping the notifications
  // that come before it. A null json when none came in time.
  json Request(const std::string& method, const json& params);
  // The next message of any kind, or null after the timeout.
  json NextMessage(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Waits for a notification of `method` whose params match `uri` (any uri when empty).
  json WaitForNotification(const std::string& method, const std::string& uri = {});
  // Closes the server's input and waits for its exit status (128 + signal; -1 on a hang).
  int CloseAndWait(std::chrono::milliseconds timeout = std::chrono::seconds(20));

  // initialize and initialized, as an editor starts.
  json Initialize(const json& capabilities = json::object());
  // didOpen of a file of the directory with its text on the disk (or `text`).
  std::string Open(const std::string& name, const std::string& text);
  std::string UriOf(const std::string& name) const;

 private:
  bool ReadMore(std::chrono::milliseconds timeout);
  // A whole message from the buffer, or null.
  json TakeMessage();

  std::filesystem::path directory_;
  pid_t pid_ = -1;
  int toServer_ = -1;
  int fromServer_ = -1;
  std::string buffer_;
  std::deque<json> kept_;
  int nextId_ = 1;
};

// "file://" and the path, as editors name a file.
std::string FileUri(const std::filesystem::path& path);

}  // namespace zyk::testing
