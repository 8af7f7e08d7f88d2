// Desktop entries: reading, Exec field codes and detached starting.
#include "core/actions/DesktopEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/actions/FileUrls.h"
#include "core/text/RawBytes.h"
#include "platform/OpenFileLimit.h"

namespace trawlix {
namespace {

// The string-value escapes: \s \n \t \r \\; others are kept for the Exec
// quoting rules, which read their own backslashes.
QString UnescapeValue(const QString& value) {
  QString text;
  text.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar ch = value[i];
    // A backslash at the very end has no partner and is kept as it is.
    if (ch != QLatin1Char('\\') || i + 1 == value.size()) {
      text += ch;
      continue;
    }
    const QChar next = value[i + 1];
    if (next == QLatin1Char('s'))
      text += QLatin1Char(' ');
    else if (next == QLatin1Char('n'))
      text += QLatin1Char('\n');
    else if (next == QLatin1Char('t'))
      text += QLatin1Char('\t');
    else if (next == QLatin1Char('r'))
      text += QLatin1Char('\r');
    else if (next == QLatin1Char('\\'))
      text += QLatin1Char('\\');
    else {
      // Both characters stay, so a \" in an Exec value reaches SplitExecLine with its backslash.
      text += ch;
      text += next;
    }
    // Steps over the second character of the pair; otherwise the second backslash of \\s would be
    // read again and turn the s into a space.
    ++i;
  }
  return text;
}

bool IsTrue(const QString& value) {
  return value == QLatin1String("true");
}

}  // namespace

std::optional<DesktopEntry> ParseDesktopEntry(const QByteArray& text, const QString& locale) {
  // "de_AT" gives "de"; an empty locale leaves both tests for translated names off, so the plain
  // Name is used.
  const QString language = locale.section(QLatin1Char('_'), 0, 0);
  DesktopEntry entry;
  QString type;
  int nameRank = 0;  // 3: Name[ll_CC], 2: Name[ll], 1: Name
  bool inMainGroup = false;
  bool sawMainGroup = false;
  for (const QByteArray& rawLine : text.split('\n')) {
    const QString line = QString::fromUtf8(rawLine).trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1Char('['))) {
      inMainGroup = line == QLatin1String("[Desktop Entry]");
      if (inMainGroup && sawMainGroup) return std::nullopt;  // a group twice is malformed
      sawMainGroup = sawMainGroup || inMainGroup;
      continue;
    }
    // Skips other groups, such as desktop actions, whose Exec would otherwise replace the
    // application's own.
    if (!inMainGroup) continue;
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals <= 0) continue;
    const QString key = line.left(equals).trimmed();
    const QString value = UnescapeValue(line.mid(equals + 1).trimmed());
    if (key == QLatin1String("Type"))
      type = value;
    else if (key == QLatin1String("Exec"))
      entry.Exec = value;
    else if (key == QLatin1String("TryExec"))
      entry.TryExec = value;
    else if (key == QLatin1String("Icon"))
      entry.Icon = value;
    else if (key == QLatin1String("Path"))
      entry.WorkingFolder = value;
    else if (key == QLatin1String("Terminal"))
      entry.Terminal = IsTrue(value);
    else if (key == QLatin1String("Hidden"))
      entry.Hidden = IsTrue(value);
    else if (key == QLatin1String("NoDisplay"))
      entry.NoDisplay = IsTrue(value);
    else if (key == QLatin1String("MimeType"))
      entry.MimeTypes = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    else if (key == QLatin1String("Name") && nameRank < 1) {
      // nameRank makes the order of lines irrelevant: with de_AT, Name[de] sets 2, and a plain
      // Name after it fails the test for less than 1.
      entry.Name = value;
      nameRank = 1;
    } else if (!locale.isEmpty() && key == QStringLiteral("Name[%1]").arg(locale)) {
      entry.Name = value;
      nameRank = 3;
    } else if (!language.isEmpty() && nameRank < 3 &&
               key == QStringLiteral("Name[%1]").arg(language)) {
      entry.Name = value;
      nameRank = 2;
    }
  }
  // Id and FilePath are not filled here; the DesktopApplications constructor sets them.
  if (type != QLatin1String("Application") || entry.Exec.isEmpty()) return std::nullopt;
  return entry;
}

