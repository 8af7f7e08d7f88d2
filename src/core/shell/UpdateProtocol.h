// The update check without the network: the version file's address, the
// redirect rules, version numbers and what an answer means. TInternetThread
// does the fetching; the main window's timer asks UpdateCheckTiming.
#pragma once

#include <QString>
#include <QStringList>

namespace trawlix {

// The maker's web server, serving the version file and the web links.
inline constexpr const char* kDefaultUpdateServerHost = "www.velmora.example";

// The program's own version, major.minor.release.build.
QString OwnVersion();

// "http://" + host + "/version/Trawlixxt.txt".
QString VersionFileUrl(const QString& host);

// A version text without its dots, read as a decimal integer; 0 when it does
// not read as one. "2.1.0.15" gives 21015, "2.10" gives 210.
int VersionNumber(const QString& text);

// Where relative redirections of `url` lead: the scheme and host with a
// trailing "/", and the url up to its last "/" (never shorter than the root).
struct UrlRoots {
  QString ServerRoot;
  QString BaseFolder;
};
UrlRoots RootsOf(const QString& url);
// The next address for a redirection to `location`: "/x" from the server
// root, "./x" and anything not starting with "http://" from the base folder.
QString RedirectTarget(const UrlRoots& roots, const QString& location);

// The most requests one check makes before it takes the last answer.
inline constexpr int kMaxUpdateRequests = 10;
// Answers whose first four characters are this report a failure.
inline constexpr const char* kErrorAnswerPrefix = "ERR:";

enum class UpdateVerdict { Error, UpdateAvailable, NoUpdate };
struct UpdateAnswerMeaning {
  UpdateVerdict Verdict = UpdateVerdict::NoUpdate;
  QString OfferedVersion;  // line 1, for the download link's caption
};
UpdateAnswerMeaning ReadUpdateAnswer(const QStringList& answer, const QString& ownVersion);

// Line 1 of the server's answer made safe for the dialog body: no markup can
// start in it (so only the program's own two links are links), no control
// characters, at most 64 characters.
QString ServerTextForBody(const QString& text);

// The update dialog's body: the two links on `host` and the offered version.
// Texts go through Translate.
QString UpdateDialogContent(const QString& host, const QString& offeredVersion);
QString VersionChangesUrl(const QString& host);
QString DownloadPageUrl(const QString& host);

}  // namespace trawlix
