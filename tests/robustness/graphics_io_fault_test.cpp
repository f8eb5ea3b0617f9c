// The G command when its files fail: an image file that cannot be opened or created, a file
// to add that cannot be opened, and every write of a session failing in turn. The file added
// is never changed, and the images already in an image file keep their bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/image_file.h"
#include "robustness/write_fault_host.h"
#include "shell/shell.h"

namespace zyk {
namespace {

using testing::EndsInFault;
using testing::WriteFaultHost;

const char* const kHeaderPrompts =
    "Image size on screen (in lines): Image size (in bytes): Memory segment for image: "
    "Memory offset for image: ";

// The header answers of a new file of two-record images.
const std::vector<std::string> kNewFile = {"10", "512", "0", "0"};

std::string Picture() {
  std::string bytes;
  for (int i = 0; i < 600; ++i) bytes += static_cast<char>(i * 7);
  return bytes;
}

// An image file holding one image (slot 1) of two records.
std::string ExistingImageFile() {
  ImageFileHeader header;
  header.lines = 10;
  header.recordsPerImage = 2;
  return EncodeImageHeader(header) + std::string(2 * kImageRecordSize, 'a');
}

struct Session {
  MemoryHost host;
  // Runs "G PIC" through the shell with `answers`, optionally through `through`.
  std::string Run(const std::vector<std::string>& answers, Host* through = nullptr) {
    for (const std::string& answer : answers) host.console().AddInput(answer);
    RunShell(through != nullptr ? *through : host, {"G", "PIC"});
    return host.console().output();
  }
};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Adding slot 3 to a new file extends it past slot 2 and then writes the image.
const std::vector<std::string> kAddSlot3 = {"ADD", "SRC.BIN", "3", "EXIT"};

TEST(GraphicsIoFaultTest, ImageFileThatCannotBeOpenedOrCreated) {
  // A new file that cannot be created: the header is asked, then the fault.
  Session fresh;
  fresh.host.files().FailOpen("PIC.IMG");
  std::string output = fresh.Run(kNewFile);
  EXPECT_EQ(output.rfind(std::string("Creating file PIC.IMG\n") + kHeaderPrompts, 0), 0u);
  EXPECT_TRUE(EndsInFault(output, "Directory is full")) << output;
  EXPECT_FALSE(fresh.host.files().Has("PIC.IMG"));

  // An existing file that fails to open is taken as missing; creating it fails too, and its
  // images are not lost.
  Session existing;
  existing.host.files().Put("PIC.IMG", ExistingImageFile());
  existing.host.files().FailOpen("PIC.IMG");
  output = existing.Run(kNewFile);
  EXPECT_TRUE(EndsInFault(output, "Directory is full")) << output;
  EXPECT_EQ(existing.host.files().Get("PIC.IMG"), ExistingImageFile());
}

TEST(GraphicsIoFaultTest, FileToAddThatCannotBeOpened) {
  Session session;
  session.host.files().Put("PIC.IMG", ExistingImageFile());
  session.host.files().Put("SRC.BIN", Picture());
  session.host.files().FailOpen("SRC.BIN");
  std::string output = session.Run({"ADD", "SRC.BIN", "EXIT"});
  EXPECT_EQ(output, "FGR> Filename: File does not exist - SRC.BIN\nFGR> ");
  EXPECT_EQ(session.host.files().Get("PIC.IMG"), ExistingImageFile());
}

// Every write of a session that creates a file and adds two images fails in turn.
TEST(GraphicsIoFaultTest, EachWriteFailingEndsTheProgramWithTheFault) {
  const std::vector<std::string> answers =
      Join(kNewFile, {"ADD", "SRC.BIN", "3", "ADD", "SRC.BIN", "1", "EXIT"});
  Session clean;
  clean.host.files().Put("SRC.BIN", Picture());
  WriteFaultHost counting(clean.host);
  clean.Run(answers, &counting);
  const long writes = counting.writes();
  ASSERT_GE(writes, 4);
  for (long n = 1; n <= writes; ++n) {
    SCOPED_TRACE("write " + std::to_string(n));
    Session session;
    session.host.files().Put("SRC.BIN", Picture());
    WriteFaultHost faulty(session.host);
    faulty.FailWrite(n);
    std::string output = session.Run(answers, &faulty);
    EXPECT_TRUE(EndsInFault(output, "Disk write error")) << output;
    EXPECT_EQ(session.host.files().Get("SRC.BIN"), Picture());
  }
}

TEST(GraphicsIoFaultTest, FullDiskKeepsTheImagesAlreadyStored) {
  const std::string before = ExistingImageFile();
  for (long limit : {0L, 100L, 511L, 512L, 1023L}) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    Session session;
    session.host.files().Put("PIC.IMG", before);
    session.host.files().Put("SRC.BIN", Picture());
    session.host.files().SetDiskLimit(limit);
    std::string output = session.Run(kAddSlot3);
    EXPECT_TRUE(EndsInFault(output, "Disk write error")) << output;
    EXPECT_EQ(session.host.files().Get("PIC.IMG").substr(0, before.size()), before);
    EXPECT_EQ(session.host.files().Get("SRC.BIN"), Picture());
  }
}

}  // namespace
}  // namespace zyk
