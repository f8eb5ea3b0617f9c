#include "host/posix_host.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

#include "host/line_editor.h"

extern char** environ;

namespace zyk {
namespace {

constexpr size_t kConsoleLineLimit = 126;
constexpr size_t kFlushThreshold = 1 << 16;
// How long the key wait lets the rest of an escape sequence trail its first byte.
constexpr int kSequenceWaitMs = 30;

// Whether the console cursor is at the start of a line, for the break handler.
volatile sig_atomic_t g_atLineStart = 1;
// The exit status of a console break, for the break handler.
volatile sig_atomic_t g_breakStatus = 0;

// What the signal handlers undo before the program ends. They are the one state a handler
// can reach, so they live here: the terminal mode found before a key wait changed it, and
// the temporary files of the created files not yet closed.
volatile sig_atomic_t g_terminalChanged = 0;
termios g_terminalFound;

constexpr int kPendingSlots = 16;
// The marks of the slots in use lie together, before the paths: looking for a free slot or a
// name reads one page, not one page a slot.
struct PendingTemporaries {
  volatile sig_atomic_t used[kPendingSlots];  // zero at the start, as every static is
  char path[kPendingSlots][PATH_MAX];
};
PendingTemporaries g_pending;

// Runs with the signals that end the program held back, so that a handler never sees a
// half-changed record.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, sig);
    ::sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// The slots need no signals held: a handler only reads them, and a slot's mark is set only
// once its path is whole (and cleared in one store).

// Notes a temporary file for removal should the program end by a signal; -1 when every
// slot is taken (the file is then made anyway, as a killed program could leave it).
int NotePendingTemporary(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kPendingSlots; ++i) {
    if (g_pending.used[i]) continue;
    std::memcpy(g_pending.path[i], path.c_str(), path.size() + 1);
    // The path is stored before the mark, where a handler could look.
    std::atomic_signal_fence(std::memory_order_release);
    g_pending.used[i] = 1;
    return i;
  }
  return -1;
}

bool IsPendingTemporary(const std::string& path) {
  for (int i = 0; i < kPendingSlots; ++i) {
    if (g_pending.used[i] && path == g_pending.path[i]) return true;
  }
  return false;
}

void ForgetPendingTemporary(int slot) {
  if (slot < 0) return;
  g_pending.used[slot] = 0;
}

// Undoes what the program leaves behind when a signal ends it (async-signal-safe).
void CleanUpBeforeSignalEnd() {
  if (g_terminalChanged) ::tcsetattr(0, TCSANOW, &g_terminalFound);
  for (int i = 0; i < kPendingSlots; ++i) {
    if (!g_pending.used[i]) continue;
    std::atomic_signal_fence(std::memory_order_acquire);
    ::unlink(g_pending.path[i]);
  }
}

// Writes every byte, at `offset` or (offset -1) where the file stands; false on failure.
bool WriteAll(int fd, const char* data, size_t size, int64_t offset = -1) {
  while (size > 0) {
    ssize_t n = offset < 0 ? ::write(fd, data, size) : ::pwrite(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
    if (offset >= 0) offset += n;
  }
  return true;
}

// Closes a file that was written; a failure is a fatal fault.
void CloseWritten(int& fd, const std::string& file, std::source_location where) {
  if (fd < 0) return;
  int closing = fd;
  fd = -1;
  if (::close(closing) != 0) RaiseIoFault(io::kWriteError, errno, file, where);
}

void OnConsoleBreak(int) {
  CleanUpBeforeSignalEnd();
  if (!g_atLineStart) WriteAll(1, "\n", 1);
  WriteAll(1, "^C\n", 3);
  _exit(g_breakStatus);
}

// Any other signal that ends the program: clean up, then end by that signal.
void OnTermination(int sig) {
  CleanUpBeforeSignalEnd();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

int OpenErrorCode(int err, bool creating) {
  if (err == EMFILE || err == ENFILE) return io::kTooManyOpenFiles;
  return creating ? io::kDirectoryFull : io::kFileNotFound;
}

// The file that keeps the command history of a terminal session, or empty without a home.
std::string CommandHistoryFile() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return {};
  return std::string(home) + "/.zyk_history";
}

class PosixConsole : public Console {
 public:
  PosixConsole() : terminal_(::isatty(0) == 1), echoed_(terminal_ && ::isatty(1) == 1) {
    // Lines are edited only where both the typing and its echo are on the terminal.
    if (echoed_) editor_ = LineEditor::ForTerminal(CommandHistoryFile());
  }
  ~PosixConsole() override { Flush(); }

  void Write(std::string_view text) override {
    // A block as large as the buffer goes out as it is, after what the buffer holds: copying
    // it would be the only work done on it.
    if (text.size() >= kFlushThreshold) {
      Flush();
      g_atLineStart = (text.back() == '\n');
      WriteOut(text.data(), text.size());
      return;
    }
    if (text.size() > kFlushThreshold - held_) Flush();
    CopyIntoBuffer(text);
    if (held_ == kFlushThreshold) Flush();
  }

  void Flush() override {
    if (held_ == 0) return;
    // Known before the bytes go out, so that a break arriving meanwhile sees it.
    g_atLineStart = (buffer_[held_ - 1] == '\n');
    WriteOut(buffer_.get(), held_);
    held_ = 0;
  }

  int WriteFailure() const override { return writeFailure_; }

  bool AtLineStart() const override {
    return held_ == 0 ? g_atLineStart != 0 : buffer_[held_ - 1] == '\n';
  }

  void WriteErrorLine(std::string_view text) override {
    Flush();
    std::string line(text);
    line.push_back('\n');
    WriteAll(2, line.data(), line.size());
  }

  bool ReadLine(std::string& line) override {
    return ReadLineWithHistory(line, LineHistory::kAnswers);
  }

  bool ReadLineWithHistory(std::string& line, LineHistory history) override {
    if (editor_ != nullptr) return ReadEditedLine(line, history);
    Flush();
    line.clear();
    bool any = false;
    bool ended = false;
    char c;
    while (NextInputByte(c)) {
      any = true;
      ended = c == '\n';
      if (ended) break;
      if (line.size() < kConsoleLineLimit) line.push_back(c);
    }
    if (!ended) EndEchoedLine();
    // End of input with nothing typed ends the input; a last line without a line end counts.
    if (!any) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    g_atLineStart = 1;
    return true;
  }

  bool AtTerminal() const override { return terminal_; }

  void WaitForKey() override {
    termios found;
    if (!terminal_ || ::tcgetattr(0, &found) != 0) {
      Flush();
      return;
    }
    termios raw = found;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    {
      SignalsHeld held;
      g_terminalFound = found;
      g_terminalChanged = 1;
    }
    ::tcsetattr(0, TCSANOW, &raw);
    // The pause shows once single keys are taken, so that none typed at once is echoed.
    Flush();
    ReadOneKey();
    ::tcsetattr(0, TCSANOW, &found);
    g_terminalChanged = 0;
  }

 private:
  // The prompt, the text written since the last line end, is the editor's to show, so that
  // it can redraw the line.
  bool ReadEditedLine(std::string& line, LineHistory history) {
    std::string_view held(buffer_.get(), held_);
    size_t lineStart = held.rfind('\n');
    lineStart = lineStart == std::string_view::npos ? 0 : lineStart + 1;
    std::string prompt(held.substr(lineStart));
    held_ = lineStart;
    Flush();
    g_atLineStart = 0;
    if (!editor_->ReadLine(prompt, history, line)) {
      EndEchoedLine();
      return false;
    }
    if (line.size() > kConsoleLineLimit) line.resize(kConsoleLineLimit);
    g_atLineStart = 1;
    return true;
  }

  // The end of input (Ctrl-D) echoes no line end: the terminal's line, the prompt and what was
  // typed, is ended here, so that what comes next does not run on after it.
  void EndEchoedLine() {
    if (!echoed_) return;
    Write("\n");
    Flush();
  }

  // Reads one key press: its first byte, then the rest of its sequence (an arrow or function
  // key sends several bytes at once, an escape sequence may trail its escape a little).
  static void ReadOneKey() {
    char keys[64];
    ssize_t n;
    do {
      n = ::read(0, keys, 1);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return;
    int wait = keys[0] == '\x1b' ? kSequenceWaitMs : 0;
    for (;;) {
      pollfd input{0, POLLIN, 0};
      int ready = ::poll(&input, 1, wait);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0 || (input.revents & POLLIN) == 0) return;
      n = ::read(0, keys, sizeof keys);
      if (n <= 0) return;
      wait = 0;
    }
  }

  bool NextInputByte(char& c) {
    if (pos_ == len_) {
      ssize_t n;
      do {
        n = ::read(0, in_, sizeof in_);
      } while (n < 0 && errno == EINTR);
      if (n <= 0) return false;
      pos_ = 0;
      len_ = static_cast<size_t>(n);
    }
    c = in_[pos_++];
    return true;
  }

  // Appends `text`, which fits, to the buffer. A text of 8 to 16 bytes (a progress display's
  // line number) is copied as two 8-byte pieces that may overlap, in place of a library call
  // for a few bytes.
  void CopyIntoBuffer(std::string_view text) {
    char* to = buffer_.get() + held_;
    const size_t size = text.size();
    if (size >= 8 && size <= 16) {
      std::memcpy(to, text.data(), 8);
      std::memcpy(to + size - 8, text.data() + size - 8, 8);
    } else {
      std::memcpy(to, text.data(), size);
    }
    held_ += size;
  }

  // Writes to standard output, keeping the first failure; nothing more is written after it.
  void WriteOut(const char* data, size_t size) {
    if (writeFailure_ != 0) return;
    if (!WriteAll(1, data, size)) writeFailure_ = errno;
  }

  bool terminal_;
  bool echoed_;  // what is typed is echoed where the output goes: both are the terminal
  std::unique_ptr<LineEditor> editor_;
  int writeFailure_ = 0;
  // The output not written yet: held_ bytes of room for kFlushThreshold.
  std::unique_ptr<char[]> buffer_ = std::make_unique_for_overwrite<char[]>(kFlushThreshold);
  size_t held_ = 0;
  char in_[4096];
  size_t pos_ = 0;
  size_t len_ = 0;
};

// The temporary file a created file is written to, and the target it replaces when it is
// closed. Destroyed before that, it removes the temporary file.
class Replacement {
 public:
  Replacement(std::string temporary, std::string target, int slot)
      : temporary_(std::move(temporary)), target_(std::move(target)), slot_(slot) {}
  ~Replacement() { Discard(); }
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  // Renames the closed temporary file over the target; a failure is a fatal fault.
  void Commit(std::source_location where) {
    if (done_) return;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
      int failure = errno;
      Discard();
      RaiseIoFault(io::kWriteError, failure, target_, where);
    }
    done_ = true;
    ForgetPendingTemporary(slot_);
  }

  void Discard() {
    if (done_) return;
    done_ = true;
    ::unlink(temporary_.c_str());
    ForgetPendingTemporary(slot_);
  }

 private:
  std::string temporary_;
  std::string target_;
  int slot_;
  bool done_ = false;
};

#if defined(__x86_64__)
// Whether the processor has AVX2 and the system keeps its registers (OSXSAVE, and both the
// SSE and AVX states enabled in XCR0). Three processor queries, asked by the file system
// when a text input first needs the answer: the compiler's built-in probe would run a dozen
// of them at every start of the program, each a trap in a virtual machine.
[[gnu::target("xsave")]] bool ProcessorHasAvx2() {
  unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
  __cpuid(0, eax, ebx, ecx, edx);
  if (eax < 7) return false;
  __cpuid(1, eax, ebx, ecx, edx);
  constexpr unsigned int kOsXsave = 1U << 27, kAvx = 1U << 28;
  if ((ecx & (kOsXsave | kAvx)) != (kOsXsave | kAvx)) return false;
  constexpr unsigned long long kSseAndAvxState = 6;
  if ((_xgetbv(0) & kSseAndAvxState) != kSseAndAvxState) return false;
  __cpuid_count(7, 0, eax, ebx, ecx, edx);
  return (ebx & (1U << 5)) != 0;
}
#endif

class PosixTextInput : public TextInput {
 public:
#if defined(__x86_64__)
  PosixTextInput(int fd, std::string path, bool wideSearch)
      : fd_(fd), path_(std::move(path)), wideSearch_(wideSearch) {}
#else
  PosixTextInput(int fd, std::string path, bool /*wideSearch*/) : fd_(fd), path_(std::move(path)) {}
#endif
  ~PosixTextInput() override { ::close(fd_); }

