#pragma once

#include <cstdint>
#include <pf/ImageRep.h>
#include <string>
#include <string_view>
#include <vector>

namespace pf::detail {

enum class ImageFormat { Unknown, PNG, TIFF, EPS };

// The format the first bytes announce.
ImageFormat sniffImageFormat(std::string_view bytes);

// Each answers empty and sets `error` when the data cannot be read.
std::vector<Ref<BitmapImageRep>> readPNG(std::string_view bytes, std::string& error);
std::vector<Ref<BitmapImageRep>> readTIFF(std::string_view bytes, std::string& error);
std::vector<std::uint8_t> writeTIFF(const std::vector<Ref<BitmapImageRep>>&);

// The largest bitmap read, in pixels each way and in all; larger pictures are refused, not allocated.
inline constexpr int maximumImageSide = 32767;
inline constexpr long long maximumImagePixels = 1LL << 28;

} // namespace pf::detail
