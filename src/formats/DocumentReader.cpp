/*
 * Opens a file, makes sure it is a regular one, sniffs its head to choose a kind and hands the
 * descriptor to the reader for that kind. ReadDocumentFile ends in ReadDocumentText, which also
 * serves callers that already hold a descriptor and know the kind; exceptions from the readers are
 * turned into results there.
 */
#include "formats/DocumentReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "formats/PdfText.h"
#include "formats/RtfText.h"
#include "formats/ZipDocumentText.h"

namespace trawlix::formats {

namespace {

ReadResult Dispatch(int fd, DocumentKind kind, const TextSink& sink, const ReadLimits& limits) {
  switch (kind) {
    case DocumentKind::None:
      return ReadResult{ReadStatus::NotADocument, ReadLimit::None, {}, 0};
    case DocumentKind::Pdf:
      return ReadPdfFile(fd, sink, limits);
    case DocumentKind::OfficeOpenXml:
      return ReadZipDocumentText(fd, ZipDocumentKind::OfficeOpenXml, sink, limits);
    case DocumentKind::OpenDocument:
      return ReadZipDocumentText(fd, ZipDocumentKind::OpenDocument, sink, limits);
    case DocumentKind::Epub:
      return ReadZipDocumentText(fd, ZipDocumentKind::Epub, sink, limits);
    case DocumentKind::Rtf:
      return ReadRtfFile(fd, sink, limits);
  }
  return ReadResult{ReadStatus::NotADocument, ReadLimit::None, {}, 0};
}

// Closes the descriptor on every way out of ReadDocumentFile. Copying is deleted because two
// owners would close the same number twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

ReadResult ReadDocumentText(int fd, DocumentKind kind, const TextSink& sink,
                            const ReadLimits& limits) {
  try {
    return Dispatch(fd, kind, sink, limits);
  } catch (const std::bad_alloc&) {
    // Running out of memory is reported under the unpacked-bytes bound, although no count was
    // compared with it.
    return ReadResult{ReadStatus::TooLarge, ReadLimit::UnpackedBytes, {}, 0};
  } catch (...) {
    return ReadResult{ReadStatus::Damaged, ReadLimit::None, {}, 0};
  }
}

ReadResult ReadDocumentFile(const std::string& path, const TextSink& sink,
                            const ReadLimits& limits) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; only regular files are read.
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) return ReadResult{ReadStatus::Unreadable, ReadLimit::None, {}, errno};
  struct stat status;
  if (fstat(file.get(), &status) != 0) {
    // errno is copied into the result before the destructor's close can change it.
    return ReadResult{ReadStatus::Unreadable, ReadLimit::None, {}, errno};
  }
  if (!S_ISREG(status.st_mode)) return ReadResult{ReadStatus::NotADocument, ReadLimit::None, {}, 0};
  char head[kDocumentSniffBytes];
  ssize_t got;
  do {
    // pread leaves the descriptor's position at the start; a signal may interrupt it before any
    // byte arrives, hence the loop.
    got = pread(file.get(), head, sizeof head, 0);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return ReadResult{ReadStatus::Unreadable, ReadLimit::None, {}, errno};
  // Only the bytes really read are passed on, so an empty file gives an empty view and the kind
  // None.
  const DocumentKind kind =
      DocumentKindOf(path, std::string_view(head, static_cast<std::size_t>(got)));
  return ReadDocumentText(file.get(), kind, sink, limits);
}

}  // namespace trawlix::formats
