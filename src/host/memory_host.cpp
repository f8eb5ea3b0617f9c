/*
 * Keeps console input and a whole file system in memory, without touching the disk. Files are
 * shared strings in a map under their Key, so an open file keeps its string even after the name is
 * given another. A created file is written through a Replacement, whose string stands under a
 * temporary name until Close commits it to the target. Writes to open files are charged through
 * Grow, which plays a disk of limited size, and names in failOpen_ refuse to be opened or created.
 */
#include "host/memory_host.h"

#include <algorithm>

namespace zyk {

bool MemoryConsole::ReadLine(std::string& line) {
  if (input_.empty()) return false;
  line = input_.front().substr(0, 126);
  input_.pop_front();
  return true;
}

namespace {

class MemoryTextInput : public TextInput {
 public:
  // A UTF-8 byte-order mark, written by some editors, is not part of the first line.
  explicit MemoryTextInput(std::shared_ptr<std::string> data)
      : data_(std::move(data)), pos_(data_->starts_with("\xEF\xBB\xBF") ? 3 : 0) {}

  // Character 26 is Ctrl-Z: it ends the text even when more bytes follow.
  bool AtEnd() override { return pos_ >= data_->size() || (*data_)[pos_] == 26; }

  // A line ends at LF, at CR LF, or at a CR not followed by LF.
  bool ReadLine(std::string& line) override {
    line.clear();
    if (AtEnd()) return false;
    const std::string& d = *data_;
    size_t end = pos_;
    while (end < d.size() && d[end] != '\n' && d[end] != '\r' && d[end] != 26) ++end;
    line.assign(d, pos_, end - pos_);
    pos_ = end;
    // The last line needs no line end. After a final line end, though, AtEnd is already true, so
    // "A\n" gives one line and not a second, empty one.
    if (end == d.size()) return true;
    // A Ctrl-Z within a line still delivers the text before it; moving to the end of the data
    // makes the next call return false.
    if (d[end] == 26) {
      pos_ = d.size();
      return true;
    }
    // For "A\r\nB" the line ends at 1 and the next starts at 3; with a lone CR or LF it starts one
    // past it.
    pos_ = d.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
    return true;
  }

 private:
  std::shared_ptr<std::string> data_;
  size_t pos_;
};

}  // namespace

// Appends to the replacement's string, which becomes the target's content on Close. Destroyed
// without Close, it takes the Replacement with it, whose destructor drops the temporary entry. The
// file system is held by reference and must outlive it.
class MemoryTextOutput : public TextOutput {
 public:
  MemoryTextOutput(MemoryFileSystem& fs, std::unique_ptr<MemoryFileSystem::Replacement> replacement)
      : fs_(fs), replacement_(std::move(replacement)), data_(replacement_->data()) {}
  void Write(std::string_view text, std::source_location where) override {
    if (!fs_.Grow(static_cast<long>(text.size()))) RaiseIoFault(io::kWriteError, where);
    data_->append(text);
  }
  void Close(std::source_location) override { replacement_->Commit(); }

 private:
  MemoryFileSystem& fs_;
  // Must stay declared before data_: members are initialised in this order, and data_ is taken
  // from replacement_.
  std::unique_ptr<MemoryFileSystem::Replacement> replacement_;
  std::shared_ptr<std::string> data_;
};

// Serves two cases. A file opened by name shares the string in the map, so its writes show there
// at once and Close has nothing to do; a created one holds a replacement_ that Close commits.
class MemoryBinaryFile : public BinaryFile {
 public:
  MemoryBinaryFile(MemoryFileSystem& fs, std::shared_ptr<std::string> data, bool writable)
      : fs_(fs), data_(std::move(data)), writable_(writable) {}
  // A created file, which replaces its target when closed.
  MemoryBinaryFile(MemoryFileSystem& fs, std::unique_ptr<MemoryFileSystem::Replacement> replacement)
      : fs_(fs),
        replacement_(std::move(replacement)),
        data_(replacement_->data()),
        writable_(true) {}
  int64_t Size() override { return static_cast<int64_t>(data_->size()); }
  void Read(int64_t offset, size_t count, std::string& out, std::source_location) override {
    out.clear();
    // Beyond the end nothing is read, and substr, which would throw there, is not reached; a count
    // that runs past the end is cut by substr.
    if (offset < 0 || static_cast<size_t>(offset) >= data_->size()) return;
    out = data_->substr(static_cast<size_t>(offset), count);
  }
  void Write(int64_t offset, std::string_view data, std::source_location where) override {
    if (!writable_ || offset < 0) RaiseIoFault(io::kWriteError, where);
    size_t end = static_cast<size_t>(offset) + data.size();
    // Only bytes beyond the present end are charged: 5 bytes at offset 8 of a 10-byte file end at
    // 13 and cost 3.
    long growth = end > data_->size() ? static_cast<long>(end - data_->size()) : 0;
    if (!fs_.Grow(growth)) RaiseIoFault(io::kWriteError, where);
    // Growing comes after Grow has agreed, so a refused write leaves the file unchanged. A gap
    // between the old end and the offset is filled with zero bytes.
    if (end > data_->size()) data_->resize(end, '\0');
    std::copy(data.begin(), data.end(), data_->begin() + offset);
  }
  void Flush(std::source_location) override {}
  void Close(std::source_location) override {
    if (replacement_ != nullptr) replacement_->Commit();
  }

