// Applying a language file's property lines to Qt windows: the texts of
// components found by object name, written through the properties a
// language file calls Caption, Hint and Text (or combo-box item numbers),
// and the reverse listing of those texts that the English file is made from.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>

class QLabel;
class QObject;
class QWidget;

namespace trawlix {

class LanguageFile;
struct PropertyEntry;

// The child of `parent` (at any depth) with that object name, compared
// without regard to case; an exact-case match wins. nullptr when none.
QObject* FindNamedChild(QObject* parent, QStringView name);

// Writes `value` to the text property `property` (any case) of `object`:
// "caption" is the shown text (a button's, a label's, an action's, a group
// box's title, a page's or window's title), "hint" the tooltip, "text" an
// edit's text; besides these only the placeholder, status tip, "What's This"
// and accessible texts. False for any other property (a style sheet, the
// object's name) and when the object has no such text property.
bool SetTextProperty(QObject* object, QStringView property, const QString& value);
// The text SetTextProperty writes ("caption" or "hint"); empty for others.
QString TextProperty(const QObject* object, QStringView property);

// Objects marked with this dynamic property show texts the program makes
// (a clock, a count, a file name) and are left out of TranslatableTexts.
inline constexpr char kUntranslatedProperty[] = "trawlixUntranslated";

// Makes `label` show one link to `target` with the visible text `caption`.
// Its Caption is that visible text only: a language file can change the
// words, never where the link leads nor the markup around them.
void MakeLinkLabel(QLabel* label, const QString& target, const QString& caption);

// What the main-window pass does with one entry: the first token names a
// top-level window (the main window itself or one of the application's),
// each further token a component inside the one found so far. A combo box
// takes "hint" or an item number; other components the named text property.
// False when nothing was set.
bool ApplyMainWindowEntry(QWidget* mainWindow, const PropertyEntry& entry);

// The per-window pass: the file's lines that start with the window's object
// name, one component level, "text" for a combo box's shown text, group-box
// captions padded with one blank each side. Returns the number of texts set.
int TranslateWindow(QWidget* window, const LanguageFile& file);

// The texts a language file can replace, as (component name, property,
// value) with the properties spelled Caption, Hint or an item number: every
// named action, button, label, group box, ribbon group, page title and
// fixed-list combo box of `window`, and the window's own title.
struct WindowText {
  QString Component;  // empty for the window itself
  QString Property;
  QString Value;
};
QList<WindowText> TranslatableTexts(QWidget* window);

}  // namespace trawlix