  bool AtEnd() override {
    if (ended_) return true;
    if (pos_ < len_) return buf_[pos_] == 26 ? (ended_ = true) : false;
    if (!Fill()) ended_ = true;
    return AtEnd();
  }

  // A line ends at LF, at CR LF, or at a CR not followed by LF (an old-style editor's line end).
  bool ReadLine(std::string& line) override {
    std::string_view view;
    bool read = ReadLineView(view);
    line.assign(view);
    return read;
  }

  // A line that lies inside the block read is given where it lies; one that runs over the
  // end of the block is gathered in `joined_`.
  bool ReadLineView(std::string_view& line) override {
#if defined(__x86_64__)
    if (wideSearch_) return ReadLineViewWide(line);
#endif
    if (!ended_ && pos_ < len_ && TakeLineEndingAt(FindLineEnd(pos_, ctrlZAt_), line)) {
      return true;
    }
    return ReadLineOverBlocks(line);
  }

 private:
#if defined(__x86_64__)
  // ReadLineView on a processor with AVX2, whose line-end search takes 32 bytes a step. The
  // whole common path is compiled for it, so that the search is inline there too.
  [[gnu::target("avx2")]] bool ReadLineViewWide(std::string_view& line) {
    if (!ended_ && pos_ < len_ && TakeLineEndingAt(FindLineEndWide(pos_, ctrlZAt_), line)) {
      return true;
    }
    return ReadLineOverBlocks(line);
  }

