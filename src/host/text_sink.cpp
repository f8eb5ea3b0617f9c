/*
 * Writes each text at a running offset, just behind the last.
 */
#include "host/text_sink.h"

#include "host/host.h"

namespace zyk {

void FileSink::Write(std::string_view text) {
  file_.Write(offset_, text);
  offset_ += static_cast<int64_t>(text.size());
}

}  // namespace zyk
