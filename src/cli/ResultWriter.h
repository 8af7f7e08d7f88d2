// A buffered writer of raw result lines to a file descriptor. Paths are
// bytes, not text, so nothing is converted; lines leave in large blocks.
#pragma once

#include <string>
#include <string_view>

namespace trawlix {

class ResultWriter {
 public:
  explicit ResultWriter(int fd, std::size_t capacity = 256 * 1024);
  ResultWriter(const ResultWriter&) = delete;
  ResultWriter& operator=(const ResultWriter&) = delete;

  // Appends folder + name + "\n"; answers false once any write has failed,
  // after which nothing more is written.
  bool WriteLine(std::string_view folder, std::string_view name);
  // Appends bytes as they are; the same answer as WriteLine.
  bool Write(std::string_view bytes);
  // Writes out what is buffered; answers false when a write failed.
  bool Flush();

  bool Failed() const { return error_ != 0; }
  // The errno of the failed write (EPIPE when the reader went away), or 0.
  int Error() const { return error_; }

 private:
  bool WriteAll(const char* data, std::size_t size);

  int fd_;
  std::size_t capacity_;
  std::string buffer_;
  int error_ = 0;
};

}  // namespace trawlix