  // FindLineEnd 32 bytes a step.
  [[gnu::target("avx2")]] size_t FindLineEndWide(size_t from, size_t stop) const {
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    for (size_t at = from; at < stop; at += 32) {
      __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(buf_ + at));
      auto hits = static_cast<unsigned>(_mm256_movemask_epi8(
          _mm256_or_si256(_mm256_cmpeq_epi8(bytes, cr), _mm256_cmpeq_epi8(bytes, lf))));
      if (hits != 0) return std::min(stop, at + static_cast<size_t>(__builtin_ctz(hits)));
    }
    return stop;
  }
#endif

  // The next line when it lies whole in the block and ends there, at `end` (its first CR or
  // LF before `ctrlZAt_`, or `ctrlZAt_`), in LF, CR LF or a CR with a byte after it, which
  // is most lines; false, and nothing read, for any other. No library call on this path, so
  // that the common line costs no register saves: the Ctrl-Z looked for when the block was
  // read is at or after every line end found before it (a line ends at a Ctrl-Z, and the
  // general way looks again), and a line at or over it goes that way.
  [[gnu::always_inline]] bool TakeLineEndingAt(size_t end, std::string_view& line) {
    if (end == ctrlZAt_) return false;
    const char* start = buf_ + pos_;
    if (buf_[end] == '\n') {
      line = std::string_view(start, end - pos_);
      pos_ = end + 1;
      return true;
    }
    if (end + 1 >= len_) return false;
    line = std::string_view(start, end - pos_);
    pos_ = end + (buf_[end + 1] == '\n' ? 2 : 1);
    return true;
  }

