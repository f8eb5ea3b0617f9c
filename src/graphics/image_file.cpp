/*
 * Packs the header fields into fixed byte positions of one record and unpacks them from the same
 * positions, and converts between slot numbers, record numbers and image counts.
 */
#include "graphics/image_file.h"
#include "util/little_endian.h"

namespace zyk {
namespace {

// Byte positions in record 0. Segment and offset take two bytes each; moving any position would
// misread existing files.
constexpr size_t kLinesAt = 1;
constexpr size_t kSegmentAt = 2;
constexpr size_t kOffsetAt = 4;
constexpr size_t kRecordsPerImageAt = 6;
constexpr size_t kEntryFlagsAt = 7;
constexpr size_t kFormatMarkAt = 8;

uint8_t ByteAt(std::string_view record, size_t at) {
  return at < record.size() ? static_cast<uint8_t>(record[at]) : 0;
}

}  // namespace

std::string EncodeImageHeader(const ImageFileHeader& header) {
  std::string record(kImageRecordSize, '\0');
  record[kLinesAt] = static_cast<char>(header.lines);
  PutWord(record, kSegmentAt, header.segment);
  PutWord(record, kOffsetAt, header.offset);
  record[kRecordsPerImageAt] = static_cast<char>(header.recordsPerImage);
  record[kEntryFlagsAt] = static_cast<char>(header.entryFlags);
  record[kFormatMarkAt] = static_cast<char>(header.formatMark);
  return record;
}

ImageFileHeader DecodeImageHeader(std::string_view record) {
  ImageFileHeader header;
  header.lines = ByteAt(record, kLinesAt);
  header.segment = WordAt(record, kSegmentAt);
  header.offset = WordAt(record, kOffsetAt);
  header.recordsPerImage = ByteAt(record, kRecordsPerImageAt);
  header.entryFlags = ByteAt(record, kEntryFlagsAt);
  header.formatMark = ByteAt(record, kFormatMarkAt);
  return header;
}

int64_t FirstRecordOfSlot(int64_t slot, int recordsPerImage) {
  // Record 0 is the header, hence the + 1: slot 3 with R = 4 starts at record 9.
  return (slot - 1) * recordsPerImage + 1;
}

int64_t ImageCount(int64_t records, int recordsPerImage) {
  if (recordsPerImage <= 0 || records <= 1) return 0;
  int64_t imageRecords = records - 1;
  // Adding half a divisor rounds to nearest: 7 image records with R = 2 give (14 + 2) / 4 = 4.
  return (2 * imageRecords + recordsPerImage) / (2 * recordsPerImage);
}

}  // namespace zyk
