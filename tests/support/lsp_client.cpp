/*
 * Runs the language server as a child with a pipe in each direction and exchanges JSON-RPC
 * messages framed by Content-Length. Bytes from the server gather in buffer_, and TakeMessage cuts
 * whole messages from it. Messages that a waiting call passes over go to kept_, which NextMessage
 * empties before it reads anything new. There is no reader thread: the pipe is read only inside
 * the calls that wait. CloseAndWait ends the talk, since nothing can be sent after it.
 */
#include "support/lsp_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace zyk::testing {

std::string FileUri(const std::filesystem::path& path) { return "file://" + path.string(); }

LspClient::LspClient(const std::filesystem::path& directory) : directory_(directory) {
  int in[2];
  int out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    // The child must drop its copy of in[1]: while it held a write end of its own input, it would
    // see no end of file when the client closes the other.
    for (int fd : {in[0], in[1], out[0], out[1], null}) ::close(fd);
    if (::chdir(directory.c_str()) != 0) _exit(127);
    std::string data = "ZYK_DATA_DIR=" ZYK_SOURCE_DIR "/share";
    // The server gets this one variable and nothing of the test's own environment.
    char* envp[] = {data.data(), nullptr};
    char program[] = ZYK_LSP_BINARY;
    char* argv[] = {program, nullptr};
    ::execve(program, argv, envp);
    _exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  // Names are from the server's side: it reads `in` and writes `out`. With out[1] closed here, the
  // server's exit shows as end of file in ReadMore.
  toServer_ = in[1];
  fromServer_ = out[0];
  ::signal(SIGPIPE, SIG_IGN);
}

LspClient::~LspClient() {
  if (toServer_ >= 0) ::close(toServer_);
  if (fromServer_ >= 0) ::close(fromServer_);
  // CloseAndWait sets pid_ to -1 once it has reaped the server, so a pid that may since belong to
  // another process is not killed.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

void LspClient::SendBytes(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(toServer_, bytes.data() + done, bytes.size() - done);
    // The constructor ignores SIGPIPE for the whole process, so writing to a server that has
    // exited fails here instead of ending the test. The remaining bytes are dropped without a
    // report.
    if (put <= 0) return;
    done += static_cast<size_t>(put);
  }
}

void LspClient::Send(const json& message) {
  std::string body = message.dump();
  // The length counts the bytes of the UTF-8 body, not its characters.
  SendBytes("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
}

void LspClient::Notify(const std::string& method, const json& params) {
  Send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
}

// Does at most one read. False covers a timeout, an end of file and an error alike.
bool LspClient::ReadMore(std::chrono::milliseconds timeout) {
  pollfd wait{fromServer_, POLLIN, 0};
  if (::poll(&wait, 1, static_cast<int>(timeout.count())) <= 0) return false;
  char chunk[65536];
  ssize_t got = ::read(fromServer_, chunk, sizeof chunk);
  if (got <= 0) return false;
  buffer_.append(chunk, static_cast<size_t>(got));
  return true;
}

nlohmann::json LspClient::TakeMessage() {
  size_t end = buffer_.find("\r\n\r\n");
  if (end == std::string::npos) return nullptr;
  // Takes the number after the first colon, so Content-Length must be the first header; stoul
  // stops at the line end. For "Content-Length: 2", a blank line and "{}", `end` is 17 and the
  // message takes 17 + 4 + 2 = 23 bytes.
  size_t length = std::stoul(buffer_.substr(buffer_.find(':') + 1, end));
  if (buffer_.size() < end + 4 + length) return nullptr;
  json message = json::parse(buffer_.substr(end + 4, length));
  buffer_.erase(0, end + 4 + length);
  return message;
}

nlohmann::json LspClient::NextMessage(std::chrono::milliseconds timeout) {
  if (!kept_.empty()) {
    json message = kept_.front();
    kept_.pop_front();
    return message;
  }
  auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The buffer is tried before the pipe, because one read may bring several messages or just a
    // part of one.
    json message = TakeMessage();
    if (!message.is_null()) return message;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !ReadMore(left)) return nullptr;
  }
}

nlohmann::json LspClient::Request(const std::string& method, const json& params) {
  int id = nextId_++;
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
  std::deque<json> others;
  for (;;) {
    // The timeout starts anew for each message, so a server that keeps sending can stretch the
    // whole wait.
    json message = NextMessage();
    if (message.is_null()) break;
    // The server numbers its own requests, so an id may match by chance; a "method" marks those,
    // and they are kept.
    if (message.contains("id") && message["id"] == id && !message.contains("method")) {
      // Pushing to the front in reverse keeps the order of arrival: A, B goes in as B, then A.
      // They wait in `others` until now because NextMessage would hand them straight back from
      // kept_.
      for (auto it = others.rbegin(); it != others.rend(); ++it) kept_.push_front(*it);
      return message;
    }
    others.push_back(message);
  }
  // NextMessage gives null only once kept_ is empty, so appending keeps the order here.
  kept_.insert(kept_.end(), others.begin(), others.end());
  return nullptr;
}

nlohmann::json LspClient::WaitForNotification(const std::string& method, const std::string& uri) {
  std::deque<json> others;
  json found;
  for (;;) {
    json message = NextMessage();
    if (message.is_null()) break;
    if (message.value("method", "") == method &&
        (uri.empty() || message["params"].value("uri", "") == uri)) {
      found = message;
      break;
    }
    others.push_back(message);
  }
  for (auto it = others.rbegin(); it != others.rend(); ++it) kept_.push_front(*it);
  return found;
}

int LspClient::CloseAndWait(std::chrono::milliseconds timeout) {
  ::close(toServer_);
  toServer_ = -1;
  auto until = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < until) {
    // The server's output is drained so that it never blocks on a full pipe.
    ReadMore(std::chrono::milliseconds(10));
    // A server still running at the deadline keeps its pid_, which leaves it to the destructor to
    // kill.
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
  }
  return -1;
}

nlohmann::json LspClient::Initialize(const json& capabilities) {
  json answer = Request(
      "initialize",
      {{"processId", nullptr}, {"rootUri", FileUri(directory_)}, {"capabilities", capabilities}});
  Notify("initialized", json::object());
  return answer;
}

std::string LspClient::UriOf(const std::string& name) const { return FileUri(directory_ / name); }

std::string LspClient::Open(const std::string& name, const std::string& text) {
  std::string uri = UriOf(name);
  // The text travels only in the message; no file is written.
  Notify(
      "textDocument/didOpen",
      {{"textDocument", {{"uri", uri}, {"languageId", "fenlo"}, {"version", 1}, {"text", text}}}});
  return uri;
}

}  // namespace zyk::testing