std::optional<QStringList> SplitExecLine(const QString& exec) {
  QStringList arguments;
  QString current;
  // Tells an empty quoted argument from a mere gap: two quotes in a row set it while current stays
  // empty, and repeated blanks add nothing.
  bool inArgument = false;
  bool quoted = false;
  for (qsizetype i = 0; i < exec.size(); ++i) {
    const QChar ch = exec[i];
    if (quoted) {
      if (ch == QLatin1Char('"')) {
        quoted = false;
      } else if (ch == QLatin1Char('\\') && i + 1 < exec.size() &&
                 QStringLiteral("\"`$\\").contains(exec[i + 1])) {
        current += exec[++i];
      } else {
        current += ch;
      }
    } else if (ch == QLatin1Char(' ') || ch == QLatin1Char('\t')) {
      if (inArgument) arguments << current;
      current.clear();
      inArgument = false;
    } else if (ch == QLatin1Char('"')) {
      quoted = true;
      inArgument = true;
    } else {
      current += ch;
      inArgument = true;
    }
  }
  // An unclosed quote makes the whole line invalid instead of guessing where it ends.
  if (quoted) return std::nullopt;
  if (inArgument) arguments << current;
  return arguments;
}

std::optional<std::vector<std::vector<std::string>>> ExecCommandLines(
    const DesktopEntry& entry, const std::vector<std::string>& paths) {
  const std::optional<QStringList> arguments = SplitExecLine(entry.Exec);
  if (!arguments || arguments->isEmpty()) return std::nullopt;
  bool takesList = false;
  bool takesOne = false;
  for (const QString& argument : *arguments) {
    // The list codes count just as whole arguments; embedded in a longer one they are removed
    // further down.
    if (argument == QLatin1String("%F") || argument == QLatin1String("%U")) takesList = true;
    if (argument.contains(QLatin1String("%f")) || argument.contains(QLatin1String("%u")))
      takesOne = true;
  }
  // One command line per file for %f and %u; one for all otherwise.
  std::vector<std::vector<std::string>> perFileSets;
  // "app %f" with files a and b gives two sets and so two commands, while "app %F" gives one with
  // both. Without paths a single empty set remains, so the program still starts once.
  if (takesOne && !takesList && !paths.empty()) {
    for (const std::string& path : paths)
      perFileSets.push_back({path});
  } else {
    perFileSets.push_back(paths);
  }

  std::vector<std::vector<std::string>> lines;
  for (const std::vector<std::string>& files : perFileSets) {
    std::vector<std::string> line;
    for (const QString& argument : *arguments) {
      if (argument == QLatin1String("%F") || argument == QLatin1String("%U")) {
        for (const std::string& file : files)
          line.push_back(argument == QLatin1String("%F") ? file
                                                         : FileUrlOfRawPath(file).toStdString());
        continue;
      }
      if (argument == QLatin1String("%i")) {
        // %i stands for two arguments, so it is handled as a whole argument and vanishes when
        // there is no icon.
        if (!entry.Icon.isEmpty()) {
          line.push_back("--icon");
          line.push_back(entry.Icon.toStdString());
        }
        continue;
      }
      std::string expanded;
      QString literal;
      bool anyLiteral = false;
      for (qsizetype i = 0; i < argument.size(); ++i) {
        if (argument[i] != QLatin1Char('%') || i + 1 == argument.size()) {
          literal += argument[i];
          anyLiteral = true;
          continue;
        }
        // Text gathered so far goes in before the code's expansion, which keeps the parts in
        // order.
        expanded += RawBytesOfText(literal);
        literal.clear();
        const QChar code = argument[++i];
        if (code == QLatin1Char('%'))
          expanded += '%';
        else if (code == QLatin1Char('f'))
          expanded += files.empty() ? std::string() : files[0];
        else if (code == QLatin1Char('u'))
          expanded += files.empty() ? std::string() : FileUrlOfRawPath(files[0]).toStdString();
        else if (code == QLatin1Char('c'))
          expanded += entry.Name.toStdString();
        else if (code == QLatin1Char('k'))
          expanded += RawBytesOfText(entry.FilePath);
        // Deprecated and unknown codes are removed.
        else
          continue;
      }
      expanded += RawBytesOfText(literal);
      // An argument that was field codes only and expanded to nothing goes.
      if (!expanded.empty() || anyLiteral) line.push_back(expanded);
    }
    // One unusable line fails the whole call, so a caller gets commands for all files or none.
    if (line.empty() || line.front().empty()) return std::nullopt;
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string FindProgram(const std::string& program) {
  auto executable = [](const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
  };
  if (program.empty()) return {};
  // A name with a slash is a path and is not looked up in PATH.
  if (program.find('/') != std::string::npos) return executable(program) ? program : std::string();
  const char* pathVariable = std::getenv("PATH");
  const std::string searchPath =
      pathVariable != nullptr ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  // The test includes the end so that a trailing empty part counts: "/bin:" has size 5, gives
  // "/bin" from 0, then "." from 5, and stops at 6.
  while (start <= searchPath.size()) {
    std::size_t end = searchPath.find(':', start);
    if (end == std::string::npos) end = searchPath.size();
    const std::string folder = end > start ? searchPath.substr(start, end - start) : ".";
    const std::string candidate = folder + "/" + program;
    if (executable(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

bool SpawnDetached(const std::vector<std::string>& arguments, const std::string& workingFolder) {
  if (arguments.empty()) return false;
  const std::string program = FindProgram(arguments.front());
  if (program.empty()) return false;
  // Everything the child needs is made before fork: after it only
  // async-signal-safe calls are allowed in a threaded program.
  std::vector<char*> argv;
  // The pointers lead into arguments, which outlives execv and is not written to; the cast just
  // fits execv's parameter type.
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int report[2];
  // O_CLOEXEC closes the write end during a successful execv, so the reader sees end of file; a
  // failure sends errno first.
  if (::pipe2(report, O_CLOEXEC) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return false;
  }
  if (child == 0) {
    // The middle process exits at once, so the program is nobody's zombie.
    ::setsid();
    // The second fork detaches the program: once the middle process exits, the system's reaper
    // adopts it, and as no session leader it cannot gain a controlling terminal by accident.
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      platform::RestoreStartingOpenFileLimit();
      if (!workingFolder.empty() && ::chdir(workingFolder.c_str()) != 0) {
        const int error = errno;
        (void)!::write(report[1], &error, sizeof error);
        ::_exit(127);
      }
      ::execv(program.c_str(), argv.data());
      const int error = errno;
      (void)!::write(report[1], &error, sizeof error);
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  ::close(report[1]);
  int status = 0;
  // Reaps the middle process, which exits right after its fork; a signal that interrupts the wait
  // must not leave it unreaped.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // The pipe closes without a word when exec succeeded.
  int error = 0;
  // Our write end is closed above because while it stays open read would never report end of file.
  // The read therefore waits until the program has started or failed.
  ssize_t got;
  do {
    got = ::read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  // Three things must hold: a normal exit, a successful second fork and no errno in the pipe.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

bool LaunchDesktopEntry(const DesktopEntry& entry, const std::vector<std::string>& paths) {
  const auto lines = ExecCommandLines(entry, paths);
  if (!lines) return false;
  bool all = true;
  for (std::vector<std::string> line : *lines) {
    // The terminal becomes the program to find and start, so success then means that the terminal
    // started.
    if (entry.Terminal) line.insert(line.begin(), {"x-terminal-emulator", "-e"});
    // The call stands before the && so that one failure does not keep the remaining commands from
    // starting.
    all = SpawnDetached(line, RawBytesOfText(entry.WorkingFolder)) && all;
  }
  return all;
}

}  // namespace trawlix
