/*
 * Converts the header fields to and from their 84-byte record, both ways driven by
 * header_field::kAll.
 */
#include "util/data_file_layout.h"

#include "util/little_endian.h"

namespace zyk {

std::string EncodeDataFileHeader(const DataFileHeader& header) {
  std::string bytes(header_field::kFirstAt, '\0');
  // The offsets are not used here, so kAll must list the fields in offset order without gaps.
  for (const HeaderField& field : header_field::kAll) AppendWord(bytes, header.*field.member);
  bytes.append(kHeaderBytes - bytes.size(), '\0');
  return bytes;
}

DataFileHeader DecodeDataFileHeader(std::string_view record) {
  DataFileHeader header;
  for (const HeaderField& field : header_field::kAll) {
    header.*field.member = WordAt(record, field.offset);
  }
  return header;
}

}  // namespace zyk
