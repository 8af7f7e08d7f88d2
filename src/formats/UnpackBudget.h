// Counts the bytes a reader unpacks against its bounds: in all, in one part,
// and as a ratio to the size of the document on disk (a zip bomb unpacks a
// thousand times its size; real documents rarely a tenth of that).
#pragma once

#include <cstdint>

#include "formats/DocumentText.h"

namespace trawlix::formats {

class UnpackBudget {
 public:
  UnpackBudget(const ReadLimits& limits, std::uint64_t packedSize);

  // Starts a part of `declaredSize` bytes (0 when unknown): answers the bound
  // it would break if declared honestly, or None.
  ReadLimit StartPart(std::uint64_t declaredSize = 0);
  // Counts `bytes` more of the current part: the bound they break, or None.
  ReadLimit Take(std::uint64_t bytes);

  std::uint64_t Total() const { return total_; }

 private:
  ReadLimit Check(std::uint64_t total, std::uint64_t part) const;

  const ReadLimits& limits_;
  std::uint64_t packedSize_;
  std::uint64_t total_ = 0;
  std::uint64_t part_ = 0;
};

}  // namespace trawlix::formats
