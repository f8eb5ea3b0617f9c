// The message text compiler: reads the message text file (numbered message lines, base
// directives, .INCLUDE files) and appends the Text and Index segments to the game data file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compiler/source_observer.h"
#include "host/host.h"
#include "util/diagnostics.h"

namespace zyk {

// What the data file writer needs from the text compile.
struct MessageTextResult {
  long recordCount = 0;  // TextRecords stored; the Text segment is 82 times as long
  long indexSize = 0;    // the Index segment: zero fill before the MessageIndex plus 6554
  long textFill = 0;     // zero bytes written before the Text segment (part of MenuSize)
  std::vector<std::string> includes;  // names of the .INCLUDE files read, as opened
};

// Compiles the message text `text` into `dataFile`.
//
// Contract:
// - `dataFile` holds the game data file up to and including the Menu segment. The compile
//   pads it with zero bytes to a multiple of 82 (`textFill`), appends one TextRecord per
//   stored message line, pads again to a multiple of 6554 and appends the MessageIndex.
//   The caller owns the data file and closes it afterwards; `text` is closed here.
// - `position` is the position the `diagnostics` were made with: its line number is set to
//   0 and counts every line read, main and include lines together. `textName` is the
//   text file's name as the diagnostics give it.
// - `diagnostics.noWarnings` hides the warnings (they are still counted, except the blank
//   line warning, which is then neither printed nor counted). The error and warning
//   counters are not reset: they go on from the source compile.
// - Bit 15 of `parameterSwitches` (the DECRYPT switch) scrambles the stored text bytes.
// - The console shows " T" and the line number after every fourth line and after most
//   diagnostics, and at the end the total followed by " lines" and a line end.
// - No condition stops the compile; a failed write of the data file is a fatal fault.
// - An `observer` hears of the line where each stored message begins.
MessageTextResult CompileMessageText(Host& host, Diagnostics& diagnostics, SourcePosition& position,
                                     std::unique_ptr<TextInput> text, const std::string& textName,
                                     BinaryFile& dataFile, int16_t parameterSwitches,
                                     SourceObserver* observer = nullptr);

}  // namespace zyk
