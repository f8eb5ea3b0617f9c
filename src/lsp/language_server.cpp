/*
 * Speaks the language server protocol over a byte stream and keeps the editor's games compiled.
 * Run feeds the bytes to the message reader, Handle checks a message and turns exceptions into
 * error replies, and Dispatch acts on its method. Document notifications change documents_ and
 * mark games dirty; compiling waits until a read times out or a request needs the game. Other
 * requests go through Answer, which finds the document's game, has it compiled if needed and hands
 * an AnswerContext to the answer functions. Publish sends the findings after an analysis.
 */
#include "lsp/language_server.h"

#include <algorithm>
#include <cctype>

#include "host/byte_streams.h"
#include "lsp/answers.h"
#include "lsp/section_keywords.h"

namespace zyk::lsp {
namespace {

// The protocol's error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;

constexpr const char* kVersion = ZYK_VERSION;

std::string Upper(std::string_view text) {
  std::string upper(text);
  // toupper takes no negative values other than EOF, so bytes above 127 must pass through unsigned
  // char.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  // At least one character is kept, so a file in the root gives "/" and not an empty name.
  return slash == std::string::npos ? "." : path.substr(0, std::max<size_t>(slash, 1));
}

std::string FileNameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtensionOf(const std::string& path) {
  std::string name = FileNameOf(path);
  // Cuts at the first dot: "a.b.fns" has the extension ".B.FNS". BaseOf cuts at the same dot, so
  // the two together make up the whole name.
  size_t dot = name.find('.');
  return dot == std::string::npos ? std::string() : Upper(name.substr(dot));
}

std::string BaseOf(const std::string& path) {
  std::string name = FileNameOf(path);
  return Upper(name.substr(0, name.find('.')));
}

// The name an include line gives, upper case, with `extension` when it has none.
std::string IncludedName(std::string_view rest, std::string_view extension) {
  // With the extension ".FNS", " sub\rooms ; all" gives "ROOMS.FNS": the leading blank is skipped,
  // the backslash becomes a slash, the next blank ends the name, and the directory is dropped. The
  // result is empty when the line names nothing.
  std::string name;
  for (char c : rest) {
    if (c == ' ' || c == '\t' || c == '\r' || c == ';') {
      if (!name.empty()) break;
      continue;
    }
    name.push_back(c == '\\' ? '/' : c);
  }
  name = Upper(FileNameOf(name));
  if (!name.empty() && name.find('.') == std::string::npos) name += extension;
  return name;
}

// True when a line of `text` includes the file `name` (upper case) by `mark` (INCLUDE in a
// game source, .INCLUDE in a message text).
bool TextIncludes(const std::string& text, std::string_view mark, std::string_view extension,
                  const std::string& name) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    line.remove_prefix(first);
    // The length test comes first because the next line reads the character after the mark. That
    // character must be a blank, so a longer word such as INCLUDED does not count as INCLUDE.
    if (line.size() <= mark.size() || Upper(line.substr(0, mark.size())) != mark) continue;
    if (line[mark.size()] != ' ' && line[mark.size()] != '\t') continue;
    if (IncludedName(line.substr(mark.size()), extension) == name) return true;
  }
  return false;
}

// Applies one change of didChange: with a range, in place; without one, the whole text.
void ApplyChange(std::string& text, const nlohmann::json& change, PositionEncoding encoding) {
  const std::string& replacement = change.at("text").get_ref<const std::string&>();
  if (!change.contains("range")) {
    text = replacement;
    return;
  }
  auto offsetOf = [&](const nlohmann::json& position) {
    long line = position.at("line").get<long>();
    long character = position.at("character").get<long>();
    size_t at = 0;
    for (long k = 0; k < line && at < text.size(); ++k) {
      size_t end = text.find('\n', at);
      at = end == std::string::npos ? text.size() : end + 1;
    }
    size_t lineEnd = text.find('\n', at);
    std::string_view lineText(text.data() + at,
                              (lineEnd == std::string::npos ? text.size() : lineEnd) - at);
    return at + static_cast<size_t>(ByteColumn(lineText, character, encoding));
  };
  // Both offsets are taken before the text changes, since they refer to the text as it stood
  // before this change.
  size_t from = offsetOf(change.at("range").at("start"));
  size_t to = offsetOf(change.at("range").at("end"));
  // A reversed range is turned round; otherwise the length below would wrap to a huge unsigned
  // value.
  if (to < from) std::swap(from, to);
  text.replace(from, to - from, replacement);
}

}  // namespace

