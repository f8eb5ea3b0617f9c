// The M command when its files fail: each template and each file to be made failing to open,
// and every write failing in turn. The templates are never changed; the files made before a
// failure stay, the one being made and the later ones are not made.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "robustness/write_fault_host.h"
#include "shell/shell.h"

namespace zyk {
namespace {

using testing::EndsInFault;
using testing::WriteFaultHost;

struct Copy {
  const char* tmpl;
  const char* made;
};
const Copy kCopies[] = {{"FENLOFNS.SRC", "GAME.FNS"},
                        {"TEXT.SRC", "GAME.TXT"},
                        {"FENLO.SRC", "GAME.FNT"},
                        {"FENLO1.SRC", "GAME1.FNT"},
                        {"FENLOEXE.SRC", "GAME.EXE"}};

std::string TemplateBytes(const std::string& name) {
  std::string bytes = name + " template\r\n";
  // Several records, the last one short; the game program holds the name mark.
  for (int i = 0; i < 700; ++i) bytes += static_cast<char>(i % 251);
  if (name == "FENLOEXE.SRC") bytes += std::string(17, '~') + "end";
  return bytes;
}

void PutTemplates(MemoryHost& host) {
  host.SetEnvironment({"PATH=/fenlo"});
  for (const Copy& copy : kCopies) {
    host.files().Put(std::string("/fenlo/") + copy.tmpl, TemplateBytes(copy.tmpl));
  }
}

void ExpectTemplatesIntact(MemoryHost& host) {
  for (const Copy& copy : kCopies) {
    EXPECT_EQ(host.files().Get(std::string("/fenlo/") + copy.tmpl), TemplateBytes(copy.tmpl))
        << copy.tmpl;
  }
}

// The files made are those before position `stop` of the table.
void ExpectFilesMadeBefore(MemoryHost& host, size_t stop) {
  for (size_t i = 0; i < std::size(kCopies); ++i) {
    EXPECT_EQ(host.files().Has(kCopies[i].made), i < stop) << kCopies[i].made;
  }
}

TEST(SkeletonIoFaultTest, EachFileThatFailsToOpenStopsTheCopies) {
  for (size_t i = 0; i < std::size(kCopies); ++i) {
    for (bool templateFails : {true, false}) {
      const Copy& copy = kCopies[i];
      SCOPED_TRACE(templateFails ? copy.tmpl : copy.made);
      MemoryHost host;
      PutTemplates(host);
      host.files().FailOpen(templateFails ? std::string("/fenlo/") + copy.tmpl : copy.made);
      RunShell(host, {"M", "GAME"});
      EXPECT_EQ(host.console().output(),
                templateFails ? std::string("File does not exist - ") + copy.tmpl + "\n"
                              : std::string("Directory is full - ") + copy.made + "\n");
      ExpectTemplatesIntact(host);
      ExpectFilesMadeBefore(host, i);
      for (size_t k = 0; k < i; ++k) {
        EXPECT_EQ(host.files().Get(kCopies[k].made), TemplateBytes(kCopies[k].tmpl));
      }
    }
  }
}

// Every write of the copies and of the name mark fails in turn.
TEST(SkeletonIoFaultTest, EachWriteFailingEndsTheProgramWithTheFault) {
  MemoryHost clean;
  PutTemplates(clean);
  WriteFaultHost counting(clean);
  RunShell(counting, {"M", "GAME"});
  const long writes = counting.writes();
  // Three records of each copy and the record holding the name mark, written into the copy
  // of the game program before it takes its name.
  ASSERT_EQ(writes, 5 * 3 + 1);
  for (long n = 1; n <= writes; ++n) {
    SCOPED_TRACE("write " + std::to_string(n));
    MemoryHost host;
    PutTemplates(host);
    WriteFaultHost faulty(host);
    faulty.FailWrite(n);
    RunShell(faulty, {"M", "GAME"});
    EXPECT_TRUE(EndsInFault(host.console().output(), "Disk write error"))
        << host.console().output();
    ExpectTemplatesIntact(host);
    ExpectFilesMadeBefore(host, std::min<size_t>(static_cast<size_t>((n - 1) / 3), 4));
    EXPECT_EQ(host.files().Names().size(),
              5 + std::min<size_t>(static_cast<size_t>((n - 1) / 3), 4));
  }
}

}  // namespace
}  // namespace zyk