  // The offset of the first CR or LF of the block in [from, stop), or `stop`.
  size_t FindLineEnd(size_t from, size_t stop) {
#if defined(__SSE2__)
    // Both bytes are looked for at once, sixteen bytes a step. A step that begins before
    // `stop` may read past it, at most into the room after the block: a hit there is none.
    // (The same holds for the 32-byte steps of FindLineEndWide.)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (size_t at = from; at < stop; at += 16) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf_ + at));
      auto hits = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
      if (hits != 0) return std::min(stop, at + static_cast<size_t>(__builtin_ctz(hits)));
    }
    return stop;
#else
    // The next CR is looked for once, not again in every line that ends in LF.
    if (crAt_ < from) crAt_ = FindInBlock('\r', from);
    const size_t crOrStop = std::min(crAt_, stop);
    const void* newline = std::memchr(buf_ + from, '\n', crOrStop - from);
    return newline != nullptr ? static_cast<size_t>(static_cast<const char*>(newline) - buf_)
                              : crOrStop;
#endif
  }

  // Out of line: inside either ReadLineView it would cost the common line register saves.
  [[gnu::noinline]] bool ReadLineOverBlocks(std::string_view& line) {
    line = {};
    if (AtEnd()) return false;
    joined_.clear();
    bool joining = false;
    for (;;) {
      if (pos_ == len_ && !Fill()) {
        ended_ = true;
        break;
      }
      // The next CR and Ctrl-Z of the block are looked for once, not again in every line.
      if (crAt_ < pos_) crAt_ = FindInBlock('\r', pos_);
      if (ctrlZAt_ < pos_) ctrlZAt_ = FindInBlock(26, pos_);
      const char* start = buf_ + pos_;
      size_t stop = std::min(crAt_, ctrlZAt_);
      const char* newline = static_cast<const char*>(std::memchr(start, '\n', stop - pos_));
      size_t end = newline != nullptr ? static_cast<size_t>(newline - buf_) : stop;
      std::string_view piece(start, end - pos_);
      pos_ = end;
      if (newline != nullptr) {
        ++pos_;
        line = Finish(piece, joining);
        return true;
      }
      if (end == ctrlZAt_ && end < len_) {
        ended_ = true;
        line = Finish(piece, joining);
        return true;
      }
      if (end == crAt_ && end < len_) {
        ++pos_;
        // Looking for the LF may read the next block over the piece: it is gathered first.
        line = Finish(piece, joining || pos_ == len_);
        SkipLineFeedAfterCarriageReturn();
        return true;
      }
      joined_.append(piece);
      joining = true;
    }
    line = joined_;
    return true;
  }

  // The LF of a CR LF may be the first byte of the next block read.
  void SkipLineFeedAfterCarriageReturn() {
    if (pos_ == len_ && !Fill()) {
      ended_ = true;
      return;
    }
    if (buf_[pos_] == '\n') ++pos_;
  }

  bool Fill() {
    ssize_t n;
    do {
      n = ::read(fd_, buf_, kBlockBytes);
    } while (n < 0 && errno == EINTR);
    if (n < 0) RaiseIoFault(io::kUnexpectedEnd, errno, path_);
    if (n == 0) return false;
    pos_ = 0;
    len_ = static_cast<size_t>(n);
    std::memset(buf_ + len_, 0, kRoomAfterBlock);
    if (atStart_) SkipByteOrderMark();
    crAt_ = FindInBlock('\r', pos_);
    ctrlZAt_ = FindInBlock(26, pos_);
    return true;
  }

  // The line whose last piece is `piece`: the piece itself, or with the pieces before it.
  std::string_view Finish(std::string_view piece, bool gathered) {
    if (!gathered) return piece;
    joined_.append(piece);
    return joined_;
  }

  // The offset of the first `c` of the block from `from` on; the block's length when none.
  size_t FindInBlock(char c, size_t from) const {
    const void* found = std::memchr(buf_ + from, c, len_ - from);
    return found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - buf_) : len_;
  }

  // A UTF-8 byte-order mark, written by some editors, is not part of the first line.
  void SkipByteOrderMark() {
    atStart_ = false;
    if (len_ >= 3 && std::memcmp(buf_, "\xEF\xBB\xBF", 3) == 0) pos_ = 3;
  }

  int fd_;
  std::string path_;  // the name on the disk, for a fault
  bool ended_ = false;
  bool atStart_ = true;
  static constexpr size_t kBlockBytes = 1 << 16;
  static constexpr size_t kRoomAfterBlock = 32;  // the line-end search's widest step
  // A block read, and room after it for the line-end search's last step. Left unfilled when
  // made (its pages are touched only as a read fills them); Fill zeroes the room after each
  // block read, so that no step reads a byte never written.
  char buf_[kBlockBytes + kRoomAfterBlock];
  size_t pos_ = 0;
  size_t len_ = 0;
  size_t crAt_ = 0;     // the next CR of the block at or after pos_, or len_
  size_t ctrlZAt_ = 0;  // the next Ctrl-Z, likewise
  std::string joined_;  // a line read over the end of a block
#if defined(__x86_64__)
  // Whether this processor has AVX2, for the line-end search of 32 bytes a step; without it
  // the steps are the 16 bytes of SSE2 (ProcessorHasAvx2).
  const bool wideSearch_;
#endif
};

class PosixTextOutput : public TextOutput {
 public:
  PosixTextOutput(int fd, std::string path, std::unique_ptr<Replacement> replacement)
      : fd_(fd), path_(std::move(path)), replacement_(std::move(replacement)) {}
  ~PosixTextOutput() override {
    // Not closed: the file is given up and its target stays as it was.
    if (fd_ >= 0) ::close(fd_);
  }

  void Write(std::string_view text, std::source_location where) override {
    buffer_.append(text);
    if (buffer_.size() >= kFlushThreshold) Drain(where);
  }

  void Close(std::source_location where) override {
    if (fd_ < 0) return;
    Drain(where);
    CloseWritten(fd_, path_, where);
    if (replacement_ != nullptr) replacement_->Commit(where);
  }

 private:
  void Drain(std::source_location where) {
    bool written = WriteAll(fd_, buffer_.data(), buffer_.size());
    int failure = errno;
    buffer_.clear();
    if (!written) RaiseIoFault(io::kWriteError, failure, path_, where);
  }

  int fd_;
  std::string path_;  // the name on the disk, for a fault
  std::unique_ptr<Replacement> replacement_;
  std::string buffer_;
};

