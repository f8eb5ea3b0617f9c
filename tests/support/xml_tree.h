// XmlTree: a parsed XML document (by expat) as a flat list of elements, for tests that check
// that written markup is well-formed and find elements by their attributes.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zyk::testing {

struct XmlElement {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;    // character data directly inside the element
  std::string within;  // all character data inside it, its descendants' too, in order
  int parent = -1;     // index in XmlTree::elements
  int depth = 0;

  std::string Attribute(const std::string& key) const;
  bool Has(const std::string& key) const { return attributes.count(key) != 0; }
};

struct XmlTree {
  std::vector<XmlElement> elements;  // in document order
  std::string error;                 // empty when the text is well-formed

  // The elements named `name` (any when empty) whose attribute `key` equals `value`.
  std::vector<const XmlElement*> Find(const std::string& name, const std::string& key = "",
                                      const std::string& value = "") const;
};

XmlTree ParseXml(const std::string& text);

}  // namespace zyk::testing
