// Lets the Qt Test files of one folder share one program. Included ahead of
// each of them (-include), it turns QTEST_MAIN and its kin into the
// registration of a function doing what that main() did, under the file's
// name; QtTestMain.cpp runs the one named.
#pragma once

#include <QtTest/qtest.h>

namespace trawlix::testing {

using QtTestMain = int (*)(int argc, char* argv[]);

// Files the function under the stem of `file` ("MainForm_qtest").
bool RegisterQtTest(const char* file, QtTestMain run);

}  // namespace trawlix::testing

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                             \
  namespace {                                                           \
  int TrawlixQtTestMain(int argc, char* argv[]) {                       \
    QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();  \
    __VA_ARGS__                                                         \
    TestObject tc;                                                      \
    QTEST_SET_MAIN_SOURCE_PATH                                          \
    return QTest::qExec(&tc, argc, argv);                               \
  }                                                                     \
  const bool trawlixQtTestRegistered =                                  \
      ::trawlix::testing::RegisterQtTest(__FILE__, &TrawlixQtTestMain); \
  }
