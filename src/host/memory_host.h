// An in-memory host for tests and fuzz targets: scripted console input, captured output,
// files held in memory, a fixed clock, and switches that make opens and writes fail.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "host/host.h"

namespace zyk {

class MemoryConsole : public Console {
 public:
  void Write(std::string_view text) override { output_.append(text); }
  bool ReadLine(std::string& line) override;
  void WaitForKey() override { ++keyWaits_; }
  void Flush() override {}
  bool AtLineStart() const override { return output_.empty() || output_.back() == '\n'; }
  void WriteErrorLine(std::string_view text) override {
    errors_.append(text);
    errors_.push_back('\n');
  }

  void AddInput(const std::string& line) { input_.push_back(line); }
  const std::string& output() const { return output_; }
  // What went to the error stream.
  const std::string& errors() const { return errors_; }
  void ClearOutput() { output_.clear(); }
  int keyWaits() const { return keyWaits_; }
  size_t pendingInput() const { return input_.size(); }

 private:
  std::deque<std::string> input_;
  std::string output_;
  std::string errors_;
  int keyWaits_ = 0;
};

class MemoryFileSystem : public FileSystem {
 public:
  std::unique_ptr<TextInput> OpenText(const std::string& name, int& error) override;
  std::unique_ptr<TextOutput> CreateText(const std::string& name, int& error) override;
  std::unique_ptr<BinaryFile> OpenBinary(const std::string& name, bool writable,
                                         int& error) override;
  std::unique_ptr<BinaryFile> CreateBinary(const std::string& name, int& error) override;
  bool SameFile(const std::string& a, const std::string& b) override;
  FileKind KindOf(const std::string& name) override;
  std::string DiskName(const std::string& name) override;

  // Files by name; lookups ignore case and treat "\" and "/" alike.
  void Put(const std::string& name, const std::string& content);
  bool Has(const std::string& name) const;
  std::string Get(const std::string& name) const;
  // The stored names, as created.
  std::set<std::string> Names() const;

  // Fault switches: opening or creating this name fails; writes fail once the
  // whole store would pass this many bytes (disk full).
  void FailOpen(const std::string& name) { failOpen_.insert(Key(name)); }
  void SetDiskLimit(long bytes) { diskLimit_ = bytes; }
  // Counts the bytes every write adds to the store, for the disk limit.
  bool Grow(long bytes);

  // A created file: stored under its temporary name until Commit moves it over its target;
  // destroyed before that, it removes the temporary file.
  class Replacement {
   public:
    Replacement(MemoryFileSystem& files, std::string target);
    ~Replacement();
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    void Commit();
    std::shared_ptr<std::string> data() const { return data_; }

   private:
    MemoryFileSystem& files_;
    std::string target_;
    std::shared_ptr<std::string> data_;
    bool done_ = false;
  };

 private:
  friend class MemoryBinaryFile;
  friend class MemoryTextOutput;
  static std::string Key(const std::string& name);
  std::shared_ptr<std::string> OpenExisting(const std::string& name, int& error);
  // The replacement for a new file `name`, or null (with `error` set) when it cannot be made.
  std::unique_ptr<Replacement> CreateEmpty(const std::string& name, int& error);

  struct Entry {
    std::string name;
    std::shared_ptr<std::string> data;
  };
  std::map<std::string, Entry> files_;
  std::set<std::string> failOpen_;
  long diskLimit_ = -1;
  long used_ = 0;
};

class MemoryHost : public Host {
 public:
  MemoryConsole& console() override { return console_; }
  MemoryFileSystem& files() override { return files_; }
  DateTime Now() override { return now_; }
  SystemVersion OsVersion() override { return version_; }
  std::vector<std::string> EnvironmentEntries() override { return environment_; }
  std::vector<std::string> DataDirectories() override { return dataDirectories_; }

  void SetNow(const DateTime& now) { now_ = now; }
  void SetVersion(int major, int minor) { version_ = {major, minor}; }
  void SetEnvironment(std::vector<std::string> entries) { environment_ = std::move(entries); }
  void SetDataDirectories(std::vector<std::string> dirs) { dataDirectories_ = std::move(dirs); }

 private:
  MemoryConsole console_;
  MemoryFileSystem files_;
  DateTime now_{1988, 3, 5, 15, 7};
  SystemVersion version_{3, 30};
  std::vector<std::string> environment_;
  std::vector<std::string> dataDirectories_;
};

}  // namespace zyk
