// The output file of an export: written through a buffer into a temporary
// file and put in place only when every byte arrived, so a failed export never
// leaves a half-written file or destroys the one it was to replace.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <string_view>

namespace trawlix {

class ExportFile {
 public:
  explicit ExportFile(const QString& path);

  // False (with the reason in `*error`) when the file cannot be created.
  bool Open(QString* error);
  // Appends bytes; the first failure is kept and reported by Commit.
  void Write(std::string_view bytes);
  void Write(const QByteArray& bytes) { Write(std::string_view(bytes.constData(), bytes.size())); }
  // Replaces the target with what was written. False (reason in `*error`)
  // when any write or the replacement failed; the target is then unchanged.
  bool Commit(QString* error);
  // Gives up: the temporary file is removed and the target left as it was.
  void Cancel();
  // Records a failure found by the caller; Commit then refuses to replace.
  void Fail(const QString& reason);

 private:
  void Flush();

  QSaveFile file_;
  QByteArray buffer_;
  QString failure_;
};

}  // namespace trawlix
