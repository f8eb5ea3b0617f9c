/*
 * Lets a compile run on the editor's texts without changing the disk. A name is first made
 * absolute, then looked up among the texts in memory before the disk is asked, and what the
 * compile creates goes to a second store in memory. A text opened for reading is wrapped so that
 * the lines handed to the compile are also kept, in a record shared by the reader and the list of
 * files read.
 */
#include "lsp/editor_host.h"

namespace zyk::lsp {
namespace {

// Keeps a copy of every line read for the index.
class RecordingInput : public TextInput {
 public:
  RecordingInput(std::unique_ptr<TextInput> input, std::shared_ptr<FileLines> lines)
      : input_(std::move(input)), lines_(std::move(lines)) {}
  bool AtEnd() override { return input_->AtEnd(); }
  bool ReadLine(std::string& line) override {
    if (!input_->ReadLine(line)) return false;
    // The line is kept after a successful read, so the record ends where the reader stopped.
    lines_->lines.push_back(line);
    return true;
  }

 private:
  std::unique_ptr<TextInput> input_;
  std::shared_ptr<FileLines> lines_;
};

}  // namespace

std::string EditorFileSystem::Absolute(const std::string& name) const {
  std::string path = name;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  while (path.rfind("./", 0) == 0) path.erase(0, 2);
  // With the directory /g, .\SUB\A.TXT becomes /g/SUB/A.TXT; a ../ in the name is left as it is.
  if (!path.empty() && path[0] == '/') return path;
  return directory_ + "/" + path;
}

std::unique_ptr<TextInput> EditorFileSystem::OpenText(const std::string& name, int& error) {
  std::string path = Absolute(name);
  std::unique_ptr<TextInput> input =
      texts_.Has(path) ? texts_.OpenText(path, error) : disk_.OpenText(path, error);
  if (input == nullptr) return nullptr;
  std::string diskName = DiskName(name);
  // A file read again (a second include of it) is kept once: its first reading.
  auto lines = std::make_shared<FileLines>();
  lines->name = diskName;
  // When the name is already known, emplace changes nothing: this reading's record is then held by
  // its reader alone and goes away with it.
  if (byName_.emplace(diskName, lines).second) filesRead_.push_back(lines);
  return std::make_unique<RecordingInput>(std::move(input), lines);
}

std::unique_ptr<TextOutput> EditorFileSystem::CreateText(const std::string& name, int& error) {
  return created_.CreateText(Absolute(name), error);
}

std::unique_ptr<BinaryFile> EditorFileSystem::OpenBinary(const std::string& name, bool writable,
                                                         int& error) {
  std::string path = Absolute(name);
  if (created_.Has(path)) return created_.OpenBinary(path, writable, error);
  // A file that was not created here is refused for writing as if it did not exist.
  if (writable) {
    error = io::kFileNotFound;
    return nullptr;
  }
  return disk_.OpenBinary(path, false, error);
}

std::unique_ptr<BinaryFile> EditorFileSystem::CreateBinary(const std::string& name, int& error) {
  return created_.CreateBinary(Absolute(name), error);
}

bool EditorFileSystem::SameFile(const std::string& a, const std::string& b) {
  std::string first = Absolute(a);
  std::string second = Absolute(b);
  if (texts_.Has(first) || texts_.Has(second))
    return texts_.DiskName(first) == texts_.DiskName(second);
  return disk_.SameFile(first, second);
}

std::string EditorFileSystem::DiskName(const std::string& name) {
  std::string path = Absolute(name);
  if (texts_.Has(path)) return texts_.DiskName(path);
  return disk_.DiskName(path);
}

std::string EditorFileSystem::Created(const std::string& name) const {
  std::string path = Absolute(name);
  return created_.Has(path) ? created_.Get(path) : std::string();
}

}  // namespace zyk::lsp
