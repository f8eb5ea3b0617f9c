// The host interface: console, files, clock, system version, environment, data directories and
// memory budget. Everything outside this layer reaches the operating system only through it.
#pragma once

#include <cstdint>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "host/fatal_fault.h"
#include "host/memory_budget.h"
#include "host/text_sink.h"

namespace zyk {

// I/O error codes as the rest of the program reports them through IoErrorText.
namespace io {
constexpr int kOk = 0;
constexpr int kFileNotFound = 1;  // opening an existing file failed
constexpr int kNotOpenForInput = 2;
constexpr int kNotOpenForOutput = 3;
constexpr int kNotOpen = 4;
constexpr int kNumericFormat = 16;
constexpr int kLogicalDevice = 32;
constexpr int kDirectMode = 33;
constexpr int kStandardFileAssign = 34;
constexpr int kRecordLength = 144;
constexpr int kSeekBeyondEnd = 145;
constexpr int kUnexpectedEnd = 153;  // read past the end
constexpr int kWriteError = 240;     // a write failed
constexpr int kDirectoryFull = 241;  // creating a file failed
constexpr int kFileSizeOverflow = 242;
constexpr int kTooManyOpenFiles = 243;  // out of handles, on open or create
constexpr int kFileDisappeared = 255;
}  // namespace io

// The kinds of console answers that a line-editing terminal recalls separately: each prompt
// offers again only the earlier lines of its own kind.
enum class LineHistory { kAnswers, kCommands, kGraphics, kTopics, kWalk };

// The console: buffered output (a text sink), line input and the single-key wait.
class Console : public TextSink {
 public:
  void CarriageReturn() { Write("\r"); }
  // Writes `prompt` and reads the answer: empty at the end of console input.
  std::string Ask(std::string_view prompt) {
    Write(prompt);
    std::string answer;
    if (!ReadLine(answer)) answer.clear();
    return answer;
  }
  // Flushes output, then reads one line (line end removed, at most 126 characters kept).
  // Returns false at the end of console input.
  virtual bool ReadLine(std::string& line) = 0;
  // Reads a line like ReadLine; where the console edits lines, Up recalls the earlier lines
  // of `history`. Plain answers (file names, yes or no) are LineHistory::kAnswers.
  virtual bool ReadLineWithHistory(std::string& line, LineHistory history) {
    (void)history;
    return ReadLine(line);
  }
  // Flushes output; on a terminal waits for one key without echo, otherwise returns at once.
  virtual void WaitForKey() = 0;
  // True when the console's input is a terminal, where a person types at prompts.
  virtual bool AtTerminal() const { return false; }
  virtual void Flush() = 0;
  // True when nothing has been written yet on the current console line.
  virtual bool AtLineStart() const = 0;
  // Writes one line to the error stream beside the console, after the console output so far.
  virtual void WriteErrorLine(std::string_view text) = 0;
  // The system's error number of the first console write that failed, 0 while none has. The
  // output after it is dropped; the program reports the failure when it ends.
  virtual int WriteFailure() const { return 0; }
};

// A text file opened for reading, line by line.
class TextInput {
 public:
  virtual ~TextInput() = default;
  // True when no further line can be read (end of data or a Ctrl-Z).
  virtual bool AtEnd() = 0;
  // Reads the next line, whole, without its line end. Returns false at the end of the file.
  // The commands decide what a long line means to them; none is cut unseen.
  virtual bool ReadLine(std::string& line) = 0;
  // Reads a line like ReadLine; where the console edits lines, Up recalls the earlier lines
  // of `history`. Plain answers (file names, yes or no) are LineHistory::kAnswers.
  virtual bool ReadLineWithHistory(std::string& line, LineHistory history) {
    (void)history;
    return ReadLine(line);
  }
  // Reads the next line like ReadLine and gives a view of it, valid until the next read or
  // the end of this object: a host may give the bytes where it read them, uncopied. The byte
  // after the view may be read too: the line end, a Ctrl-Z, or the 0 after a string's text
  // (a scan of the line can stop on it instead of counting).
  virtual bool ReadLineView(std::string_view& line) {
    bool read = ReadLine(viewedLine_);
    line = viewedLine_;
    return read;
  }

