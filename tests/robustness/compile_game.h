// A small game that still reaches every part of a compile, for fault injection: all five
// sections, several vocabulary records and item name pages, spare items, an include file and
// an included message text; and the checks that tell a complete data file from a cut one.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "host/memory_host.h"

namespace zyk::testing {

// Items made by the ITEMS parameter beyond the highest defined one, less one (17..23).
constexpr int kGameSpareItems = 7;

// The game's files by name: GAME.FNS, its include file EXTRA.FNS, GAME.TXT and MORE.TXT.
const std::map<std::string, std::string>& GameFiles();
void PutGame(MemoryHost& host);

// Runs "C GAME" through the shell, taking the defaults of the text and object prompts; the
// answers go to `host`'s console, the compile runs on `through` when given.
void CompileGame(MemoryHost& host, Host* through = nullptr);

// The number on the "Total" line of the compile statistics, if there is one.
std::optional<long> PrintedTotal(const std::string& output);

// The file length that the size fields of a data file header describe.
long HeaderDescribedLength(const std::string& data);

// Where the Nodes segment ends, from the header.
long NodesEnd(const std::string& data);

// The pages of the item name area, from the Names size in the header.
long NamePages(const std::string& data);

}  // namespace zyk::testing