// Writes are gathered while they continue one another or fall inside what is gathered (a
// compile appends record after record and rewrites node records it placed before), so that a
// data file costs few system calls; reads inside the gathered bytes are served from them.
// After FlushBeforeAppends the bytes go out in blocks, each written when full, which reuse the
// memory the gathered bytes took before: the pages of a buffer the size of the whole file are
// never touched. The blocks end at multiples of their size in the file, where the system
// keeps the file's pages whole (a write that ends within a page costs it about twice).
class PosixBinaryFile : public BinaryFile {
 public:
  // A file opened in place has no replacement; a created one has.
  PosixBinaryFile(int fd, bool writable, std::string path,
                  std::unique_ptr<Replacement> replacement = nullptr)
      : fd_(fd), writable_(writable), path_(std::move(path)), replacement_(std::move(replacement)) {
    // A file with a replacement was just made, empty, as a regular file.
    if (replacement_ != nullptr) return;
    struct stat st;
    if (::fstat(fd_, &st) == 0) writtenSize_ = static_cast<int64_t>(st.st_size);
    // A pipe or a terminal takes the bytes in the order they come, at no offset.
    sequential_ = ::lseek(fd_, 0, SEEK_CUR) < 0 && errno == ESPIPE;
  }
  ~PosixBinaryFile() override {
    if (mapped_ != nullptr) ::munmap(mapped_, mappedSize_);
    if (fd_ < 0) return;
    // Closing on an error path: a file changed in place gets what can still be written, a
    // created one is given up (its replacement removes it).
    if (replacement_ == nullptr) WriteAll(fd_, pending_.data(), pending_.size(), WriteOffset());
    ::close(fd_);
  }

  int64_t Size() override { return std::max(writtenSize_, PendingEnd()); }

  void Read(int64_t offset, size_t count, std::string& out, std::source_location where) override {
    if (ReadGathered(offset, count, out)) return;
    if (!pending_.empty() && offset < PendingEnd() &&
        offset + static_cast<int64_t>(count) > pendingStart_) {
      Drain(where);
    }
    out.resize(count);
    size_t done = 0;
    while (done < count) {
      ssize_t n =
          ::pread(fd_, out.data() + done, count - done, offset + static_cast<int64_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) RaiseIoFault(io::kUnexpectedEnd, errno, path_, where);
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    out.resize(done);
  }

  // The pages come in with the mapping (MAP_POPULATE): one system call in place of a fault
  // for every page touched, and no copy of the file.
  std::string_view MapWhole() override {
    if (mapped_ == nullptr && !writable_ && fd_ >= 0 && writtenSize_ > 0) {
      auto size = static_cast<size_t>(writtenSize_);
      void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd_, 0);
      if (at == MAP_FAILED) return {};
      mapped_ = at;
      mappedSize_ = size;
    }
    return mapped_ == nullptr ? std::string_view()
                              : std::string_view(static_cast<const char*>(mapped_), mappedSize_);
  }

  void Write(int64_t offset, std::string_view data, std::source_location where) override {
    if (!writable_) RaiseIoFault(io::kWriteError, EBADF, path_, where);
    int64_t pendingEnd = PendingEnd();
    // Most writes add to the end of what is gathered, which has room for them.
    if (offset == pendingEnd && !pending_.empty() && data.size() <= Room()) {
      pending_.append(data);
      return;
    }
    bool inside = offset >= pendingStart_ && offset <= pendingEnd && !pending_.empty();
    if (inside && offset + static_cast<int64_t>(data.size()) <= pendingEnd) {
      std::copy(data.begin(), data.end(), pending_.begin() + (offset - pendingStart_));
      return;
    }
    if (streamBlock_ != 0) {
      bool continues = inside && offset == pendingEnd;
      if (!continues) DrainFrom(offset, where);
      AppendInBlocks(data, where);
      return;
    }
    // Neither inside nor an append that fits: what is gathered goes first.
    DrainFrom(offset, where);
    if (pending_.capacity() < kGatherLimit) pending_.reserve(kGatherLimit);
    pending_.append(data);
  }

  void Flush(std::source_location where) override { Drain(where); }

  // The blocks are as large as the memory the bytes gathered so far took (a power of two, at
  // least kSmallestBlock), so that they touch no new page of it.
  void FlushBeforeAppends(std::source_location where) override {
    // A pipe cannot have bytes rewritten once they went out: it keeps gathering as before.
    if (sequential_) return;
    size_t gathered = pending_.size();
    DrainFrom(PendingEnd(), where);
    streamBlock_ = std::max(kSmallestBlock, std::bit_floor(std::min(gathered, kGatherLimit)));
  }

  void Close(std::source_location where) override {
    if (fd_ < 0) return;
    Drain(where);
    CloseWritten(fd_, path_, where);
    if (replacement_ != nullptr) replacement_->Commit(where);
  }

 private:
  // Enough for the header and every node record of the largest map, so that the node records
  // the item placement reads and rewrites are still gathered.
  static constexpr size_t kGatherLimit = 1 << 20;
  // The smallest block after FlushBeforeAppends: large enough that a system call per block
  // costs little, small enough to stay in the processor's cache.
  static constexpr size_t kSmallestBlock = 1 << 16;

  int64_t PendingEnd() const { return pendingStart_ + static_cast<int64_t>(pending_.size()); }
  // Where the block of the gathered bytes ends in the file, after FlushBeforeAppends.
  int64_t BlockEnd() const {
    auto block = static_cast<int64_t>(streamBlock_);  // a power of two
    return (pendingStart_ & ~(block - 1)) + block;
  }
  // How many bytes more the gathered ones can take.
  size_t Room() const {
    // One write larger than the limit is gathered whole; nothing more joins it.
    if (streamBlock_ == 0) {
      return pending_.size() < kGatherLimit ? kGatherLimit - pending_.size() : 0;
    }
    return static_cast<size_t>(BlockEnd() - PendingEnd());
  }

