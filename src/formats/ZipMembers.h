// The members of a zip-based document, one after the other, through
// libarchive: each member is read as a stream and counted against the read's
// bounds, so a zip bomb stops at the bound, not when memory runs out.
#pragma once

#include <cstdint>
#include <string>

#include "formats/DocumentText.h"
#include "formats/UnpackBudget.h"

struct archive;
struct archive_entry;

namespace trawlix::formats {

class ZipMembers {
 public:
  // Reads the zip open at `fd` from its start; `packedSize` is its size on disk.
  ZipMembers(int fd, std::uint64_t packedSize, const ReadLimits& limits);
  ~ZipMembers();
  ZipMembers(const ZipMembers&) = delete;
  ZipMembers& operator=(const ZipMembers&) = delete;

  // Moves to the next member: false at the end (Failure() is then Complete)
  // or when the zip cannot be read on.
  bool Next();
  const std::string& Name() const { return name_; }

  // Reads up to `length` bytes of the current member: the count, 0 at its
  // end, -1 when it cannot go on (Failure() tells why).
  int Read(char* buffer, int length);
  // The whole of the current member, when it holds at most `maxBytes`.
  bool ReadAll(std::string& out, std::size_t maxBytes);

  const ReadResult& Failure() const { return failure_; }

 private:
  void Fail(ReadStatus status, ReadLimit limit = ReadLimit::None);

  struct archive* archive_ = nullptr;
  struct archive_entry* entry_ = nullptr;
  const ReadLimits& limits_;
  UnpackBudget budget_;
  std::string name_;
  std::uint64_t members_ = 0;
  bool started_ = false;  // whether the current member's first bytes were asked for
  ReadResult failure_;
};

}  // namespace trawlix::formats
