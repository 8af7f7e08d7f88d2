// The update check's request: a thread that fetches one address with plain
// HTTP, follows at most ten redirections by the program's own rules, and
// hands the answer's lines to the main thread. It frees itself when done.
#pragma once

#include <QString>
#include <QStringList>
#include <QThread>

namespace trawlix {

// The longest answer taken: the version file is two short lines, so anything
// much longer is not one, and reading it would only cost memory.
inline constexpr qint64 kMaxUpdateAnswerBytes = 4096;

class TInternetThread : public QThread {
  Q_OBJECT

 public:
  explicit TInternetThread(const QString& url, QObject* parent = nullptr);

  // Runs the whole request on the calling thread and returns the answer
  // text: the last body, or "ERR: " and the reason. A body longer than
  // kMaxUpdateAnswerBytes is an error and is not read to its end; on a
  // thread asked to stop (requestInterruption and quit) the request ends.
  static QString Fetch(const QString& url);

  // Cuts a running request short and waits a few seconds for the thread to
  // end; true when it has. Called by the program's exit on its own.
  bool Stop();

  // Whether the system reports a connection; assumed when it cannot say.
  static bool InternetConnected();

 signals:
  // Queued to the receiver's thread; never empty.
  void Answered(const QStringList& lines);

 protected:
  void run() override;

 private:
  QString url_;
};

// The answer text as lines, split at CR LF, LF or CR.
QStringList AnswerLines(const QString& answer);

}  // namespace trawlix