 private:
  MemoryFileSystem& fs_;
  std::unique_ptr<MemoryFileSystem::Replacement> replacement_;
  std::shared_ptr<std::string> data_;
  bool writable_;
};

// The form in which names are compared, which ignores separator style, ASCII case and leading
// "./": ".\help\a.txt" becomes "HELP/A.TXT". Separators are changed first, so that a leading ".\"
// is dropped too.
std::string MemoryFileSystem::Key(const std::string& name) {
  std::string key = name;
  for (char& c : key) {
    if (c == '\\') c = '/';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  while (key.rfind("./", 0) == 0) key.erase(0, 2);
  return key;
}

bool MemoryFileSystem::Grow(long bytes) {
  // A negative limit means none. With limit 100 and 90 used, 10 more bytes fit, while 11 are
  // refused and leave the count at 90.
  if (diskLimit_ >= 0 && used_ + bytes > diskLimit_) return false;
  used_ += bytes;
  return true;
}

std::shared_ptr<std::string> MemoryFileSystem::OpenExisting(const std::string& name, int& error) {
  error = io::kOk;
  auto it = files_.find(Key(name));
  if (it == files_.end() || failOpen_.count(Key(name)) || name.empty()) {
    error = io::kFileNotFound;
    return nullptr;
  }
  return it->second.data;
}

MemoryFileSystem::Replacement::Replacement(MemoryFileSystem& files, std::string target)
    : files_(files), target_(std::move(target)), data_(std::make_shared<std::string>()) {
  // The map entry and the writer share data_, so what is written so far can be seen under the
  // temporary name.
  std::string temporary = target_ + kReplacementSuffix;
  files_.files_[Key(temporary)] = Entry{temporary, data_};
}

MemoryFileSystem::Replacement::~Replacement() {
  if (!done_) files_.files_.erase(Key(target_ + kReplacementSuffix));
}

void MemoryFileSystem::Replacement::Commit() {
  // A second Close changes nothing, and done_ also keeps the destructor from erasing anything
  // after a commit.
  if (done_) return;
  done_ = true;
  files_.files_.erase(Key(target_ + kReplacementSuffix));
  // A file whose name differs only in case is replaced and keeps its name.
  auto it = files_.files_.find(Key(target_));
  std::string stored = it == files_.files_.end() ? target_ : it->second.name;
  files_.files_[Key(target_)] = Entry{stored, data_};
}

std::unique_ptr<MemoryFileSystem::Replacement> MemoryFileSystem::CreateEmpty(
    const std::string& name, int& error) {
  error = io::kOk;
  if (failOpen_.count(Key(name)) || name.empty()) {
    error = io::kDirectoryFull;
    return nullptr;
  }
  // An existing target is not touched here; it keeps its content until Commit.
  return std::make_unique<Replacement>(*this, name);
}

std::unique_ptr<TextInput> MemoryFileSystem::OpenText(const std::string& name, int& error) {
  auto data = OpenExisting(name, error);
  if (data == nullptr) return nullptr;
  return std::make_unique<MemoryTextInput>(data);
}

std::unique_ptr<TextOutput> MemoryFileSystem::CreateText(const std::string& name, int& error) {
  auto replacement = CreateEmpty(name, error);
  if (replacement == nullptr) return nullptr;
  return std::make_unique<MemoryTextOutput>(*this, std::move(replacement));
}

std::unique_ptr<BinaryFile> MemoryFileSystem::OpenBinary(const std::string& name, bool writable,
                                                         int& error) {
  auto data = OpenExisting(name, error);
  if (data == nullptr) return nullptr;
  return std::make_unique<MemoryBinaryFile>(*this, data, writable);
}

std::unique_ptr<BinaryFile> MemoryFileSystem::CreateBinary(const std::string& name, int& error) {
  auto replacement = CreateEmpty(name, error);
  if (replacement == nullptr) return nullptr;
  return std::make_unique<MemoryBinaryFile>(*this, std::move(replacement));
}

bool MemoryFileSystem::SameFile(const std::string& a, const std::string& b) {
  // Equal keys mean that b exists as soon as a does.
  return Has(a) && Key(a) == Key(b);
}

std::string MemoryFileSystem::DiskName(const std::string& name) {
  auto it = files_.find(Key(name));
  if (it != files_.end()) return it->second.name;
  std::string slashed = name;
  for (char& c : slashed) {
    if (c == '\\') c = '/';
  }
  return slashed;
}

void MemoryFileSystem::Put(const std::string& name, const std::string& content) {
  // Goes round Grow and failOpen_, and takes the new spelling of the name, where Commit keeps the
  // old one.
  files_[Key(name)] = Entry{name, std::make_shared<std::string>(content)};
}

bool MemoryFileSystem::Has(const std::string& name) const { return files_.count(Key(name)) > 0; }

std::string MemoryFileSystem::Get(const std::string& name) const {
  auto it = files_.find(Key(name));
  // A missing file and an empty one both give an empty string; Has tells them apart.
  return it == files_.end() ? std::string() : *it->second.data;
}

std::set<std::string> MemoryFileSystem::Names() const {
  std::set<std::string> names;
  // Gives the stored spellings, not the keys, including the temporary names of created files not
  // yet closed.
  for (const auto& [key, entry] : files_) names.insert(entry.name);
  return names;
}

}  // namespace zyk
