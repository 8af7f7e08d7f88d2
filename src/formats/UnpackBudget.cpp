/*
 * Keeps running counts of unpacked bytes and answers the first bound they break: part size, then
 * overall size, then ratio.
 */
#include "formats/UnpackBudget.h"

namespace trawlix::formats {

UnpackBudget::UnpackBudget(const ReadLimits& limits, std::uint64_t packedSize)
    : limits_(limits), packedSize_(packedSize == 0 ? 1 : packedSize) {}

ReadLimit UnpackBudget::StartPart(std::uint64_t declaredSize) {
  part_ = 0;
  return Check(total_ + declaredSize, declaredSize);
}

ReadLimit UnpackBudget::Take(std::uint64_t bytes) {
  total_ += bytes;
  part_ += bytes;
  return Check(total_, part_);
}

ReadLimit UnpackBudget::Check(std::uint64_t total, std::uint64_t part) const {
  if (part > limits_.maxPartBytes) return ReadLimit::PartBytes;
  if (total > limits_.maxUnpackedBytes) return ReadLimit::UnpackedBytes;
  // The division rounds down: with an allowance of 100, a packed size of 10 and a maxRatio of 5,
  // 149 passes and 150 breaks it.
  if (total > limits_.ratioAllowance &&
      (total - limits_.ratioAllowance) / packedSize_ >= limits_.maxRatio) {
    return ReadLimit::Ratio;
  }
  return ReadLimit::None;
}

}  // namespace trawlix::formats
