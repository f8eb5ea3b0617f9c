#include "compiler/data_file_format.h"

#include <gtest/gtest.h>

#include "host/memory_host.h"

namespace zyk {
namespace {

TEST(DataFileFormatTest, PadDataFile) {
  MemoryHost host;
  host.files().Put("G.DAT", std::string(1000, 'x'));
  int error = 0;
  auto file = host.files().OpenBinary("G.DAT", true, error);
  EXPECT_EQ(PadDataFile(*file, 256), 12);
  EXPECT_EQ(file->Size(), 1024);
  EXPECT_EQ(PadDataFile(*file, 256), 0);
  EXPECT_EQ(host.files().Get("G.DAT").substr(1000), std::string(24, '\0'));
}

TEST(DataFileFormatTest, PadDataFileWriteFailureIsFatal) {
  MemoryHost host;
  host.files().Put("G.DAT", std::string(10, 'x'));
  int error = 0;
  auto file = host.files().OpenBinary("G.DAT", true, error);
  host.files().SetDiskLimit(0);
  try {
    PadDataFile(*file, 256);
    FAIL() << "no fault";
  } catch (const IoFault& fault) {
    EXPECT_EQ(fault.code, 240);
  }
}

}  // namespace
}  // namespace zyk
