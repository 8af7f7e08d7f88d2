/*
 * Builds the web page addresses and the feedback mail link as plain text; opening them is left to
 * the caller. The host is inserted unchanged, while the mail subject is percent-encoded.
 */
#include "core/shell/WebLinks.h"

#include <QUrl>

#include "core/text/MessageTable.h"

namespace trawlix {

QString WebPageUrl(const QString& host, WebPage page) {
  const char* path = "/";
  switch (page) {
    case WebPage::Home:
      path = "/";
      break;
    case WebPage::Products:
      path = "/products.html";
      break;
    case WebPage::Download:
      path = "/download.html";
      break;
    case WebPage::Forum:
      path = "/forum.html";
      break;
  }
  return QStringLiteral("http://") + host + QLatin1String(path);
}

QString FeedbackMailUrl(const QString& version) {
  const QString subject = QStringLiteral("Trawlix ") + version + QStringLiteral(" feedback");
  return QStringLiteral("mailto:") + QLatin1String(kFeedbackMailAddress) +
         QStringLiteral("?subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject));
}

}  // namespace trawlix
