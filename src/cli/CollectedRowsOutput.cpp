// The list text is built here; the HTML and .xls documents come from the
// export writers, which only write files, so standard output gets a copy of a
// file written in a private temporary folder.
#include "cli/CollectedRowsOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <optional>

#include "core/actions/ExportGrid.h"
#include "core/actions/ExportLayout.h"
#include "core/actions/ExportRows.h"
#include "core/actions/HtmlExport.h"
#include "core/actions/XlsExport.h"
#include "core/text/Translate.h"
#include "platform/AtomicFile.h"

namespace trawlix {
namespace {

OutputResult WriteBytes(int fd, const QByteArray& bytes) {
  const char* data = bytes.constData();
  std::size_t left = static_cast<std::size_t>(bytes.size());
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int error = written < 0 ? errno : EIO;
      return {false, error, std::string("cannot write the results: ") + std::strerror(error)};
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return {true, 0, {}};
}

OutputResult Failure(const QString& why) {
  return {false, 0, why.toStdString()};
}

ExportCaptions ListCaptions() {
  const QStringList columns = {
      Translate(QStringLiteral("Name")), Translate(QStringLiteral("Location")),
      Translate(QStringLiteral("Size")), Translate(QStringLiteral("Last changes"))};
  return CaptionsFromListColumns(columns, /*extensionColumnShown=*/false);
}

// Writes the grid with the writer of `format` to `path`.
bool WriteGrid(const ExportGrid& grid, OutputFormat format, const QString& path, QString* error) {
  return format == OutputFormat::Xls ? WriteXlsExport(grid, path, error)
                                     : WriteHtmlExport(grid, path, error);
}

// Rows go out in batches of at most this many, and at least this often while
// matches keep coming, so a reader sees the first rows at once.
constexpr std::size_t kBatchRows = 256;
constexpr auto kBatchInterval = std::chrono::milliseconds(50);

}  // namespace

struct StreamedRowsOutput::Pieces {
  ExportLayout layout;  // all rows, all four columns, with headers
  ExportCaptions captions = ListCaptions();
  std::optional<HtmlExportPieces> html;
  qsizetype listHeaderSize = 0;  // of the header line every ListText starts with
};

StreamedRowsOutput::StreamedRowsOutput(OutputFormat format, ResultWriter& writer)
    : format_(format),
      writer_(writer),
      batch_(CliRowFormat()),
      pieces_(std::make_unique<Pieces>()) {
  if (format_ == OutputFormat::Html) pieces_->html.emplace(pieces_->layout, pieces_->captions);
}

StreamedRowsOutput::~StreamedRowsOutput() = default;

bool StreamedRowsOutput::Start() {
  lastWrite_ = std::chrono::steady_clock::now();
  QByteArray start;
  if (pieces_->html) {
    start = pieces_->html->Start();
  } else {
    const QString header = ListText(pieces_->layout, pieces_->captions, {});
    pieces_->listHeaderSize = header.size();
    start = header.toUtf8();
  }
  return writer_.Write(std::string_view(start.constData(), std::size_t(start.size()))) &&
         writer_.Flush();
}

bool StreamedRowsOutput::Add(const std::string& folder, const TSearchRec& entry) {
  batch_.Append(folder, entry);
  if (batch_.Count() < kBatchRows && std::chrono::steady_clock::now() - lastWrite_ < kBatchInterval)
    return !writer_.Failed();
  return WriteBatch() && writer_.Flush();
}

bool StreamedRowsOutput::WriteBatch() {
  lastWrite_ = std::chrono::steady_clock::now();
  if (batch_.IsEmpty()) return !writer_.Failed();
  ExportedListRows rows(batch_, {}, pieces_->layout);
  const QByteArray bytes = pieces_->html ? pieces_->html->Rows(rows)
                                         : ListText(pieces_->layout, pieces_->captions, rows)
                                               .mid(pieces_->listHeaderSize)
                                               .toUtf8();
  batch_.Clear(CliRowFormat());
  return writer_.Write(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

bool StreamedRowsOutput::Finish() {
  if (!WriteBatch()) return false;
  // The text file ends with one more line end than the list text.
  const QByteArray end = pieces_->html ? HtmlExportPieces::End() : QByteArrayLiteral("\r\n");
  return writer_.Write(std::string_view(end.constData(), std::size_t(end.size()))) &&
         writer_.Flush();
}

RowFormat CliRowFormat() {
  return CurrentRowFormat(/*extensionColumnShown=*/false);
}

OutputResult WriteCollectedRows(const FoundFileList& rows, OutputFormat format,
                                const std::string& outputFile, int outFd) {
  if (!outputFile.empty() && platform::IsWrittenInPlace(platform::ResolveTarget(outputFile))) {
    // A device or FIFO takes the bytes standard output would get: renaming
    // a finished file over it would destroy the node.
    int fd;
    do {
      fd = ::open(outputFile.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      return {false, errno, "cannot write '" + outputFile + "': " + std::strerror(errno)};
    }
    OutputResult result = WriteCollectedRows(rows, format, {}, fd);
    if (::close(fd) != 0 && result.Written && errno != EINTR) {
      result = {false, errno, std::string("cannot write the results: ") + std::strerror(errno)};
    }
    if (!result.Written) result.Error = "'" + outputFile + "': " + result.Error;
    return result;
  }
  const ExportLayout layout;  // all rows, all four columns, with headers
  const ExportCaptions captions = ListCaptions();
  // Read from the list row by row, so that a long list is not held twice.
  ExportedListRows exported(rows, {}, layout);
  const QString path = QFile::decodeName(outputFile.c_str());
  QString error;

  if (format == OutputFormat::List) {
    if (!outputFile.empty()) {
      if (!WriteListTextFile(path, layout, captions, exported, &error)) return Failure(error);
      return {true, 0, {}};
    }
    // The text file ends with one more line end than the list text.
    return WriteBytes(outFd,
                      (ListText(layout, captions, exported) + QStringLiteral("\r\n")).toUtf8());
  }

  ExportGrid grid;
  FillExportGrid(grid, layout, captions, exported);
  if (!outputFile.empty()) {
    if (!WriteGrid(grid, format, path, &error)) return Failure(error);
    return {true, 0, {}};
  }
  const QTemporaryDir folder;
  if (!folder.isValid()) return Failure(QStringLiteral("cannot create a temporary folder"));
  const QString copyPath = folder.filePath(QStringLiteral("results"));
  if (!WriteGrid(grid, format, copyPath, &error)) return Failure(error);
  QFile copy(copyPath);
  if (!copy.open(QIODevice::ReadOnly)) return Failure(copy.errorString());
  return WriteBytes(outFd, copy.readAll());
}

}  // namespace trawlix
