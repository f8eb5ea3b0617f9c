// zykinfo's output files: "-" for standard output, an existing file replaced only when it is
// zykinfo's own output of the same kind, and every failure to write named on standard error.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "host/host.h"
#include "host/text_sink.h"

namespace zyk::inspector {

// The name that stands for standard output.
constexpr const char* kStandardOutputName = "-";

// A kind of output file: what it is called in a complaint, and how each one zykinfo writes
// begins.
struct OutputKind {
  const char* what;  // "an SVG map"
  std::string_view opening;
};

// The openings of the files zykinfo writes, by which it knows one to replace.
constexpr OutputKind kSvgOutput = {"an SVG map",
                                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "
                                   "xmlns=\"http://www.w3.org/2000/svg\" class=\"map\""};
constexpr OutputKind kDotOutput = {"a Graphviz map",
                                   "digraph map {\n  graph [outputorder=edgesfirst"};
// The index page and the proof listing.
constexpr OutputKind kHtmlOutput = {
    "an HTML page", "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"};

// Whether `name` may be written as an output of `kind`: standard output, a name that does not
// exist, a device or a pipe, an empty file, or a file that begins as `kind` does. Any other
// (an author's source, the data file `dataName` read) is left alone, with a line on standard
// error saying so.
bool MayWriteOutput(Host& host, const std::string& name, const OutputKind& kind,
                    const std::string& dataName);

// Writes `text` as the whole of output `name`: to standard output, or to a new file that
// replaces the old one when complete. False, after the line "zykinfo: cannot write NAME:
// REASON" and with no part of the file left, when it cannot be created, written or closed;
// a failure of standard output is the console's to report when the program ends.
bool WriteOutput(Host& host, const std::string& name, std::string_view text);
// The same with the text given to a sink by `write`, a block at a time.
bool WriteOutputBy(Host& host, const std::string& name,
                   const std::function<void(TextSink&)>& write);

}  // namespace zyk::inspector
