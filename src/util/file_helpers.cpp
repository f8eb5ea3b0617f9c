/*
 * Finds files along the search path, copies them, and takes file names apart, with the error texts
 * and memory requests the commands share. Lookups and the overwrite question both test a file by
 * opening it, and a failed memory request goes through Diagnostics so that it is counted.
 */
#include "util/file_helpers.h"

#include <cstring>
#include <vector>

#include "util/edit_string.h"

namespace zyk {

std::vector<std::string> DataDirectories(Host& host) {
  std::string chosen = EnvironmentValue(host, "ZYK_DATA_DIR");
  if (!chosen.empty()) return {chosen};
  return host.DataDirectories();
}

namespace {

std::vector<std::string> SearchDirectories(Host& host) {
  // The empty entry stands for the current directory: FindOnPath adds no separator to it, so the
  // name is first tried exactly as given.
  std::vector<std::string> dirs = {std::string(), host.RootDirectory()};
  std::string path = EnvironmentValue(host, "PATH");
  size_t start = 0;
  // With ":" as separator, "/a:/b" gives "/a" (start 0) and "/b" (start 3); start then becomes 6,
  // past the size of 5, and the loop ends. An empty PATH still gives one empty entry.
  while (start <= path.size()) {
    size_t end = path.find(host.PathListSeparator(), start);
    if (end == std::string::npos) end = path.size();
    dirs.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::string> data = DataDirectories(host);
  dirs.insert(dirs.end(), data.begin(), data.end());
  return dirs;
}

// The error code is dropped: whatever the reason a file does not open, it counts as not there.
bool CanOpen(Host& host, const std::string& name) {
  int error = 0;
  return host.files().OpenBinary(name, false, error) != nullptr;
}

}  // namespace

std::string FindOnPath(Host& host, const std::string& name) {
  for (std::string dir : SearchDirectories(host)) {
    if (!dir.empty() && dir.back() != host.DirectorySeparator()) dir += host.DirectorySeparator();
    if (CanOpen(host, dir + name)) return dir + name;
  }
  return name;
}

CopyResult CopyFile(Host& host, const std::string& source, const std::string& destination,
                    const std::function<void(BinaryFile&)>& finish) {
  std::string found = FindOnPath(host, source);
  int error = 0;
  auto in = host.files().OpenBinary(found, false, error);
  // A name found nowhere comes back unchanged from FindOnPath, fails here, and is named in the
  // error line.
  if (in == nullptr) {
    host.console().WriteLine(IoErrorText(error) + " - " + found);
    return CopyResult::Failed;
  }
  auto out = host.files().CreateBinary(destination, error);
  if (out == nullptr) {
    host.console().WriteLine(IoErrorText(error) + " - " + destination);
    return CopyResult::Failed;
  }
  constexpr size_t kBlock = 256;
  std::string block;
  int64_t offset = 0;
  for (;;) {
    in->Read(offset, kBlock, block);
    // The offset advances by what was really read, so a short block is no end; only an empty one
    // is. A file of 600 bytes can go as 256, 256 and 88.
    if (block.empty()) break;
    out->Write(offset, block);
    offset += static_cast<int64_t>(block.size());
  }
  in->Close();
  // Runs after the last block is written and before Close, while the copy can still be changed.
  if (finish) finish(*out);
  out->Close();
  return CopyResult::Copied;
}

Overwrite ConfirmOverwrite(Host& host, const std::string& name) {
  if (!CanOpen(host, name)) return Overwrite::Allowed;
  // kSqueezeAll drops blanks and raises the case, so " yes" becomes "YES" and is accepted. An
  // empty answer keeps the default, NO.
  std::string answer =
      EditString(host.console().Ask("File " + name + " already exists - overwrite <NO> : "),
                 edit::kSqueezeAll);
  return !answer.empty() && answer[0] == 'Y' ? Overwrite::Allowed : Overwrite::Refused;
}

size_t LastComponentStart(const std::string& name) {
  // Both separators count on every host. In "a.b/c" the last component starts at 4, so the "."
  // before it is not seen as an extension.
  size_t separator = name.find_last_of("/\\");
  return separator == std::string::npos ? 0 : separator + 1;
}

bool HasExtension(const std::string& name) {
  // A "." at the very end is enough: "game." has an extension, and WithDefaultExtension leaves it
  // alone.
  return name.find('.', LastComponentStart(name)) != std::string::npos;
}

std::string WithDefaultExtension(const std::string& name, std::string_view extension) {
  return HasExtension(name) ? name : name + std::string(extension);
}

std::string BaseName(const std::string& name) {
  // Cuts at the first ".", not the last: "d.x/game.tar.gz" gives "d.x/game". Without a "." find
  // returns npos and substr keeps the whole name.
  return name.substr(0, name.find('.', LastComponentStart(name)));
}

std::string IoErrorText(int code) {
  switch (code) {
    case io::kFileNotFound: return "File does not exist";
    case io::kNotOpenForInput: return "File not open for input";
    case io::kNotOpenForOutput: return "File not open for output";
    case io::kNotOpen: return "File not open";
    case io::kNumericFormat: return "Error in numeric format";
    case io::kLogicalDevice: return "Operation not allowed on a logical device";
    case io::kDirectMode: return "Not allowed in direct mode";
    case io::kStandardFileAssign: return "Assign to std files not allowed";
    case io::kRecordLength: return "Record length mismatch";
    case io::kSeekBeyondEnd: return "Seek beyond end of file";
    case io::kUnexpectedEnd: return "Unexpected end of file";
    case io::kWriteError: return "Disk write error";
    case io::kDirectoryFull: return "Directory is full";
    case io::kFileSizeOverflow: return "File size overflow";
    case io::kTooManyOpenFiles: return "Too many open files";
    case io::kFileDisappeared: return "File disappeared";
    default: return "Unused error number " + std::to_string(code);
  }
}

std::string SystemErrorText(int systemError, int code) {
  return systemError != 0 ? std::strerror(systemError) : IoErrorText(code);
}

namespace {
constexpr Message kNotEnoughMemory{Severity::Error, "Not enough memory"};
}  // namespace

bool ObtainBlock(Host& host, Diagnostics& diagnostics, size_t bytes) {
  if (host.memory().Obtain(bytes)) return true;
  diagnostics.Report(kNotEnoughMemory, kNowhere);
  return false;
}

void ObtainBlockOrEnd(Host& host, Diagnostics& diagnostics, size_t bytes) {
  // ObtainBlock has already reported the shortage; RunCatchingFaults turns the exception into
  // kProgramExit.
  if (!ObtainBlock(host, diagnostics, bytes)) throw ProgramExit{};
}

void ObtainBlockOrEndAtLine(Host& host, Diagnostics& diagnostics, size_t bytes) {
  // Asks the budget directly, because ObtainBlock would report the shortage without a position.
  if (host.memory().Obtain(bytes)) return;
  diagnostics.Report(kNotEnoughMemory, kAtReader);
  throw ProgramExit{};
}

}  // namespace zyk
