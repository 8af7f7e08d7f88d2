// The maker's web addresses in one place: the pages the ribbon's Links group
// opens (on the same server the update check asks) and the feedback mail.
#pragma once

#include <QString>

namespace trawlix {

enum class WebPage { Home, Products, Download, Forum };

// "http://" + host + the page's path ("/", "/products.html", ...).
QString WebPageUrl(const QString& host, WebPage page);

// A mailto: link to the feedback address with the subject
// "Trawlix <version> feedback", percent-encoded.
QString FeedbackMailUrl(const QString& version);

}  // namespace trawlix
