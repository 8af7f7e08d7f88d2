#include "core/desktop/ThunarActions.h"

#include <QXmlStreamReader>
#include <utility>
#include <vector>

namespace trawlix {
namespace {

QString EscapedXml(const QString& text) {
  return text.toHtmlEscaped();
}

QString ActionElement(const ThunarAction& action) {
  return QStringLiteral(
             "<action>\n"
             "\t<icon>%1</icon>\n"
             "\t<name>%2</name>\n"
             "\t<unique-id>%3</unique-id>\n"
             "\t<command>%4</command>\n"
             "\t<description>%5</description>\n"
             "\t<patterns>*</patterns>\n"
             "\t<directories/>\n"
             "</action>\n")
      .arg(EscapedXml(action.Icon), EscapedXml(action.Name), EscapedXml(action.UniqueId),
           EscapedXml(action.Command), EscapedXml(action.Description));
}

struct ActionsLayout {
  std::vector<std::pair<qint64, qint64>> OwnActions;  // [start, end) of each
  qint64 ActionsEnd = -1;                             // where "</actions>" starts
};

// Finds the program's actions and the end of the list in the file's text;
// nothing when the text is not well-formed XML with <actions> at its root.
std::optional<ActionsLayout> ReadLayout(const QString& text, const QString& uniqueId) {
  ActionsLayout layout;
  QXmlStreamReader reader(text);
  int depth = 0;
  // The reader's offset may run a character past the token it reports (it
  // looks ahead), so each tag's ends are taken from the text itself.
  const auto tagStart = [&](const QString& tag) {
    return text.lastIndexOf(tag, reader.characterOffset() - 1);
  };
  const auto tagEnd = [&] {
    const qint64 close = text.indexOf(u'>', reader.characterOffset() - 1);
    return close < 0 ? text.size() : close + 1;
  };
  qint64 actionStart = -1;
  bool inUniqueId = false;
  bool ownAction = false;
  while (!reader.atEnd()) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token == QXmlStreamReader::StartElement) {
      ++depth;
      if (depth == 1 && reader.name() != QLatin1String("actions")) return std::nullopt;
      if (depth == 2 && reader.name() == QLatin1String("action")) {
        actionStart = tagStart(QStringLiteral("<action"));
        ownAction = false;
      }
      inUniqueId = depth == 3 && actionStart >= 0 && reader.name() == QLatin1String("unique-id");
    } else if (token == QXmlStreamReader::Characters && inUniqueId) {
      if (reader.text().trimmed() == uniqueId) ownAction = true;
    } else if (token == QXmlStreamReader::EndElement) {
      inUniqueId = false;
      if (depth == 2 && actionStart >= 0) {
        if (ownAction) layout.OwnActions.emplace_back(actionStart, tagEnd());
        actionStart = -1;
      }
      if (depth == 1) layout.ActionsEnd = tagStart(QStringLiteral("</actions"));
      --depth;
    }
  }
  if (reader.hasError() || layout.ActionsEnd < 0) return std::nullopt;
  return layout;
}

}  // namespace

std::optional<QString> MergeThunarAction(const QString& existing, const ThunarAction& action,
                                         bool on) {
  if (existing.trimmed().isEmpty()) {
    if (!on) return QString();
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n") +
           ActionElement(action) + QStringLiteral("</actions>\n");
  }
  const std::optional<ActionsLayout> layout = ReadLayout(existing, action.UniqueId);
  if (!layout) return std::nullopt;
  QString text = existing;
  qint64 end = layout->ActionsEnd;
  // From the last to the first, so the earlier offsets still hold; the line
  // break after a removed action goes with it.
  for (auto it = layout->OwnActions.rbegin(); it != layout->OwnActions.rend(); ++it) {
    qint64 stop = it->second;
    if (stop < text.size() && text.at(stop) == u'\n') ++stop;
    text.remove(it->first, stop - it->first);
    if (end >= stop) end -= stop - it->first;
  }
  if (on) {
    QString element = ActionElement(action);
    if (end > 0 && text.at(end - 1) != u'\n') element.prepend(u'\n');
    text.insert(end, element);
  }
  return text;
}

}  // namespace trawlix
