#include "inspector/output_file.h"

#include <memory>

#include "util/file_helpers.h"

namespace zyk::inspector {
namespace {

void CannotWrite(Host& host, const std::string& name, int systemError, int code) {
  host.console().WriteErrorLine("zykinfo: cannot write " + name + ": " +
                                SystemErrorText(systemError, code));
}

// The first `count` bytes of an existing file; false (after the complaint) when it cannot be
// read.
bool ReadOpening(Host& host, const std::string& name, size_t count, std::string& opening) {
  // A failed read is worded as a failed write, because the caller then refuses the output.
  int error = io::kOk;
  std::unique_ptr<BinaryFile> file = host.files().OpenBinary(name, false, error);
  if (file == nullptr) {
    CannotWrite(host, name, host.files().LastFailure(), error);
    return false;
  }
  try {
    file->Read(0, count, opening);
  } catch (const IoFault& fault) {
    CannotWrite(host, name, fault.systemError, fault.code);
    return false;
  }
  return true;
}

}  // namespace

bool MayWriteOutput(Host& host, const std::string& name, const OutputKind& kind,
                    const std::string& dataName) {
  if (name == kStandardOutputName || host.files().KindOf(name) != FileKind::kRegular) return true;
  // Tested before the opening is compared, so that the data file is refused with its own message.
  if (host.files().SameFile(name, dataName)) {
    host.console().WriteErrorLine("zykinfo: " + name +
                                  " is the data file itself; it is left alone");
    return false;
  }
  std::string opening;
  // Asks for exactly as many bytes as the opening has, so that whole strings can be compared
  // below.
  if (!ReadOpening(host, name, kind.opening.size(), opening)) return false;
  if (opening.empty() || opening == kind.opening) return true;
  host.console().WriteErrorLine("zykinfo: " + name + " is not " + kind.what +
                                " written by zykinfo; it is left alone");
  return false;
}

bool WriteOutput(Host& host, const std::string& name, std::string_view text) {
  // A block at a time, which the file gathers in place of a copy of the whole text.
  constexpr size_t kBlockSize = 256 * 1024;
  return WriteOutputBy(host, name, [text](TextSink& out) {
    for (size_t at = 0; at < text.size(); at += kBlockSize) out.Write(text.substr(at, kBlockSize));
  });
}

bool WriteOutputBy(Host& host, const std::string& name,
                   const std::function<void(TextSink&)>& write) {
  if (name == kStandardOutputName) {
    write(host.console());
    return true;
  }
  int error = io::kOk;
  std::unique_ptr<BinaryFile> file = host.files().CreateBinary(name, error);
  if (file == nullptr) {
    CannotWrite(host, name, host.files().LastFailure(), error);
    return false;
  }
  try {
    // Written front to back: the file hands over its bytes a block at a time as they come,
    // in place of gathering them in a buffer it would first have to fill with pages.
    file->FlushBeforeAppends();
    FileSink sink(*file);
    write(sink);
    file->Close();
  } catch (const IoFault& fault) {
    file.reset();  // the new file is given up; the old one stays as it was
    CannotWrite(host, name, fault.systemError, fault.code);
    return false;
  }
  return true;
}

}  // namespace zyk::inspector
