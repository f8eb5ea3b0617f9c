/*
 * Turns expat's callbacks into a flat list of elements. ParseXml hands a ParseState to the
 * handlers, whose stack of open elements tells OnStart the parent and OnText where character data
 * belongs; the stack holds indices because a growing vector moves its elements.
 */
#include "support/xml_tree.h"

#include <expat.h>

#include <string_view>

namespace zyk::testing {
namespace {

struct ParseState {
  XmlTree* tree;
  std::vector<int> open;
};

void OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* state = static_cast<ParseState*>(data);
  XmlElement element;
  element.name = name;
  for (int i = 0; attributes[i] != nullptr; i += 2) {
    element.attributes[attributes[i]] = attributes[i + 1];
  }
  // Read before the push, while the stack still ends with the parent: the root gets parent -1 and
  // depth 0, its child parent 0 and depth 1.
  element.parent = state->open.empty() ? -1 : state->open.back();
  element.depth = static_cast<int>(state->open.size());
  state->tree->elements.push_back(element);
  state->open.push_back(static_cast<int>(state->tree->elements.size()) - 1);
}

void OnEnd(void* data, const XML_Char*) { static_cast<ParseState*>(data)->open.pop_back(); }

// expat may deliver one run of text in several pieces, hence the appending. An element holding x,
// a child with y, then z ends up with text xz and within xyz.
void OnText(void* data, const XML_Char* text, int length) {
  auto* state = static_cast<ParseState*>(data);
  if (state->open.empty()) return;
  std::string_view chunk(text, static_cast<size_t>(length));
  state->tree->elements[static_cast<size_t>(state->open.back())].text += chunk;
  for (int open : state->open) state->tree->elements[static_cast<size_t>(open)].within += chunk;
}

}  // namespace

std::string XmlElement::Attribute(const std::string& key) const {
  auto at = attributes.find(key);
  return at == attributes.end() ? "" : at->second;
}

// A missing attribute reads as empty, so a key with an empty value also finds elements that lack
// it. The pointers hold only while elements is left unchanged.
std::vector<const XmlElement*> XmlTree::Find(const std::string& name, const std::string& key,
                                             const std::string& value) const {
  std::vector<const XmlElement*> found;
  for (const XmlElement& element : elements) {
    if (!name.empty() && element.name != name) continue;
    if (!key.empty() && element.Attribute(key) != value) continue;
    found.push_back(&element);
  }
  return found;
}

XmlTree ParseXml(const std::string& text) {
  XmlTree tree;
  ParseState state{&tree, {}};
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  // The final 1 says that no more text follows, so an element left open is an error. Elements read
  // before an error stay in the tree.
  if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_ERROR) {
    tree.error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                 std::to_string(XML_GetCurrentLineNumber(parser));
  }
  XML_ParserFree(parser);
  return tree;
}

}  // namespace zyk::testing
