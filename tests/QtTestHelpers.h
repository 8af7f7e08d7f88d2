// Small helpers the Qt-based tests share: a file's bytes and UTF-8 literals.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace trawlix::testing {

// The whole file, or nothing when it cannot be read.
inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString Q(const char* utf8) {
  return QString::fromUtf8(utf8);
}

}  // namespace trawlix::testing
