// Buffered raw writes with retry on interruption and partial writes.
#include "cli/ResultWriter.h"

#include <unistd.h>

#include <cerrno>

namespace trawlix {

// Collects output in memory and passes it to the descriptor when the next piece would exceed the
// capacity. The first write error is kept and makes every later call return false. Destruction
// does not flush, so the owner must call Flush last.
ResultWriter::ResultWriter(int fd, std::size_t capacity) : fd_(fd), capacity_(capacity) {
  buffer_.reserve(capacity_);
}

bool ResultWriter::WriteLine(std::string_view folder, std::string_view name) {
  if (Failed()) return false;
  const std::size_t size = folder.size() + name.size() + 1;
  if (buffer_.size() + size > capacity_ && !Flush()) return false;
  buffer_.append(folder);
  buffer_.append(name);
  buffer_.push_back('\n');
  return true;
}

bool ResultWriter::Write(std::string_view bytes) {
  if (Failed()) return false;
  if (buffer_.size() + bytes.size() > capacity_ && !Flush()) return false;
  // The buffer was emptied just above, so writing a large block directly keeps the byte order.
  if (bytes.size() > capacity_) return WriteAll(bytes.data(), bytes.size());
  buffer_.append(bytes);
  return true;
}

bool ResultWriter::Flush() {
  if (Failed()) return false;
  const bool written = WriteAll(buffer_.data(), buffer_.size());
  buffer_.clear();
  return written;
}

bool ResultWriter::WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd_, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write of zero bytes sets no errno; EIO stands in so that Failed still turns true.
      error_ = written < 0 ? errno : EIO;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace trawlix
