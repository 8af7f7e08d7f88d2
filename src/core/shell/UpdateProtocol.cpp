// The version file is plain text from a server we do not control, so every
// piece of it is read defensively: numbers that do not parse count as 0 and
// text shown to the user is stripped of markup.
#include "core/shell/UpdateProtocol.h"

#include "core/text/Translate.h"

namespace trawlix {

QString OwnVersion() {
  // The build gives three parts; the fourth (build number) is 0.
  QString version = QStringLiteral(TRAWLIX_VERSION);
  while (version.count(u'.') < 3)
    version += QStringLiteral(".0");
  return version;
}

QString VersionFileUrl(const QString& host) {
  return QStringLiteral("http://") + host + QStringLiteral("/version/Trawlixxt.txt");
}

int VersionNumber(const QString& text) {
  QString digits = text;
  digits.remove(u'.');
  digits = digits.trimmed();
  bool ok = false;
  const int number = digits.toInt(&ok, 10);
  return ok ? number : 0;
}

UrlRoots RootsOf(const QString& url) {
  UrlRoots roots;
  const qsizetype slash = url.indexOf(u'/', 7);
  roots.ServerRoot = slash >= 0 ? url.left(slash + 1) : url + u'/';
  roots.BaseFolder = url.left(url.lastIndexOf(u'/') + 1);
  if (roots.BaseFolder.size() < roots.ServerRoot.size()) roots.BaseFolder = roots.ServerRoot;
  return roots;
}

QString RedirectTarget(const UrlRoots& roots, const QString& location) {
  QString next = location;
  if (next.startsWith(u'/')) next = roots.ServerRoot + next.mid(1);
  if (next.startsWith(QStringLiteral("./"))) next = roots.BaseFolder + next.mid(2);
  if (!next.startsWith(QStringLiteral("http://"))) next = roots.BaseFolder + next;
  return next;
}

UpdateAnswerMeaning ReadUpdateAnswer(const QStringList& answer, const QString& ownVersion) {
  UpdateAnswerMeaning meaning;
  const QString first = answer.value(0);
  if (first.left(4) == QLatin1String(kErrorAnswerPrefix)) {
    meaning.Verdict = UpdateVerdict::Error;
    return meaning;
  }
  meaning.OfferedVersion = first;
  meaning.Verdict = VersionNumber(ownVersion) < VersionNumber(answer.value(1))
                        ? UpdateVerdict::UpdateAvailable
                        : UpdateVerdict::NoUpdate;
  return meaning;
}

QString ServerTextForBody(const QString& text) {
  QString safe;
  for (const QChar c : text) {
    if (c == u'<' || c == u'>' || c.category() == QChar::Other_Control) continue;
    safe += c;
    if (safe.size() >= 64) break;
  }
  return safe.trimmed();
}

QString VersionChangesUrl(const QString& host) {
  return QStringLiteral("http://") + host + QStringLiteral("/news.html#trawlix");
}

QString DownloadPageUrl(const QString& host) {
  return QStringLiteral("http://") + host + QStringLiteral("/download.html#trawlix");
}

QString UpdateDialogContent(const QString& host, const QString& offeredVersion) {
  // The host is ours (a setting), but it is quoted so it can never close the attribute.
  const auto anchor = [](const QString& url, const QString& caption) {
    QString quotedUrl = url;
    quotedUrl.remove(u'"');
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(quotedUrl, caption);
  };
  const QChar cr = u'\r';
  return Translate(QStringLiteral("Update available")) + cr + cr +
         anchor(VersionChangesUrl(host), Translate(QStringLiteral("See Version Changes"))) + cr +
         cr +
         anchor(DownloadPageUrl(host), Translate(QStringLiteral("Download Standard Version"))) +
         u' ' + ServerTextForBody(offeredVersion) + cr + cr;
}

}  // namespace trawlix
