/*
 * Passes file access through to the file system of a MemoryHost while numbering the writes. Each
 * file opened for output or as binary comes back in a wrapper that asks the shared host before a
 * write, so one count runs across text and binary files in the order the writes happen. Reads,
 * sizes, flushes and closes are forwarded uncounted. The wrappers hold a reference to the host,
 * which must outlive them.
 */
#include "robustness/write_fault_host.h"

#include <regex>

namespace zyk::testing {
namespace {

class FaultTextOutput : public TextOutput {
 public:
  FaultTextOutput(WriteFaultHost& host, std::unique_ptr<TextOutput> inner)
      : host_(host), inner_(std::move(inner)) {}
  void Write(std::string_view text, std::source_location where) override {
    // The count is taken before the inner write, so the failing write hands none of its data on.
    // After FailWrite(3), writes 1 and 2 pass, the third raises the fault, and a fourth would pass
    // again.
    if (!host_.PassWrite()) RaiseIoFault(io::kWriteError, where);
    inner_->Write(text, where);
  }
  void Close(std::source_location where) override { inner_->Close(where); }

 private:
  WriteFaultHost& host_;
  std::unique_ptr<TextOutput> inner_;
};

class FaultBinaryFile : public BinaryFile {
 public:
  FaultBinaryFile(WriteFaultHost& host, std::unique_ptr<BinaryFile> inner)
      : host_(host), inner_(std::move(inner)) {}
  int64_t Size() override { return inner_->Size(); }
  void Read(int64_t offset, size_t count, std::string& out, std::source_location where) override {
    inner_->Read(offset, count, out, where);
  }
  void Write(int64_t offset, std::string_view data, std::source_location where) override {
    if (!host_.PassWrite()) RaiseIoFault(io::kWriteError, where);
    inner_->Write(offset, data, where);
  }
  void Flush(std::source_location where) override { inner_->Flush(where); }
  void Close(std::source_location where) override { inner_->Close(where); }

 private:
  WriteFaultHost& host_;
  std::unique_ptr<BinaryFile> inner_;
};

}  // namespace

class WriteFaultHost::Files : public FileSystem {
 public:
  Files(WriteFaultHost& host, FileSystem& inner) : host_(host), inner_(inner) {}
  std::unique_ptr<TextInput> OpenText(const std::string& name, int& error) override {
    return inner_.OpenText(name, error);
  }
  std::unique_ptr<TextOutput> CreateText(const std::string& name, int& error) override {
    auto file = inner_.CreateText(name, error);
    // A failed open stays null, with the error set by the inner call; a wrapper around it would
    // look like an open file.
    if (file == nullptr) return nullptr;
    return std::make_unique<FaultTextOutput>(host_, std::move(file));
  }
  std::unique_ptr<BinaryFile> OpenBinary(const std::string& name, bool writable,
                                         int& error) override {
    return Wrap(inner_.OpenBinary(name, writable, error));
  }
  std::unique_ptr<BinaryFile> CreateBinary(const std::string& name, int& error) override {
    return Wrap(inner_.CreateBinary(name, error));
  }
  bool SameFile(const std::string& a, const std::string& b) override {
    return inner_.SameFile(a, b);
  }
  std::string DiskName(const std::string& name) override { return inner_.DiskName(name); }
  FileKind KindOf(const std::string& name) override { return inner_.KindOf(name); }

 private:
  std::unique_ptr<BinaryFile> Wrap(std::unique_ptr<BinaryFile> file) {
    if (file == nullptr) return nullptr;
    return std::make_unique<FaultBinaryFile>(host_, std::move(file));
  }

  WriteFaultHost& host_;
  FileSystem& inner_;
};

// Files only stores the reference to this host, so it can be made before the counters are
// initialized.
WriteFaultHost::WriteFaultHost(MemoryHost& inner)
    : inner_(inner), files_(std::make_unique<Files>(*this, inner.files())) {}

// Defined here because unique_ptr needs the complete Files type to delete it.
WriteFaultHost::~WriteFaultHost() = default;

FileSystem& WriteFaultHost::files() { return *files_; }

// The fault must start a line and its report must be the very last text. It goes into the pattern
// unescaped, so pass plain words.
bool EndsInFault(const std::string& output, const std::string& fault) {
  const std::regex report("(^|\n)" + fault + " at address [0-9A-F]{4}:[0-9A-F]{4}\n$");
  return std::regex_search(output, report);
}

}  // namespace zyk::testing