  // Appends `data` after FlushBeforeAppends: it fills the block up to its end, which then goes
  // out; whole blocks of it go out straight from it, uncopied.
  void AppendInBlocks(std::string_view data, std::source_location where) {
    while (!data.empty()) {
      size_t room = Room();
      if (pending_.empty() && data.size() >= room) {
        size_t straight = room + (data.size() - room) / streamBlock_ * streamBlock_;
        WriteOut(data.substr(0, straight), where);
        data.remove_prefix(straight);
        continue;
      }
      size_t taken = std::min(room, data.size());
      if (pending_.capacity() < streamBlock_) pending_.reserve(streamBlock_);
      pending_.append(data.substr(0, taken));
      data.remove_prefix(taken);
      if (taken == room) DrainFrom(PendingEnd(), where);
    }
  }
  int64_t WriteOffset() const { return sequential_ ? -1 : pendingStart_; }

  // Serves a read from the gathered bytes when they hold all of it, or all the file has from
  // `offset` on; false when the file itself must be read.
  bool ReadGathered(int64_t offset, size_t count, std::string& out) const {
    if (pending_.empty() || offset < pendingStart_ || offset > PendingEnd()) return false;
    int64_t available = PendingEnd() - offset;
    if (available < static_cast<int64_t>(count) && PendingEnd() < writtenSize_) return false;
    size_t taken = std::min(count, static_cast<size_t>(available));
    out.assign(pending_, static_cast<size_t>(offset - pendingStart_), taken);
    return true;
  }

  void Drain(std::source_location where) {
    bool written = WriteAll(fd_, pending_.data(), pending_.size(), WriteOffset());
    int failure = errno;
    if (written) writtenSize_ = std::max(writtenSize_, PendingEnd());
    pending_.clear();
    if (!written) RaiseIoFault(io::kWriteError, failure, path_, where);
  }

  // Writes what is gathered; the next bytes gathered begin at `next`.
  void DrainFrom(int64_t next, std::source_location where) {
    Drain(where);
    pendingStart_ = next;
  }

  // Writes `data` at pendingStart_ with nothing gathered; what follows is gathered after it.
  void WriteOut(std::string_view data, std::source_location where) {
    bool written = WriteAll(fd_, data.data(), data.size(), WriteOffset());
    int failure = errno;
    pendingStart_ += static_cast<int64_t>(data.size());
    if (written) writtenSize_ = std::max(writtenSize_, pendingStart_);
    if (!written) RaiseIoFault(io::kWriteError, failure, path_, where);
  }

  int fd_;
  bool writable_;
  std::string path_;  // the name on the disk, for a fault
  bool sequential_ = false;
  size_t streamBlock_ = 0;  // the block size after FlushBeforeAppends, 0 before
  std::unique_ptr<Replacement> replacement_;
  std::string pending_;
  int64_t pendingStart_ = 0;
  int64_t writtenSize_ = 0;  // the file's size on disk
  void* mapped_ = nullptr;   // MapWhole's mapping, kept until the object goes
  size_t mappedSize_ = 0;
};

