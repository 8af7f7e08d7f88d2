// Buffered, all-or-nothing writing of export files.
#include "core/actions/ExportFile.h"

#include <sys/stat.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "platform/AtomicFile.h"

namespace trawlix {
namespace {

// Small writes gather in a 64 KiB buffer and reach the temporary file in blocks, while blocks of
// that size or more are written straight through. Write and Flush return nothing: the first
// failure stays in failure_, turns later writes into no-ops and stops Commit from replacing the
// target. Open has to succeed before anything is written, and Commit or Cancel then ends the
// export.
constexpr qsizetype kBufferSize = 1 << 16;

}  // namespace

ExportFile::ExportFile(const QString& path) : file_(path) {
  buffer_.reserve(kBufferSize);
}

bool ExportFile::Open(QString* error) {
  if (file_.open(QIODevice::WriteOnly)) return true;
  if (error) {
    *error = QStringLiteral("Cannot create \"%1\": %2").arg(file_.fileName(), file_.errorString());
  }
  return false;
}

void ExportFile::Write(std::string_view bytes) {
  if (!failure_.isEmpty()) return;
  // Flushing first keeps the bytes in order when a large block bypasses the buffer: with 10 bytes
  // held, a block of 65536 makes 65546, so the 10 go out before it.
  if (buffer_.size() + qsizetype(bytes.size()) > kBufferSize) Flush();
  if (qsizetype(bytes.size()) >= kBufferSize) {
    if (file_.write(bytes.data(), qsizetype(bytes.size())) != qsizetype(bytes.size())) {
      Fail(file_.errorString());
    }
    return;
  }
  buffer_.append(bytes.data(), qsizetype(bytes.size()));
}

void ExportFile::Flush() {
  if (buffer_.isEmpty() || !failure_.isEmpty()) return;
  if (file_.write(buffer_) != buffer_.size()) Fail(file_.errorString());
  buffer_.clear();
}

void ExportFile::Fail(const QString& reason) {
  if (failure_.isEmpty()) failure_ = reason.isEmpty() ? QStringLiteral("write failed") : reason;
}

bool ExportFile::Commit(QString* error) {
  Flush();
  // The replacement keeps the replaced file's owner, group and mode, as every
  // file this program rewrites does (root exporting over a user's file).
  const std::string target =
      platform::ResolveTarget(QFile::encodeName(file_.fileName()).toStdString());
  // This has to come before commit(), while handle() still belongs to the open temporary file.
  // When the target does not exist yet, stat fails and the step is skipped.
  struct stat existing {};
  if (failure_.isEmpty() && file_.handle() >= 0 && ::stat(target.c_str(), &existing) == 0 &&
      S_ISREG(existing.st_mode) && !platform::KeepOwnerAndMode(file_.handle(), existing)) {
    Fail(QString::fromLocal8Bit(std::strerror(errno)));
  }
  if (failure_.isEmpty() && file_.commit()) return true;
  if (failure_.isEmpty()) failure_ = file_.errorString();
  file_.cancelWriting();
  if (file_.isOpen()) file_.commit();  // with writing cancelled this only removes the temporary
  if (error) {
    *error = QStringLiteral("Cannot write \"%1\": %2").arg(file_.fileName(), failure_);
  }
  return false;
}

void ExportFile::Cancel() {
  // A successful Commit has closed the file, so a Cancel after it does nothing.
  if (!file_.isOpen()) return;
  file_.cancelWriting();
  file_.commit();
}

}  // namespace trawlix