 private:
  std::string viewedLine_;  // the line ReadLineView gives, read by ReadLine
};

// The suffix of the temporary file a new file is written to, beside the file it replaces.
constexpr const char* kReplacementSuffix = ".zyk-tmp";

// A text file being written; every line ends in CR LF.
class TextOutput {
 public:
  virtual ~TextOutput() = default;
  virtual void Write(std::string_view text,
                     std::source_location where = std::source_location::current()) = 0;
  void WriteLine(std::string_view text,
                 std::source_location where = std::source_location::current()) {
    Write(text, where);
    Write("\r\n", where);
  }
  // Closes the file; a failure to write what is still buffered is a fatal fault. A created
  // file replaces its target here.
  virtual void Close(std::source_location where = std::source_location::current()) = 0;
};

// A binary file addressed by byte offset; record files are built on it.
class BinaryFile {
 public:
  virtual ~BinaryFile() = default;
  virtual int64_t Size() = 0;
  // Reads up to `count` bytes at `offset` into `out` (resized to what was read).
  virtual void Read(int64_t offset, size_t count, std::string& out,
                    std::source_location where = std::source_location::current()) = 0;
  // The whole of a file opened for reading, mapped read-only where the host can, without
  // copying it: valid until this object is destroyed, Close or not. Empty where the host
  // cannot map it; Read it then.
  virtual std::string_view MapWhole() { return {}; }
  // Writes at `offset`, extending the file when needed. A failure is a fatal fault.
  virtual void Write(int64_t offset, std::string_view data,
                     std::source_location where = std::source_location::current()) = 0;
  // Hands every byte written so far to the file, so that an end of the program by a signal
  // finds them there. A failure is a fatal fault.
  virtual void Flush(std::source_location where = std::source_location::current()) = 0;
  // Says that what follows is mostly appended: a host that gathers writes may then hand over
  // what it holds, as Flush does, and gather the rest in smaller blocks that it hands over as
  // they fill. Reads and rewrites anywhere in the file work as before.
  virtual void FlushBeforeAppends(std::source_location where = std::source_location::current()) {
    Flush(where);
  }
  // Closes the file; a created file replaces its target here.
  virtual void Close(std::source_location where = std::source_location::current()) = 0;
};

// What an existing name stands for.
enum class FileKind { kMissing, kRegular, kDirectory, kOther };

// File access. Names use "\" or "/" as directory separator; opening an existing file
// ignores the case of each name component. Each open reports its I/O code in `error`.
//
// A created file is written to a temporary file beside its target (the target's name,
// kReplacementSuffix and the number of the process, so that concurrent runs never share one;
// those that ended runs left are removed) and replaces the target only when it is closed. A created
// file destroyed without Close, on an error path or because the program ends by a console break or
// a termination signal, is removed and the target stays as it was.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual std::unique_ptr<TextInput> OpenText(const std::string& name, int& error) = 0;
  virtual std::unique_ptr<TextOutput> CreateText(const std::string& name, int& error) = 0;
  virtual std::unique_ptr<BinaryFile> OpenBinary(const std::string& name, bool writable,
                                                 int& error) = 0;
  virtual std::unique_ptr<BinaryFile> CreateBinary(const std::string& name, int& error) = 0;
  // True when `a` and `b` name the same existing file.
  virtual bool SameFile(const std::string& a, const std::string& b) = 0;
  // What `name` stands for on the disk; kOther for a device or a pipe. A host that knows no
  // more calls every file it can open a regular one.
  virtual FileKind KindOf(const std::string& name) {
    int error = io::kOk;
    return OpenBinary(name, false, error) != nullptr ? FileKind::kRegular : FileKind::kMissing;
  }
  // The system's error number of the last open or create that failed, 0 where the host
  // gives none.
  virtual int LastFailure() const { return 0; }
  // Makes the directory `name` unless it exists; false, with the system's error number in
  // `systemError`, when it cannot be made or the name is taken by something else. A host
  // without directories has them all.
  virtual bool MakeDirectory(const std::string& name, int& systemError) {
    (void)name;
    systemError = 0;
    return true;
  }
  // The name of an existing file as it stands on the disk (the case of each component as
  // found there, this host's separators); other names come back with separators changed only.
  virtual std::string DiskName(const std::string& name) = 0;
};

struct DateTime {
  int year = 1988;
  int month = 1;  // 1..12
  int day = 1;
  int hour = 0;
  int minute = 0;
};

struct SystemVersion {
  int major = 0;
  int minor = 0;
};

// Everything a command receives from the machine it runs on.
class Host {
 public:
  virtual ~Host() = default;
  virtual Console& console() = 0;
  virtual FileSystem& files() = 0;
  virtual DateTime Now() = 0;
  virtual SystemVersion OsVersion() = 0;
  // The process environment as NAME=VALUE entries, in order.
  virtual std::vector<std::string> EnvironmentEntries() = 0;
  // The directory separator and search-path list separator of this host.
  virtual char PathListSeparator() const { return ':'; }
  virtual std::string RootDirectory() const { return "/"; }
  virtual char DirectorySeparator() const { return '/'; }
  // The directories of the installed help files and templates, searched after PATH.
  virtual std::vector<std::string> DataDirectories() { return {}; }
  // The exit status a console break ends the program with (0 until set).
  virtual void SetBreakStatus(int /*status*/) {}
  MemoryBudget& memory() { return memory_; }

 private:
  MemoryBudget memory_;
};

}  // namespace zyk