bool EqualIgnoringCase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `dir` whose name equals `component` ignoring case, or empty.
std::string FindIgnoringCase(const std::string& dir, const std::string& component) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    if (EqualIgnoringCase(component, e->d_name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// `name` with "/" in place of every "\" in it.
std::string WithSlashes(const std::string& name) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// What stat says of `name` on the disk, `path` being its name there; false when it is not
// found. Most names are there as written and take one call; the others are looked up as
// ResolveHostPath finds them.
bool StatOnDisk(const std::string& name, std::string& path, struct stat& st) {
  path = WithSlashes(name);
  if (!path.empty() && ::stat(path.c_str(), &st) == 0) return true;
  path = ResolveHostPath(name);
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<TextInput> OpenText(const std::string& name, int& error) override {
    std::string path;
    int fd = OpenExisting(name, O_RDONLY, error, path);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixTextInput>(fd, std::move(path), WideLineSearch());
  }

  std::unique_ptr<TextOutput> CreateText(const std::string& name, int& error) override {
    std::unique_ptr<Replacement> replacement;
    std::string path;
    int fd = Create(name, error, replacement, path);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixTextOutput>(fd, std::move(path), std::move(replacement));
  }

  std::unique_ptr<BinaryFile> OpenBinary(const std::string& name, bool writable,
                                         int& error) override {
    std::string path;
    int fd = OpenExisting(name, writable ? O_RDWR : O_RDONLY, error, path);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixBinaryFile>(fd, writable, std::move(path));
  }

  std::unique_ptr<BinaryFile> CreateBinary(const std::string& name, int& error) override {
    std::unique_ptr<Replacement> replacement;
    std::string path;
    int fd = Create(name, error, replacement, path);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixBinaryFile>(fd, true, std::move(path), std::move(replacement));
  }

  bool SameFile(const std::string& a, const std::string& b) override {
    struct stat sa, sb;
    std::string path;
    if (!StatOnDisk(a, path, sa) || !StatOnDisk(b, path, sb)) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  }

  std::string DiskName(const std::string& name) override { return ResolveHostPath(name); }

  FileKind KindOf(const std::string& name) override {
    struct stat st;
    std::string path;
    if (!StatOnDisk(name, path, st)) return FileKind::kMissing;
    if (S_ISREG(st.st_mode)) return FileKind::kRegular;
    return S_ISDIR(st.st_mode) ? FileKind::kDirectory : FileKind::kOther;
  }

  int LastFailure() const override { return lastFailure_; }

  bool MakeDirectory(const std::string& name, int& systemError) override {
    systemError = 0;
    std::string path = ResolveHostPath(name);
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) return true;
      systemError = EEXIST;
      return false;
    }
    if (::mkdir(path.c_str(), 0777) == 0) return true;
    systemError = errno;
    return false;
  }

 private:
  // Whether text inputs may search for line ends 32 bytes a step: asked once, when first
  // needed (a run that opens no text file asks nothing).
  bool WideLineSearch() {
#if defined(__x86_64__)
    if (!wideLineSearch_) wideLineSearch_ = ProcessorHasAvx2();
    return *wideLineSearch_;
#else
    return false;
#endif
  }

  // Opens an existing file; `path` is its name on the disk.
  int OpenExisting(const std::string& name, int flags, int& error, std::string& path) {
    error = io::kOk;
    struct stat st;
    bool found = StatOnDisk(name, path, st);
    if (!found || S_ISDIR(st.st_mode)) {
      error = io::kFileNotFound;
      lastFailure_ = found ? EISDIR : path.empty() ? ENOENT : errno;
      return -1;
    }
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) error = Failed(errno, false);
    return fd;
  }

  // The I/O code of a failed open or create; the system's error number is kept for LastFailure.
  int Failed(int systemError, bool creating) {
    lastFailure_ = systemError;
    return OpenErrorCode(systemError, creating);
  }

  // Makes the temporary file that is to replace `name`: beside the file a link leads to,
  // with that file's permissions. A target that is a directory or cannot be written is
  // refused, as creating it in place would be; `replacement` stays empty for a device.
  // `path` is the name on the disk of the file it replaces.
  int Create(const std::string& name, int& error, std::unique_ptr<Replacement>& replacement,
             std::string& path) {
    error = io::kOk;
    struct stat st;
    std::string target;
    bool exists = false;
    // Most targets are there as written and are no link: one lstat tells all of it.
    path = WithSlashes(name);
    if (!path.empty() && ::lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
      target = path;
      exists = true;
    } else {
      path = ResolveHostPath(name);
      target = FollowLink(path);
      exists = !target.empty() && ::stat(target.c_str(), &st) == 0;
    }
    if (target.empty()) {
      error = Failed(ENOENT, true);
      return -1;
    }
    if (exists && S_ISDIR(st.st_mode)) {
      error = Failed(EISDIR, true);
      return -1;
    }
    if (exists && ::access(target.c_str(), W_OK) != 0) {
      error = Failed(errno, true);
      return -1;
    }
    // A device or a pipe is no file that could be lost: it is written as it is.
    if (exists && !S_ISREG(st.st_mode)) {
      int fd = OpenDevice(target, S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
      if (fd < 0) error = Failed(errno, true);
      return fd;
    }
    mode_t mode = exists ? (st.st_mode & 07777) : 0644;
    RemoveLeftoverTemporaries(target);
    std::string temporary;
    int slot = -1;
    int fd = CreateTemporary(target, mode, temporary, slot);
    if (fd < 0) {
      error = Failed(errno, true);
      return -1;
    }
    if (exists) ::fchmod(fd, mode);
    replacement = std::make_unique<Replacement>(temporary, target, slot);
    return fd;
  }

  // Opens a device, or a pipe: that for writing only, or this program would be a reader of it
  // itself and never learn that the other end has gone; and without waiting for a reader, so
  // that a pipe nobody reads fails at once ("No such device or address").
  static int OpenDevice(const std::string& target, bool pipe) {
    if (!pipe) return ::open(target.c_str(), O_RDWR | O_TRUNC | O_CLOEXEC);
    int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
  }

  // Creates the temporary file for `target`, named for this process so that concurrent runs
  // writing the same target never share one (`target`.zyk-tmp.PID, with -N added while this
  // process has another under that name). The file descriptor, or -1 with errno set.
  static int CreateTemporary(const std::string& target, mode_t mode, std::string& temporary,
                             int& slot) {
    const std::string ours = target + kReplacementSuffix + "." + std::to_string(::getpid());
    for (int attempt = 0; attempt <= kPendingSlots; ++attempt) {
      temporary = attempt == 0 ? ours : ours + "-" + std::to_string(attempt);
      if (IsPendingTemporary(temporary)) continue;
      slot = NotePendingTemporary(temporary);
      const int flags = O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC;
      int fd = ::open(temporary.c_str(), flags, mode);
      if (fd < 0 && errno == EEXIST) {
        // A file of this name that this process is not writing was left by an earlier process
        // that had the same number.
        ::unlink(temporary.c_str());
        fd = ::open(temporary.c_str(), flags, mode);
      }
      if (fd >= 0) return fd;
      int err = errno;
      ForgetPendingTemporary(slot);
      slot = -1;
      errno = err;
      if (err != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
  }

  // Removes the temporary files of `target` that runs ended by a kill or a crash left behind:
  // those of processes no longer alive, and the one of the unnumbered form earlier versions
  // wrote. A live process's file is its own, and stays.
  static void RemoveLeftoverTemporaries(const std::string& target) {
    size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string prefix = target.substr(dir.size()) + kReplacementSuffix;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return;
    while (dirent* e = ::readdir(d)) {
      std::string_view entry = e->d_name;
      if (!entry.starts_with(prefix)) continue;
      std::string_view rest = entry.substr(prefix.size());
      pid_t owner = 0;
      if (!rest.empty() && !OwnerOfTemporary(rest, owner)) continue;
      if (owner == ::getpid() || IsAlive(owner)) continue;
      ::unlink((dir + std::string(entry)).c_str());
    }
    ::closedir(d);
  }

  // The process number of a temporary file from the rest of its name (".PID" or ".PID-N");
  // false when the name is not of that form (0 stands for no owner).
  static bool OwnerOfTemporary(std::string_view rest, pid_t& owner) {
    if (rest.size() < 2 || rest[0] != '.') return false;
    size_t end = rest.find('-');
    std::string_view number = rest.substr(1, end == std::string_view::npos ? end : end - 1);
    if (number.empty() || number.size() > 9) return false;
    for (char c : number) {
      if (c < '0' || c > '9') return false;
    }
    if (end != std::string_view::npos) {
      std::string_view count = rest.substr(end + 1);
      if (count.empty() || count.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
      }
    }
    owner = static_cast<pid_t>(std::stol(std::string(number)));
    return owner > 0;
  }

  static bool IsAlive(pid_t pid) {
    if (pid <= 0) return false;
    return ::kill(pid, 0) == 0 || errno == EPERM;
  }

  // The file a symbolic link leads to, so that replacing it keeps the link; the path itself
  // when it is no link or leads nowhere.
  static std::string FollowLink(const std::string& path) {
    struct stat st;
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return path;
    return resolved;
  }

  int lastFailure_ = 0;
  std::optional<bool> wideLineSearch_;  // WideLineSearch's answer, once asked
};

}  // namespace

std::string ResolveHostPath(const std::string& name) {
  std::string path = WithSlashes(name);
  if (path.empty() || Exists(path)) return path;
  // Walk the components, matching each one ignoring case where it is not there as written.
  std::string resolved;
  size_t start = 0;
  if (path[0] == '/') {
    resolved = "/";
    start = 1;
  }
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string component = path.substr(start, end - start);
    bool last = end == path.size();
    if (!component.empty()) {
      std::string candidate = resolved + component;
      if (!Exists(candidate)) {
        std::string match = FindIgnoringCase(resolved, component);
        if (!match.empty()) candidate = resolved + match;
      }
      resolved = candidate;
      if (!last) resolved += '/';
    }
    if (last) break;
    start = end + 1;
  }
  return resolved;
}

