// zyk-lsp: the language server of FENLO games, speaking the Language Server Protocol on
// standard input and output; `zyk-lsp --check GAME` prints its findings for make and CI.
#include <iostream>
#include <new>
#include <string>

#include "host/byte_streams.h"
#include "host/posix_host.h"
#include "lsp/check_mode.h"
#include "lsp/language_server.h"

namespace {

constexpr const char* kUsage =
    "Usage: zyk-lsp            serve the Language Server Protocol on standard input and output\n"
    "       zyk-lsp --check [--spell] GAME\n"
    "                          print the findings about the game source GAME (.FNS) as\n"
    "                          FILE:LINE:COLUMN: error|warning|note: TEXT; exit status 1\n"
    "                          when there is an error, 2 when GAME cannot be opened;\n"
    "                          --spell adds the misspelt words of the message text as notes\n"
    "       zyk-lsp --help | --version\n";

int Serve() {
  zyk::PosixHost host;
  auto input = zyk::StandardByteInput();
  auto output = zyk::StandardByteOutput();
  // Locals are destroyed in reverse order, so the server goes before the streams and the host it
  // was given.
  zyk::lsp::LanguageServer server(host, *input, *output);
  return server.Run();
}

}  // namespace

int main(int argc, char** argv) {
  zyk::OpenClosedStandardStreams();
  zyk::TreatSignalsAsWriteErrors();
  std::string first = argc > 1 ? argv[1] : "";
  try {
    // "--stdio" is accepted as another way to ask for the default, serving; the usage text does
    // not list it.
    if (argc == 1 || (argc == 2 && first == "--stdio")) return Serve();
    if (argc == 2 && (first == "--help" || first == "-h")) {
      std::cout << kUsage;
      return 0;
    }
    if (argc == 2 && first == "--version") {
      std::cout << "zyk-lsp " << ZYK_VERSION << "\n";
      return 0;
    }
    // The count is tested first, so argv[2] is read only when it exists.
    bool spell = argc == 4 && std::string(argv[2]) == "--spell";
    if ((argc == 3 || spell) && first == "--check") {
      zyk::PosixHost host;
      // GAME is the last argument in both forms: argv[2] without --spell, argv[3] with it.
      int status = zyk::lsp::RunCheck(host, argv[argc - 1], spell);
      // The host is local to this block, so its console is flushed before the return destroys it.
      host.console().Flush();
      return status;
    }
  } catch (const std::bad_alloc&) {
    // Covers serving as well as checking, since both run inside the try block.
    std::cerr << "zyk-lsp: not enough memory\n";
    return 2;
  }
  // Every combination not matched above ends here, such as --check without a game; the usage goes
  // to standard error, unlike the answer to --help, and the status is 2.
  std::cerr << kUsage;
  return 2;
}
