/*
 * Walks a zip's members over a file descriptor and hands out their unpacked bytes. Next() must
 * succeed before Read() or ReadAll(), which work on the member it reached; calling Next() again
 * skips whatever was left unread. The first failure is kept in failure_ and stops all later calls.
 * budget_ is asked twice: with the declared size before a member's first byte, and with the bytes
 * delivered after each read.
 */
#include "formats/ZipMembers.h"

#include <archive.h>
#include <archive_entry.h>
#include <unistd.h>

#include <cerrno>

namespace trawlix::formats {

ZipMembers::ZipMembers(int fd, std::uint64_t packedSize, const ReadLimits& limits)
    : limits_(limits), budget_(limits, packedSize) {
  // libarchive reads from the descriptor's current offset, so it must be rewound first. The result
  // is set directly because Fail() carries no errno.
  if (lseek(fd, 0, SEEK_SET) < 0) {
    failure_ = ReadResult{ReadStatus::Unreadable, ReadLimit::None, {}, errno};
    return;
  }
  archive_ = archive_read_new();
  if (!archive_) {
    Fail(ReadStatus::Unreadable);
    return;
  }
  // Zip alone: a document named .docx that is really a tar is damaged, not a tar.
  archive_read_support_format_zip(archive_);
  if (archive_read_open_fd(archive_, fd, 64 * 1024) != ARCHIVE_OK) Fail(ReadStatus::Damaged);
}

ZipMembers::~ZipMembers() {
  if (archive_) archive_read_free(archive_);
}

void ZipMembers::Fail(ReadStatus status, ReadLimit limit) {
  // The first failure wins, so a later one cannot hide the cause.
  if (failure_.status != ReadStatus::Complete) return;
  failure_.status = status;
  failure_.limit = limit;
  failure_.part = name_;
}

bool ZipMembers::Next() {
  if (failure_.status != ReadStatus::Complete || !archive_) return false;
  const int status = archive_read_next_header(archive_, &entry_);
  if (status == ARCHIVE_EOF) return false;
  if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
    Fail(ReadStatus::Damaged);
    return false;
  }
  const char* utf8 = archive_entry_pathname_utf8(entry_);
  const char* raw = utf8 ? utf8 : archive_entry_pathname(entry_);
  name_ = raw ? raw : "";
  started_ = false;
  // Counted per header, so skipped members count too: with a bound of 3 the fourth one fails.
  if (++members_ > limits_.maxMembers) {
    Fail(ReadStatus::TooLarge, ReadLimit::Members);
    return false;
  }
  return true;
}

int ZipMembers::Read(char* buffer, int length) {
  if (failure_.status != ReadStatus::Complete || !entry_) return -1;
  if (!started_) {
    started_ = true;
    // Checked on the first read, not in Next(), so an encrypted member nobody reads does no harm.
    if (archive_entry_is_data_encrypted(entry_) > 0) {
      Fail(ReadStatus::Encrypted);
      return -1;
    }
    const std::uint64_t declared = archive_entry_size_is_set(entry_)
                                       ? static_cast<std::uint64_t>(archive_entry_size(entry_))
                                       : 0;
    if (const ReadLimit limit = budget_.StartPart(declared); limit != ReadLimit::None) {
      Fail(ReadStatus::TooLarge, limit);
      return -1;
    }
  }
  const la_ssize_t got = archive_read_data(archive_, buffer, static_cast<std::size_t>(length));
  if (got < 0) {
    // libarchive names a member it cannot decrypt only in its message.
    Fail(archive_entry_is_encrypted(entry_) > 0 ? ReadStatus::Encrypted : ReadStatus::Damaged);
    return -1;
  }
  // The declared size may lie: the bytes actually unpacked are what count.
  if (const ReadLimit limit = budget_.Take(static_cast<std::uint64_t>(got));
      limit != ReadLimit::None) {
    Fail(ReadStatus::TooLarge, limit);
    return -1;
  }
  return static_cast<int>(got);
}

bool ZipMembers::ReadAll(std::string& out, std::size_t maxBytes) {
  out.clear();
  char buffer[16 * 1024];
  for (;;) {
    const int got = Read(buffer, sizeof buffer);
    if (got < 0) return false;
    if (got == 0) return true;
    out.append(buffer, static_cast<std::size_t>(got));
    // Checked after appending: exactly `maxBytes` passes, and on failure `out` holds a partial
    // member, up to one buffer over the bound.
    if (out.size() > maxBytes) {
      Fail(ReadStatus::TooLarge, ReadLimit::PartBytes);
      return false;
    }
  }
}

}  // namespace trawlix::formats
