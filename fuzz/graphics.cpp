// Fuzz target: the G command on an image file PIC.IMG (or none, so that it is created) and
// a file to add, PART.BIN, with scripted answers for the header prompts and the "FGR> "
// sub-shell. The command ends with every file it opened closed, PART.BIN unchanged, and an
// image file it accepted still holding a valid header on whole 256-byte records.
//
// Input: byte 0 = switches (bit 0: PIC.IMG exists), then the console lines, PIC.IMG and
// PART.BIN, separated by the separator line.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_input.h"
#include "graphics/graphics_command.h"
#include "graphics/image_file.h"

namespace zyk::fuzz {
namespace {

// A host over a MemoryHost that counts the binary files opened and closed through it.
class ClosingHost : public Host {
 public:
  explicit ClosingHost(MemoryHost& inner) : inner_(inner), files_(*this) {}

  Console& console() override { return inner_.console(); }
  FileSystem& files() override { return files_; }
  DateTime Now() override { return inner_.Now(); }
  SystemVersion OsVersion() override { return inner_.OsVersion(); }
  std::vector<std::string> EnvironmentEntries() override { return inner_.EnvironmentEntries(); }

  long opened = 0;
  long closed = 0;

 private:
  class CountedFile : public BinaryFile {
   public:
    CountedFile(ClosingHost& host, std::unique_ptr<BinaryFile> inner)
        : host_(host), inner_(std::move(inner)) {
      ++host_.opened;
    }
    int64_t Size() override { return inner_->Size(); }
    void Read(int64_t offset, size_t count, std::string& out, std::source_location where) override {
      Require(!closed_, "a read after the close");
      inner_->Read(offset, count, out, where);
    }
    void Write(int64_t offset, std::string_view data, std::source_location where) override {
      Require(!closed_, "a write after the close");
      inner_->Write(offset, data, where);
    }
    void Flush(std::source_location where) override {
      Require(!closed_, "a flush after the close");
      inner_->Flush(where);
    }
    void Close(std::source_location where) override {
      Require(!closed_, "a file closed twice");
      closed_ = true;
      ++host_.closed;
      inner_->Close(where);
    }

   private:
    ClosingHost& host_;
    std::unique_ptr<BinaryFile> inner_;
    bool closed_ = false;
  };

  class Files : public FileSystem {
   public:
    explicit Files(ClosingHost& host) : host_(host) {}
    std::unique_ptr<TextInput> OpenText(const std::string& name, int& error) override {
      return Inner().OpenText(name, error);
    }
    std::unique_ptr<TextOutput> CreateText(const std::string& name, int& error) override {
      return Inner().CreateText(name, error);
    }
    std::unique_ptr<BinaryFile> OpenBinary(const std::string& name, bool writable,
                                           int& error) override {
      return Counted(Inner().OpenBinary(name, writable, error));
    }
    std::unique_ptr<BinaryFile> CreateBinary(const std::string& name, int& error) override {
      return Counted(Inner().CreateBinary(name, error));
    }
    bool SameFile(const std::string& a, const std::string& b) override {
      return Inner().SameFile(a, b);
    }
    std::string DiskName(const std::string& name) override { return Inner().DiskName(name); }

   private:
    MemoryFileSystem& Inner() { return host_.inner_.files(); }
    std::unique_ptr<BinaryFile> Counted(std::unique_ptr<BinaryFile> file) {
      if (file == nullptr) return nullptr;
      return std::make_unique<CountedFile>(host_, std::move(file));
    }
    ClosingHost& host_;
  };

  MemoryHost& inner_;
  Files files_;
};

}  // namespace
}  // namespace zyk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zyk;
  using fuzz::Require;
  fuzz::FuzzInput input(data, size);
  uint8_t switches = input.TakeByte();
  std::string script = input.TakePart();
  std::string image = input.TakePart();
  std::string part = input.TakeRest();

  MemoryHost memory;
  if (switches & 1) memory.files().Put("PIC.IMG", image);
  memory.files().Put("PART.BIN", part);
  fuzz::ScriptConsole(memory, script);
  fuzz::ClosingHost host(memory);
  bool faulted = false;
  try {
    RunGraphics(host, "PIC");
  } catch (const IoFault&) {
    // Only an existing image file too short for its header may end the command so.
    faulted = true;
    Require((switches & 1) != 0 && image.size() < kImageRecordSize,
            "a fatal fault on a sound image file");
  }

  if (!faulted) Require(host.opened == host.closed, "a file left open");
  Require(memory.files().Get("PART.BIN") == part, "the file to add changed");
  const std::string& output = memory.console().output();
  const bool refused = output.find("?Illegal file format") != std::string::npos;
  if (faulted || refused || !memory.files().Has("PIC.IMG")) return 0;
  std::string after = memory.files().Get("PIC.IMG");
  if ((switches & 1) == 0 || after != image) {
    Require(after.size() >= kImageRecordSize, "the image file has no header record");
    ImageFileHeader header = DecodeImageHeader(std::string_view(after).substr(0, kImageRecordSize));
    Require(header.formatMark == 0 && header.recordsPerImage != 0, "the header is not valid");
    if ((switches & 1) == 0) {
      Require(header.lines >= 1 && header.lines <= 23, "the header lines out of 1..23");
      Require(header.recordsPerImage <= 128, "more than 128 records per image");
      Require(after.size() % kImageRecordSize == 0, "the image file is not whole records");
    }
    if ((switches & 1) != 0) {
      Require(after.compare(0, kImageRecordSize, image, 0, kImageRecordSize) == 0,
              "the header of an existing image file changed");
    }
    Require(static_cast<int64_t>(after.size()) <= (kLastImageRecord + 1) * 256 ||
                after.size() == image.size(),
            "the image file grew past record 32767");
  }
  return 0;
}
