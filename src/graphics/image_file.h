// The graphics image file: 256-byte records, the header in record 0 and fixed-size image
// slots after it. Owns the header's byte layout and the slot arithmetic.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zyk {

constexpr size_t kImageRecordSize = 256;
// Record numbers of an image file are signed 16-bit: the last record a slot may use.
constexpr int64_t kLastImageRecord = 32767;

// Entry flags: the notation each value was typed in, and so is shown in.
namespace image_flags {
constexpr uint8_t kSizeInHex = 0x01;
constexpr uint8_t kSegmentInHex = 0x02;
constexpr uint8_t kOffsetInHex = 0x04;
}  // namespace image_flags

struct ImageFileHeader {
  uint8_t lines = 0;            // height on the screen in text lines
  uint16_t segment = 0;         // memory segment the image is meant for
  uint16_t offset = 0;          // memory offset the image is meant for
  uint8_t recordsPerImage = 0;  // R: 256-byte records of one image
  uint8_t entryFlags = 0;
  uint8_t formatMark = 0;  // 0 in every file this tool accepts
};

// Record 0 of the file; every byte that carries no field is 0.
std::string EncodeImageHeader(const ImageFileHeader& header);
// The fields of a full header record.
ImageFileHeader DecodeImageHeader(std::string_view record);

// The first record of slot k (k >= 1): (k-1)*R+1.
int64_t FirstRecordOfSlot(int64_t slot, int recordsPerImage);

// The number of images a file of `records` records holds, (records - 1) / R rounded to
// the nearest whole number; 0 for a file with no image records or R = 0.
int64_t ImageCount(int64_t records, int recordsPerImage);

}  // namespace zyk
