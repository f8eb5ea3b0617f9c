#include "skeleton/skeleton_command.h"

#include <array>
#include <functional>

#include "util/edit_string.h"
#include "util/file_helpers.h"

namespace zyk {
namespace {

constexpr size_t kMaxNameLength = 7;
constexpr size_t kNameMarkLength = 17;
constexpr size_t kRecordSize = 256;

struct SkeletonFile {
  const char* tmpl;
  const char* suffix;
};

// The files made, in the order they are asked for and copied; the last is the game program.
constexpr std::array<SkeletonFile, 5> kSkeletonFiles = {{
    {"FENLOFNS.SRC", ".FNS"},
    {"TEXT.SRC", ".TXT"},
    {"FENLO.SRC", ".FNT"},
    {"FENLO1.SRC", "1.FNT"},
    {"FENLOEXE.SRC", ".EXE"},
}};

// The game name from the argument or the prompt; empty when the command is to end.
std::string AskGameName(Host& host, const std::string& argument) {
  std::string name = argument.empty() ? host.console().Ask("Name of new game: ") : argument;
  return EditString(name, edit::kFileName);
}

// Applies the name rules to the game name (the last component of what was typed); false
// when the name is refused.
bool CheckGameName(Console& console, std::string& name) {
  size_t dot = name.find('.');
  if (dot == 0 || name.empty()) {
    console.WriteLine("?Invalid name specification");
    return false;
  }
  if (dot != std::string::npos) {
    console.WriteLine("%Ignoring file type");
    name.resize(dot);
  }
  if (name.size() > kMaxNameLength) {
    console.WriteLine("%Name truncated to seven characters");
    name.resize(kMaxNameLength);
  }
  return true;
}

// Replaces the name marks of one record; true when anything changed.
bool MarkRecord(std::string& record, const std::string& padded) {
  bool changed = false;
  size_t run = 0;
  for (size_t i = 0; i < record.size(); ++i) {
    if (record[i] != '~') {
      run = 0;
      continue;
    }
    if (++run < kNameMarkLength) continue;
    record.replace(i + 1 - kNameMarkLength, kNameMarkLength, padded);
    run = 0;
    changed = true;
  }
  return changed;
}

}  // namespace

void WriteNameMark(BinaryFile& file, const std::string& name) {
  std::string padded = name.substr(0, kNameMarkLength);
  padded.resize(kNameMarkLength, ' ');
  std::string record;
  for (int64_t offset = 0;; offset += kRecordSize) {
    file.Read(offset, kRecordSize, record);
    if (record.empty()) break;
    if (MarkRecord(record, padded)) file.Write(offset, record);
  }
}

void WriteNameMark(Host& host, const std::string& fileName, const std::string& name) {
  int error = 0;
  auto file = host.files().OpenBinary(fileName, true, error);
  if (file == nullptr) RaiseIoFault(error);
  WriteNameMark(*file, name);
  file->Close();
}

void RunSkeleton(Host& host, const std::string& argument) {
  std::string typed = AskGameName(host, argument);
  if (typed.empty()) return;
  // The files go into the directory typed before the name.
  std::string directory = typed.substr(0, LastComponentStart(typed));
  std::string name = typed.substr(directory.size());
  if (!CheckGameName(host.console(), name)) return;
  for (const SkeletonFile& file : kSkeletonFiles) {
    if (ConfirmOverwrite(host, directory + name + file.suffix) == Overwrite::Refused) return;
  }
  // The game program gets its name before it takes the place of an earlier one, so that no
  // moment leaves an unnamed program behind.
  const SkeletonFile& program = kSkeletonFiles.back();
  for (const SkeletonFile& file : kSkeletonFiles) {
    std::function<void(BinaryFile&)> finish;
    if (&file == &program) finish = [&name](BinaryFile& copy) { WriteNameMark(copy, name); };
    if (CopyFile(host, file.tmpl, directory + name + file.suffix, finish) == CopyResult::Failed) {
      return;
    }
  }
}

}  // namespace zyk
