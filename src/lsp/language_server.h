// The language server: reads the client's messages, keeps the open documents, finds and
// compiles the game each belongs to, publishes the findings and answers the requests.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/byte_streams.h"
#include "host/host.h"
#include "lsp/game_analysis.h"
#include "lsp/help_topics.h"
#include "lsp/message_reader.h"
#include "lsp/text_positions.h"

namespace zyk::lsp {

struct AnswerContext;

struct Document {
  std::string uri;
  std::string path;  // absolute
  std::string text;
  long version = 0;
};

struct Game {
  std::string mainFile;
  std::unique_ptr<GameAnalysis> analysis;
  bool dirty = true;
  std::vector<std::string> published;  // the files whose diagnostics were last sent
};

class LanguageServer {
 public:
  LanguageServer(Host& host, ByteInput& input, ByteOutput& output);
  // Serves until "exit" or the end of input; the exit status of the program.
  int Run();

  // One message body, as it came; what it answers is written to the output.
  void Handle(const std::string& body);
  // Compiles every game whose documents changed and publishes their findings.
  void CompileChangedGames();

 private:
  using Json = nlohmann::json;
  void Send(const Json& message);
  void Reply(const Json& id, Json result);
  void ReplyError(const Json& id, int code, const std::string& message);
  void Notify(const std::string& method, Json params);

  // A request (with an id) or a notification.
  void Dispatch(const std::string& method, const Json& id, const Json& params, bool isRequest);
  Json Initialize(const Json& params);
  void OpenDocument(const Json& params);
  void ChangeDocument(const Json& params);
  void CloseDocument(const Json& params);

  // The document of a request's textDocument, or nullptr.
  Document* FindDocument(const Json& params);
  // The game a file belongs to (its main source), found anew from the files on the disk
  // and the open documents; empty when it belongs to none.
  std::string GameOf(const std::string& path);
  // The message text `name` (upper case) belongs to the source of its base name, or to that
  // of the text whose ".INCLUDE" names it.
  std::string GameOfText(const std::vector<std::string>& sources,
                         const std::vector<std::string>& texts, std::string name);
  // The files of a directory with `extension` (upper case), open documents among them.
  std::vector<std::string> FilesOfDirectory(const std::string& directory,
                                            std::string_view extension) const;
  Game* GameForPath(const std::string& path);
  void MarkDirty(const std::string& path);
  void Compile(Game& game);
  void Publish(Game& game);
  // The editor's texts of the open documents, by path.
  std::map<std::string, std::string> OpenTexts() const;
  // The text of a file: the open document's, else the one on the disk.
  std::string FileText(const std::string& path);
  std::string UriOf(const std::string& path) const;
  // What the answers need of a compiled game, about its file `path` (empty: the whole game).
  AnswerContext ContextOf(const Game& game, const std::string& path = {}) const;

  Json Answer(const std::string& method, const Json& params);
  // The definitions of every game of the open documents whose names hold the query.
  Json WorkspaceSymbols(const Json& params);

  Host& host_;
  ByteInput& input_;
  ByteOutput& output_;
  MessageReader reader_;
  PositionEncoding encoding_ = PositionEncoding::Utf16;
  HelpTopics help_;
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exited_ = false;
  std::map<std::string, Document> documents_;  // by URI
  std::map<std::string, Game> games_;          // by main source
};

}  // namespace zyk::lsp
