#include "inspector/markup_text.h"

namespace zyk::inspector {
namespace {

bool IsControl(unsigned char code) {
  if (code == '\t' || code == '\n') return false;
  return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

}  // namespace

void AppendMarkupText(std::string& out, std::string_view latin1) {
  for (char c : latin1) {
    switch (c) {
      case '&': out += "&amp;"; continue;
      case '<': out += "&lt;"; continue;
      case '>': out += "&gt;"; continue;
      case '"': out += "&quot;"; continue;
      case '\'': out += "&#39;"; continue;
      default: break;
    }
    AppendUtf8(out, c);
  }
}

void AppendUtf8(std::string& out, char latin1) {
  unsigned char code = static_cast<unsigned char>(latin1);
  if (IsControl(code)) {
    out += "\xEF\xBF\xBD";
  } else if (code < 0x80) {
    out += latin1;
  } else {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string MarkupText(std::string_view latin1) {
  std::string out;
  AppendMarkupText(out, latin1);
  return out;
}

}  // namespace zyk::inspector