bool ReplaceFileWhole(const std::string& path, std::string_view content) {
  PosixFileSystem files;
  int error = io::kOk;
  std::unique_ptr<BinaryFile> file = files.CreateBinary(path, error);
  if (file == nullptr) return false;
  try {
    file->Write(0, content);
    file->Close();
  } catch (const IoFault&) {
    return false;
  }
  return true;
}

namespace {

// The installed data beside the program: prefix/share/zyk for prefix/bin/zyk, and share/zyk
// in the program's own directory (the build directory links it to the source tree's data).
std::vector<std::string> DataDirectoriesOfProgram() {
  std::vector<std::string> dirs;
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return dirs;
  std::filesystem::path programDir = program.parent_path();
  dirs.push_back((programDir.parent_path() / "share" / "zyk").string());
  dirs.push_back((programDir / "share" / "zyk").string());
  return dirs;
}

}  // namespace

PosixHost::PosixHost()
    : console_(std::make_unique<PosixConsole>()), files_(std::make_unique<PosixFileSystem>()) {}

PosixHost::~PosixHost() = default;

Console& PosixHost::console() { return *console_; }
FileSystem& PosixHost::files() { return *files_; }

DateTime PosixHost::Now() {
  time_t now = ::time(nullptr);
  struct tm local;
  ::localtime_r(&now, &local);
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  return t;
}

SystemVersion PosixHost::OsVersion() {
  SystemVersion v;
  struct utsname u;
  if (::uname(&u) != 0) return v;
  char* end = nullptr;
  v.major = static_cast<int>(std::strtol(u.release, &end, 10));
  if (end != nullptr && *end == '.') v.minor = static_cast<int>(std::strtol(end + 1, nullptr, 10));
  return v;
}

// Found when first asked for: most runs never search the installed data.
std::vector<std::string> PosixHost::DataDirectories() {
  if (!dataDirectories_) dataDirectories_ = DataDirectoriesOfProgram();
  return *dataDirectories_;
}

std::vector<std::string> PosixHost::EnvironmentEntries() {
  std::vector<std::string> entries;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) entries.emplace_back(*e);
  return entries;
}

void PosixHost::SetBreakStatus(int status) { g_breakStatus = status; }

void InstallConsoleBreak() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&sa.sa_mask, sig);
  sa.sa_handler = OnConsoleBreak;
  ::sigaction(SIGINT, &sa, nullptr);
  sa.sa_handler = OnTermination;
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT}) ::sigaction(sig, &sa, nullptr);
}

void OpenClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is taken, which is this one.
    int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

namespace {

// Left to itself the C library gives every large block pages of its own and hands them back
// when it is freed, so that the next block faults in fresh pages again; kept in one heap that
// is never trimmed, freed memory serves the next blocks (fewer page faults, and no unmapping).
void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
  constexpr int kLargestHeapBlock = 32 << 20;  // the library's own upper bound
  constexpr int kNeverTrim = 256 << 20;
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, kNeverTrim);
#endif
}

// A big game's tables then take hundreds of page faults in place of thousands (each small one
// costs about a microsecond). The block is freed at once and stays at the top of the heap,
// which is never trimmed, so the next blocks are cut from it.
void AskForLargePages() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  constexpr size_t kHeapStart = 16 << 20;    // below the threshold above: taken from the heap
  constexpr uintptr_t kLargePage = 2 << 20;  // the large page of the usual 4 KiB-page systems
  void* block = std::malloc(kHeapStart);
  if (block == nullptr) return;
  auto from = (reinterpret_cast<uintptr_t>(block) + kLargePage - 1) & ~(kLargePage - 1);
  auto to = (reinterpret_cast<uintptr_t>(block) + kHeapStart) & ~(kLargePage - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  std::free(block);
#endif
}

}  // namespace

void PrepareHeapForOneRun() {
  KeepFreedMemoryForReuse();
  AskForLargePages();
}

void TreatSignalsAsWriteErrors() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = SIG_IGN;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGXFSZ, &sa, nullptr);
  ::sigaction(SIGPIPE, &sa, nullptr);
}

}  // namespace zyk