LanguageServer::LanguageServer(Host& host, ByteInput& input, ByteOutput& output)
    : host_(host), input_(input), output_(output) {
  help_.Load(host);
}

void LanguageServer::Send(const Json& message) {
  // Game files may hold bytes that are not UTF-8. With the replace handler dump puts a replacement
  // character in their place, where the default handler would throw and the message would not be
  // sent.
  std::string body = message.dump(-1, ' ', false, Json::error_handler_t::replace);
  output_.Write(FrameMessage(body));
}

void LanguageServer::Reply(const Json& id, Json result) {
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void LanguageServer::ReplyError(const Json& id, int code, const std::string& message) {
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void LanguageServer::Notify(const std::string& method, Json params) {
  Send({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

int LanguageServer::Run() {
  std::string bytes;
  for (;;) {
    // With a dirty game the read is given 0 in place of -1, so it can come back with Timeout, and
    // only then are the games compiled. Messages already waiting are handled first, so a burst of
    // edits leads to one compile and not one for each keystroke.
    bool changed = std::any_of(games_.begin(), games_.end(),
                               [](const auto& entry) { return entry.second.dirty; });
    bytes.clear();
    ByteInput::Result result = input_.Read(bytes, changed ? 0 : -1);
    if (result == ByteInput::Result::End) break;
    if (result == ByteInput::Result::Timeout) {
      CompileChangedGames();
      continue;
    }
    reader_.Feed(bytes);
    std::string body;
    // One read may bring several messages or only a part of one, so messages are taken until the
    // reader needs more bytes. A bad frame is answered and the loop goes on with what follows.
    for (;;) {
      MessageReader::Status status = reader_.Next(body);
      if (status == MessageReader::Status::NeedMore) break;
      if (status == MessageReader::Status::BadFrame) {
        ReplyError(nullptr, kParseError, "bad message frame: " + body);
        continue;
      }
      Handle(body);
      // Messages behind "exit" in the same bytes are dropped. The status is 0 only if "shutdown"
      // came before, and the end of the input is judged the same way.
      if (exited_) return shutdown_ ? 0 : 1;
    }
  }
  return shutdown_ ? 0 : 1;
}

void LanguageServer::Handle(const std::string& body) {
  // Parsing without exceptions gives a discarded value for bad text. The error reply has a null
  // id, since no id could be read.
  Json message = Json::parse(body, nullptr, false);
  if (message.is_discarded()) {
    ReplyError(nullptr, kParseError, "the message is not JSON");
    return;
  }
  if (!message.is_object()) {
    ReplyError(nullptr, kInvalidRequest, "the message is not a JSON object");
    return;
  }
  Json id = message.contains("id") ? message["id"] : Json();
  bool isRequest = message.contains("id");
  // A null id is refused here too: the member is present, so the message counts as a request, but
  // an answer could not be matched to it.
  if (isRequest && !id.is_number_integer() && !id.is_string()) {
    ReplyError(nullptr, kInvalidRequest, "the id is neither a number nor a text");
    return;
  }
  if (!message.contains("method")) return;  // a response to a request of ours
  if (!message["method"].is_string()) {
    if (isRequest) ReplyError(id, kInvalidRequest, "the method is not a text");
    return;
  }
  std::string method = message["method"];
  Json params = message.contains("params") ? message["params"] : Json::object();
  // Bad parameters show up as JSON exceptions thrown by at() and get() anywhere below, so the
  // handlers need no checks of their own. Json::exception and bad_alloc must be caught before
  // std::exception, their base class. A notification that fails gets no reply, as it has no id to
  // answer to.
  try {
    Dispatch(method, id, params, isRequest);
  } catch (const Json::exception& error) {
    if (isRequest) ReplyError(id, kInvalidParams, std::string("bad parameters: ") + error.what());
  } catch (const std::bad_alloc&) {
    if (isRequest) ReplyError(id, kInternalError, "not enough memory");
  } catch (const std::exception& error) {
    // A fault of the server's own: the request fails, the server goes on.
    if (isRequest) ReplyError(id, kInternalError, std::string("internal error: ") + error.what());
  }
}

void LanguageServer::Dispatch(const std::string& method, const Json& id, const Json& params,
                              bool isRequest) {
  // Tested before the check for initialize, so a client can end the server at any time. Run sees
  // the flag once Handle returns.
  if (method == "exit") {
    exited_ = true;
    return;
  }
  if (method == "initialize") {
    if (!isRequest) return;
    initialized_ = true;
    Reply(id, Initialize(params));
    return;
  }
  // Until initialize has come, requests are refused and notifications dropped without a word.
  if (!initialized_) {
    if (isRequest) ReplyError(id, kServerNotInitialized, "initialize comes first");
    return;
  }
  if (method == "shutdown") {
    shutdown_ = true;
    if (isRequest) Reply(id, nullptr);
    return;
  }
  if (!isRequest) {
    if (method == "textDocument/didOpen") OpenDocument(params);
    if (method == "textDocument/didChange") ChangeDocument(params);
    if (method == "textDocument/didClose") CloseDocument(params);
    if (method == "textDocument/didSave") {
      // The notification is not traced to a game: every known game is compiled again, since the
      // saved file may be one that any of them reads.
      for (auto& [main, game] : games_) game.dirty = true;
    }
    return;  // other notifications ($/cancelRequest, initialized, ...) need nothing
  }
  // Only requests are refused after shutdown; "exit" and a repeated initialize or shutdown are
  // dealt with above.
  if (shutdown_) {
    ReplyError(id, kInvalidRequest, "the server is shutting down");
    return;
  }
  // A discarded value is Answer's sign for a method it does not know. It cannot be mistaken for a
  // real result, as null and an empty array are both proper answers.
  Json answer = Answer(method, params);
  if (answer.is_discarded()) {
    ReplyError(id, kMethodNotFound, "unknown method " + method);
    return;
  }
  Reply(id, std::move(answer));
}

nlohmann::json LanguageServer::Initialize(const Json& params) {
  // UTF-16 is the protocol's default and holds unless the client offers "utf-8". The choice
  // governs every column that is read or sent later, so the reply must name the same encoding.
  encoding_ = PositionEncoding::Utf16;
  if (params.is_object() && params.contains("capabilities")) {
    const Json& general = params["capabilities"].value("general", Json::object());
    if (general.is_object() && general.contains("positionEncodings") &&
        general["positionEncodings"].is_array()) {
      for (const Json& offered : general["positionEncodings"]) {
        if (offered == "utf-8") encoding_ = PositionEncoding::Utf8;
      }
    }
  }
  // The value 1 for "change" asks the client for whole texts; ApplyChange takes changes with a
  // range as well.
  Json capabilities = {
      {"positionEncoding", encoding_ == PositionEncoding::Utf8 ? "utf-8" : "utf-16"},
      {"textDocumentSync", {{"openClose", true}, {"change", 1}, {"save", true}}},
      {"hoverProvider", true},
      {"definitionProvider", true},
      {"referencesProvider", true},
      {"completionProvider", {{"triggerCharacters", {"=", " "}}}},
      {"documentSymbolProvider", true},
      {"workspaceSymbolProvider", true},
      {"codeActionProvider", true},
      {"semanticTokensProvider", {{"legend", SemanticTokensLegend()}, {"full", true}}}};
  return {{"capabilities", capabilities},
          {"serverInfo", {{"name", "zyk-lsp"}, {"version", kVersion}}}};
}

void LanguageServer::OpenDocument(const Json& params) {
  const Json& item = params.at("textDocument");
  std::string uri = item.at("uri");
  std::optional<std::string> path = PathOfUri(uri);
  // A URI that stands for no path is ignored, so its document is not kept and later requests for
  // it get the empty answer.
  if (!path) return;
  Document& document = documents_[uri];
  document = {uri, *path, item.at("text").get<std::string>(), item.value("version", 0L)};
  MarkDirty(document.path);
}

void LanguageServer::ChangeDocument(const Json& params) {
  Document* document = FindDocument(params);
  if (document == nullptr) return;
  // The changes apply in order, each to the text the one before it left. MarkDirty comes after
  // them, because GameOf may read the open texts to find the game.
  for (const Json& change : params.at("contentChanges")) {
    ApplyChange(document->text, change, encoding_);
  }
  document->version = params.at("textDocument").value("version", document->version);
  MarkDirty(document->path);
}

void LanguageServer::CloseDocument(const Json& params) {
  Document* document = FindDocument(params);
  if (document == nullptr) return;
  // The path is copied because erasing the document destroys it. Erasing has to come before
  // MarkDirty, so that the search for the game reads the disk and no longer the closed text.
  std::string path = document->path;
  documents_.erase(document->uri);
  // The game is compiled again from the file on the disk.
  MarkDirty(path);
}

Document* LanguageServer::FindDocument(const Json& params) {
  // Returns null and does not throw for missing or odd members and for a document that is not
  // open. The pointer leads into documents_ and ends with the document's entry.
  if (!params.is_object() || !params.contains("textDocument")) return nullptr;
  const Json& item = params["textDocument"];
  if (!item.is_object() || !item.contains("uri") || !item["uri"].is_string()) return nullptr;
  auto found = documents_.find(item["uri"].get<std::string>());
  return found == documents_.end() ? nullptr : &found->second;
}

std::map<std::string, std::string> LanguageServer::OpenTexts() const {
  std::map<std::string, std::string> texts;
  for (const auto& [uri, document] : documents_) texts[document.path] = document.text;
  return texts;
}

std::string LanguageServer::FileText(const std::string& path) {
  // An open document wins over the disk, so unsaved include lines count when a game is looked for.
  // A file that cannot be opened gives an empty text, just as an empty file does.
  for (const auto& [uri, document] : documents_) {
    if (document.path == path) return document.text;
  }
  int error = 0;
  auto file = host_.files().OpenText(path, error);
  std::string text;
  if (file == nullptr) return text;
  std::string line;
  while (file->ReadLine(line)) {
    text += line;
    text += '\n';
  }
  return text;
}

std::string LanguageServer::UriOf(const std::string& path) const {
  for (const auto& [uri, document] : documents_) {
    if (document.path == path) return uri;
  }
  return UriOfPath(path);
}

AnswerContext LanguageServer::ContextOf(const Game& game, const std::string& path) const {
  auto uriOf = [this](const std::string& name) { return UriOf(name); };
  // The index -1 stands for no particular file, as when findings or workspace symbols are gathered
  // for the whole game. The game must have an analysis; the context refers to it without owning
  // it, so it must not be kept past the next compile.
  int file = path.empty() ? -1 : game.analysis->index->FileIndex(path);
  return {*game.analysis, help_, encoding_, uriOf, path, file};
}

std::vector<std::string> LanguageServer::FilesOfDirectory(const std::string& directory,
                                                          std::string_view extension) const {
  std::vector<std::string> found;
  for (const std::string& file : ListDirectory(directory)) {
    if (ExtensionOf(file) == extension) found.push_back(directory + "/" + file);
  }
  // Open documents are added because a new one may not be on the disk yet. `extension` must be in
  // upper case to match what ExtensionOf gives.
  for (const auto& [uri, document] : documents_) {
    if (DirectoryOf(document.path) == directory && ExtensionOf(document.path) == extension) {
      found.push_back(document.path);
    }
  }
  std::sort(found.begin(), found.end());
  // A file both open and on the disk is listed twice; unique drops only neighbours, so the sort
  // has to come first.
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

std::string LanguageServer::GameOf(const std::string& path) {
  // Known games come first: an analysis shows what a compile really read, which is surer and
  // cheaper than scanning the directory's texts.
  for (const auto& [main, game] : games_) {
    if (main == path || (game.analysis != nullptr && game.analysis->Reads(path))) return main;
  }
  std::string directory = DirectoryOf(path);
  std::string name = Upper(FileNameOf(path));
  std::vector<std::string> sources = FilesOfDirectory(directory, ".FNS");
  // An include file: the game source that includes it.
  for (const std::string& source : sources) {
    if (Upper(FileNameOf(source)) == name) continue;
    if (TextIncludes(FileText(source), "INCLUDE", ".FNS", name)) return source;
  }
  // Reached only when no other source in the directory includes the file: a .FNS file is then a
  // game of its own, and anything else is looked up as a message text. An include must not get
  // here, or it would be compiled alone.
  if (ExtensionOf(path) == ".FNS") return path;
  return GameOfText(sources, FilesOfDirectory(directory, ".TXT"), name);
}

std::string LanguageServer::GameOfText(const std::vector<std::string>& sources,
                                       const std::vector<std::string>& texts, std::string name) {
  // The game source of the text's base name, or of the text that includes it.
  for (int depth = 0; depth < 2; ++depth) {
    for (const std::string& source : sources) {
      if (BaseOf(source) == BaseOf(name)) return source;
    }
    auto includer = std::find_if(texts.begin(), texts.end(), [&](const std::string& text) {
      return Upper(FileNameOf(text)) != name &&
             TextIncludes(FileText(text), ".INCLUDE", ".TXT", name);
    });
    if (includer == texts.end()) break;
    name = Upper(FileNameOf(*includer));
  }
  return {};
}

Game* LanguageServer::GameForPath(const std::string& path) {
  std::string main = GameOf(path);
  if (main.empty()) return nullptr;
  Game& game = games_[main];
  game.mainFile = main;
  // Compiles at once, without waiting for a quiet moment, so a request is answered from the latest
  // texts.
  if (game.dirty || game.analysis == nullptr) Compile(game);
  return &game;
}

void LanguageServer::MarkDirty(const std::string& path) {
  // GameOf names one game, whose entry is made here if it is new; nothing is compiled yet.
  std::string main = GameOf(path);
  if (main.empty()) return;
  Game& game = games_[main];
  game.mainFile = main;
  game.dirty = true;
  // Every other game that reads the file is affected too.
  for (auto& [other, entry] : games_) {
    if (entry.analysis != nullptr && entry.analysis->Reads(path)) entry.dirty = true;
  }
}

void LanguageServer::Compile(Game& game) {
  // The old analysis goes first, so that two are never held at once.
  game.analysis.reset();
  // Cleared before the attempt, so that a compile that fails does not leave the game dirty and
  // make Run try it again without end.
  game.dirty = false;
  try {
    game.analysis = AnalyzeGame(host_.files(), game.mainFile, OpenTexts());
    // Inside the try as well: a fault while sending the findings also drops the analysis.
    Publish(game);
  } catch (const std::exception&) {
    // A fault of the server's own leaves the game without an analysis until its next change.
    game.analysis.reset();
  }
}

void LanguageServer::CompileChangedGames() {
  for (auto& [main, game] : games_) {
    if (game.dirty) Compile(game);
  }
}

void LanguageServer::Publish(Game& game) {
  // `sent` gathers the files of this round; game.published still holds those of the last one.
  // Files in the old list but not in the new get an empty array, because the client keeps showing
  // findings until told otherwise.
  std::vector<std::string> sent;
  for (auto& [path, diagnostics] : DiagnosticsByFile(ContextOf(game))) {
    Json params = {{"uri", UriOf(path)}, {"diagnostics", std::move(diagnostics)}};
    // An open document's version goes along, so the client can tell which text the findings belong
    // to; files that are not open have none.
    for (const auto& [uri, document] : documents_) {
      if (document.path == path) params["version"] = document.version;
    }
    Notify("textDocument/publishDiagnostics", std::move(params));
    sent.push_back(path);
  }
  // A file no longer read keeps no findings.
  for (const std::string& path : game.published) {
    if (std::find(sent.begin(), sent.end(), path) != sent.end()) continue;
    Notify("textDocument/publishDiagnostics",
           {{"uri", UriOf(path)}, {"diagnostics", Json::array()}});
  }
  game.published = std::move(sent);
}

nlohmann::json LanguageServer::WorkspaceSymbols(const Json& params) {
  std::string query = params.value("query", std::string());
  Json symbols = Json::array();
  // Called for its effect: it adds and compiles the games of open documents not met before, so the
  // loop below sees them. The pointers are not needed.
  for (const auto& [uri, document] : documents_) GameForPath(document.path);
  for (auto& [main, game] : games_) {
    if (game.dirty) Compile(game);
    if (game.analysis == nullptr) continue;
    AddWorkspaceSymbols(ContextOf(game), query, symbols);
  }
  return symbols;
}

nlohmann::json LanguageServer::Answer(const std::string& method, const Json& params) {
  static const std::vector<std::string> kPositioned = {
      "textDocument/hover", "textDocument/definition", "textDocument/references",
      "textDocument/completion"};
  static const std::vector<std::string> kWholeFile = {
      "textDocument/documentSymbol", "textDocument/semanticTokens/full", "textDocument/codeAction"};
  bool positioned = std::find(kPositioned.begin(), kPositioned.end(), method) != kPositioned.end();
  bool wholeFile = std::find(kWholeFile.begin(), kWholeFile.end(), method) != kWholeFile.end();
  if (method == "workspace/symbol") return WorkspaceSymbols(params);
  if (!positioned && !wholeFile) return Json(Json::value_t::discarded);
  // The empty answer has to take the shape the method promises: null for hover and definition, an
  // object with empty data for semantic tokens, and an empty array for the others.
  Json empty = method == "textDocument/hover" || method == "textDocument/definition"
                   ? Json(nullptr)
                   : Json::array();
  if (method == "textDocument/semanticTokens/full") empty = {{"data", Json::array()}};
  // A request without a document's URI is refused (as bad parameters); one for a file that is
  // not open gets the empty answer.
  params.at("textDocument").at("uri").get<std::string>();
  Document* document = FindDocument(params);
  if (document == nullptr) return empty;
  // This may compile the game, and then its findings go out before the answer does.
  Game* game = GameForPath(document->path);
  if (game == nullptr || game->analysis == nullptr) return empty;
  AnswerContext context = ContextOf(*game, document->path);
  // The directory scan can assign a file to a game whose compile did not read it, for instance
  // because it stopped early; there are then no lines to answer from.
  if (context.Lines() == nullptr) return empty;
  if (method == "textDocument/documentSymbol") return DocumentSymbols(context);
  if (method == "textDocument/semanticTokens/full") return SemanticTokens(context);
  if (method == "textDocument/codeAction") {
    const Json& range = params.at("range");
    return CodeActions(context, range.at("start").at("line").get<long>(),
                       range.at("end").at("line").get<long>());
  }
  const Json& position = params.at("position");
  long line = position.at("line").get<long>();
  // The client counts characters in the agreed encoding, the analysis bytes, so the column is
  // converted once here for all the methods below.
  long column = context.ByteColumnAt(line, position.at("character").get<long>());
  if (method == "textDocument/hover") return Hover(context, line, column);
  if (method == "textDocument/definition") return Definition(context, line, column);
  if (method == "textDocument/references") {
    // A request that does not say whether it wants the declaration gets it.
    bool declaration = params.value("context", Json::object()).value("includeDeclaration", true);
    return References(context, line, column, declaration);
  }
  return Completion(context, line, column);
}

}  // namespace zyk::lsp
