// EditorHost: the host of a compile run for the editor: the editor's unsaved texts over the
// files on the disk, every line read kept for the index, and the output held in memory.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/memory_host.h"

namespace zyk::lsp {

// The lines of one file as the compile read them, under the name the diagnostics give it.
struct FileLines {
  std::string name;  // absolute, as on the disk (or as the editor named it)
  std::vector<std::string> lines;
};

// Names are taken relative to the game's directory; reads come from the editor's texts when
// it has the file open, else from the disk; files created are kept in memory only.
class EditorFileSystem : public FileSystem {
 public:
  EditorFileSystem(FileSystem& disk, std::string directory)
      : disk_(disk), directory_(std::move(directory)) {}

  // The editor's text of a file, by its absolute name.
  void PutText(const std::string& path, const std::string& text) { texts_.Put(path, text); }

  std::unique_ptr<TextInput> OpenText(const std::string& name, int& error) override;
  std::unique_ptr<TextOutput> CreateText(const std::string& name, int& error) override;
  std::unique_ptr<BinaryFile> OpenBinary(const std::string& name, bool writable,
                                         int& error) override;
  std::unique_ptr<BinaryFile> CreateBinary(const std::string& name, int& error) override;
  bool SameFile(const std::string& a, const std::string& b) override;
  std::string DiskName(const std::string& name) override;

  // What a created file holds (empty when it was not created).
  std::string Created(const std::string& name) const;
  // Every text file opened, with the lines read from it, in the order first opened.
  const std::vector<std::shared_ptr<FileLines>>& filesRead() const { return filesRead_; }
  // The name `name` stands for: absolute, against the game's directory.
  std::string Absolute(const std::string& name) const;

 private:
  FileSystem& disk_;
  std::string directory_;
  MemoryFileSystem texts_;
  MemoryFileSystem created_;
  std::vector<std::shared_ptr<FileLines>> filesRead_;
  std::map<std::string, std::shared_ptr<FileLines>> byName_;
};

class EditorHost : public Host {
 public:
  EditorHost(FileSystem& disk, std::string directory) : files_(disk, std::move(directory)) {}
  MemoryConsole& console() override { return console_; }
  EditorFileSystem& files() override { return files_; }
  DateTime Now() override { return {}; }
  SystemVersion OsVersion() override { return {}; }
  // The compile writes its diagnostics in the gnu form to the error stream, read back after.
  std::vector<std::string> EnvironmentEntries() override { return {"ZYK_DIAGNOSTICS=gnu"}; }

 private:
  MemoryConsole console_;
  EditorFileSystem files_;
};

}  // namespace zyk::lsp
