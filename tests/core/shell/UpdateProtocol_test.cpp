// The update check's rules without the network: version numbers, redirect
// targets, the meaning of an answer, the dialog body and the timer's count.
#include "core/shell/UpdateProtocol.h"

#include <gtest/gtest.h>

#include "core/shell/UpdateCheckTiming.h"

namespace trawlix {
namespace {

TEST(VersionNumber, DropsDotsAndReadsTheRest) {
  struct Case {
    const char* text;
    int number;
  };
  const Case cases[] = {{"2.1.0.15", 21015}, {"2.10", 210}, {" 1.10.0.0 ", 11000}, {"", 0},
                        {"2.1-beta", 0},     {"abc", 0},    {"99999999999", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(VersionNumber(QString::fromUtf8(c.text)), c.number);
  }
}

TEST(UpdateAnswer, ComparesOwnVersionWithLineTwo) {
  struct Case {
    const char* name;
    QStringList answer;
    const char* own;
    UpdateVerdict verdict;
  };
  const Case cases[] = {
      {"newer", {"2.1.0.16", "2.1.0.16"}, "2.1.0.15", UpdateVerdict::UpdateAvailable},
      {"same", {"2.1.0.15", "2.1.0.15"}, "2.1.0.15", UpdateVerdict::NoUpdate},
      // The digits are compared as one number, so an older 1.10 beats 2.0.
      {"older but more digits",
       {"1.10.0.0", "1.10.0.0"},
       "2.0.0.0",
       UpdateVerdict::UpdateAvailable},
      {"line two missing", {"9.9.9.9"}, "0.1.0.0", UpdateVerdict::NoUpdate},
      {"line two not a number", {"9.9", "soon"}, "0.1.0.0", UpdateVerdict::NoUpdate},
      {"failure", {"ERR: (Null)"}, "0.1.0.0", UpdateVerdict::Error},
      {"failure without blank", {"ERR:x", "99"}, "0.1.0.0", UpdateVerdict::Error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadUpdateAnswer(c.answer, QString::fromUtf8(c.own)).Verdict, c.verdict);
  }
  EXPECT_TRUE(OwnVersion().startsWith(QStringLiteral(TRAWLIX_TEST_VERSION)));
  // Three dots mean four parts, the same form the cases above use. The number of digits counts in
  // the comparison, so a version with fewer parts would compare as smaller.
  EXPECT_EQ(OwnVersion().count(u'.'), 3);
}

// ServerRoot ends after host and port, BaseFolder after the last slash of the path. A location
// starting with "/" is joined to the first, and "./name" or a bare name to the second.
TEST(Redirects, RelativeLocationsFollowTheCurrentUrl) {
  const UrlRoots roots = RootsOf(QStringLiteral("http://host:8080/version/sub/file.txt"));
  EXPECT_EQ(roots.ServerRoot, QStringLiteral("http://host:8080/"));
  EXPECT_EQ(roots.BaseFolder, QStringLiteral("http://host:8080/version/sub/"));
  struct Case {
    const char* location;
    const char* next;
  };
  const Case cases[] = {
      {"/other/v.txt", "http://host:8080/other/v.txt"},
      {"./v2.txt", "http://host:8080/version/sub/v2.txt"},
      {"v3.txt", "http://host:8080/version/sub/v3.txt"},
      {"http://elsewhere/x", "http://elsewhere/x"},
      // Only plain http counts as absolute; anything else is a name in this folder.
      {"https://elsewhere/x", "http://host:8080/version/sub/https://elsewhere/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    EXPECT_EQ(RedirectTarget(roots, QString::fromUtf8(c.location)), QString::fromUtf8(c.next));
  }
  // A URL without a path still gets its closing slash in both roots, so that a relative name can
  // be appended directly.
  const UrlRoots bare = RootsOf(QStringLiteral("http://host"));
  EXPECT_EQ(bare.ServerRoot, QStringLiteral("http://host/"));
  EXPECT_EQ(bare.BaseFolder, QStringLiteral("http://host/"));
  EXPECT_EQ(VersionFileUrl(QStringLiteral("h:1")),
            QStringLiteral("http://h:1/version/Trawlixxt.txt"));
}

// The second argument stands for text sent by the server. Its markup may not become a link:
// exactly two anchors remain, the news and the download link built from the host name. The control
// character is dropped.
TEST(UpdateDialog, OnlyTheProgramsOwnLinksAreLinks) {
  const QString body = UpdateDialogContent(
      QStringLiteral("example.test"),
      QStringLiteral("<a href=\"http://evil.test/\">2.0</a><script>x</script>\x01"));
  EXPECT_EQ(body.count(QStringLiteral("<a ")), 2);
  EXPECT_FALSE(body.contains(QStringLiteral("evil.test/\">")));
  EXPECT_FALSE(body.contains(QChar(1)));
  EXPECT_TRUE(body.contains(QStringLiteral("href=\"http://example.test/news.html#trawlix\"")));
  EXPECT_TRUE(body.contains(QStringLiteral("href=\"http://example.test/download.html#trawlix\"")));
  EXPECT_TRUE(body.startsWith(QStringLiteral("Update available\r\r")));
  // The server text is also cut in length, here from 500 characters to at most 64.
  EXPECT_LE(ServerTextForBody(QString(500, u'9')).size(), 64);
}

TEST(UpdateTiming, TheTwentySixthQuietTickStartsTheCheck) {
  UpdateCheckTiming timing;
  timing.CheckAtStart = true;
  int tick = 0;
  // Counts the ticks that return false, 25 of them, so the one that returns true is number 26. The
  // limit of 100 ends the loop if the check is never started.
  while (!timing.TickStartsCheck({}) && tick < 100)
    ++tick;
  EXPECT_EQ(tick + 1, 26);

  // Busy dialogs, the open menu and the wizard hold the count.
  UpdateCheckTiming held;
  held.CheckAtStart = true;
  // 120 held ticks are far more than the 26 that would start a check. DelayMs must still be 0
  // afterwards, so a held tick adds nothing and the wait begins only when all three conditions are
  // gone.
  for (int i = 0; i < 40; ++i) {
    EXPECT_FALSE(held.TickStartsCheck({true, false, false}));
    EXPECT_FALSE(held.TickStartsCheck({false, true, false}));
    EXPECT_FALSE(held.TickStartsCheck({false, false, true}));
  }
  EXPECT_EQ(held.DelayMs, 0);

  // Without a connection the start is asked for again on every tick; a
  // running request or a handled answer stops it.
  EXPECT_TRUE(timing.TickStartsCheck({}));
  timing.Running = true;
  EXPECT_FALSE(timing.TickStartsCheck({}));
  timing.AnswerHandled();
  EXPECT_FALSE(timing.TickStartsCheck({}));

  UpdateCheckTiming onDemand;
  onDemand.CheckAtStart = true;
  // A check asked for by hand replaces the one at the start: 30 quiet ticks, more than the 26
  // needed, start nothing.
  onDemand.CheckOnDemand();
  for (int i = 0; i < 30; ++i)
    EXPECT_FALSE(onDemand.TickStartsCheck({}));
}

}  // namespace
}  // namespace trawlix
