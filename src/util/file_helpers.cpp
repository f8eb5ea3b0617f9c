#include "util/file_helpers.h"

#include <vector>

#include "util/edit_string.h"

namespace zyk {

std::string EnvironmentValue(Host& host, const std::string& name) {
  constexpr size_t kNameLimit = 21;
  for (const std::string& entry : host.EnvironmentEntries()) {
    size_t eq = entry.find('=');
    if (eq == std::string::npos) continue;
    std::string entryName = entry.substr(0, eq).substr(0, kNameLimit);
    if (entryName == name) return entry.substr(eq + 1);
  }
  return std::string();
}

std::vector<std::string> DataDirectories(Host& host) {
  std::string chosen = EnvironmentValue(host, "ZYK_DATA_DIR");
  if (!chosen.empty()) return {chosen};
  return host.DataDirectories();
}

namespace {

std::vector<std::string> SearchDirectories(Host& host) {
  std::vector<std::string> dirs = {std::string(), host.RootDirectory()};
  std::string path = EnvironmentValue(host, "PATH");
  size_t start = 0;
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

bool CopyFile(Host& host, const std::string& source, const std::string& destination) {
  std::string found = FindOnPath(host, source);
  int error = 0;
  auto in = host.files().OpenBinary(found, false, error);
  if (in == nullptr) {
    host.console().WriteLine(IoErrorText(error) + " - " + found);
    return true;
  }
  auto out = host.files().CreateBinary(destination, error);
  if (out == nullptr) {
    host.console().WriteLine(IoErrorText(error) + " - " + destination);
    return true;
  }
  constexpr size_t kBlock = 256;
  std::string block;
  int64_t offset = 0;
  for (;;) {
    in->Read(offset, kBlock, block);
    if (block.empty()) break;
    out->Write(offset, block);
    offset += static_cast<int64_t>(block.size());
  }
  in->Close();
  out->Close();
  return false;
}

bool ConfirmOverwrite(Host& host, const std::string& name) {
  if (!CanOpen(host, name)) return false;
  host.console().Write("File " + name + " already exists - overwrite <NO> : ");
  std::string answer;
  host.console().ReadLine(answer);
  answer = EditString(answer, edit::kSqueezeAll);
  return answer.empty() || answer[0] != 'Y';
}

std::string IoErrorText(int code) {
  switch (code) {
    case 1: return "File does not exist";
    case 2: return "File not open for input";
    case 3: return "File not open for output";
    case 4: return "File not open";
    case 16: return "Error in numeric format";
    case 32: return "Operation not allowed on a logical device";
    case 33: return "Not allowed in direct mode";
    case 34: return "Assign to std files not allowed";
    case 144: return "Record length mismatch";
    case 145: return "Seek beyond end of file";
    case 153: return "Unexpected end of file";
    case 240: return "Disk write error";
    case 241: return "Directory is full";
    case 242: return "File size overflow";
    case 243: return "Too many open files";
    case 255: return "File disappeared";
    default: return "Unused error number " + std::to_string(code);
  }
}

bool ObtainBlock(Host& host, Diagnostics& diagnostics, size_t bytes) {
  if (host.memory().Obtain(bytes)) return true;
  diagnostics.ReportPlainError("?Not enough memory");
  return false;
}

}  // namespace zyk
