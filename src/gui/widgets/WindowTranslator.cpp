// Language-file property lines applied to Qt objects by name.
#include "gui/widgets/WindowTranslator.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QStackedWidget>
#include <QTabWidget>

#include "core/text/LanguageFile.h"
#include "gui/widgets/MRUComboBoxWidget.h"
#include "gui/widgets/RibbonWidget.h"

namespace trawlix {
namespace {

// A dialog owned by a window is a window of its own, translated by its name.
bool IsOwnWindow(const QObject* object) {
  return qobject_cast<const QDialog*>(object) != nullptr;
}

// Direct children are compared before any descent, so a near match beats a deeper one below the
// same parent. The descent is depth first in child order: a match two levels under the first child
// wins over one a single level under the second. An owned dialog is skipped together with its
// contents.
QObject* FindNamedIn(QObject* parent, QStringView name, Qt::CaseSensitivity sensitivity) {
  for (QObject* child : parent->children()) {
    if (IsOwnWindow(child)) continue;
    if (QStringView(child->objectName()).compare(name, sensitivity) == 0) return child;
  }
  for (QObject* child : parent->children()) {
    if (IsOwnWindow(child)) continue;
    if (QObject* found = FindNamedIn(child, name, sensitivity)) return found;
  }
  return nullptr;
}

// The walk starts at the parent, so a dialog owned by the window does not count here itself, only
// what lies beneath it.
bool BelongsToOtherWindow(const QObject* object, const QWidget* window) {
  for (const QObject* up = object->parent(); up && up != window; up = up->parent()) {
    if (IsOwnWindow(up)) return true;
  }
  return false;
}

bool IsProperty(QStringView property, const char* name) {
  return property.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Accepts "0" or "12"; "-1" or a word such as "hint" gives nothing.
std::optional<int> ItemNumber(QStringView property) {
  bool ok = false;
  const int number = property.toInt(&ok);
  if (!ok || number < 0) return std::nullopt;
  return number;
}

// Items count from zero: a box of three takes "0" to "2", while "3" returns false and changes
// nothing.
bool SetComboItem(QComboBox* box, QStringView property, const QString& value) {
  const std::optional<int> item = ItemNumber(property);
  if (!item || *item >= box->count()) return false;
  box->setItemText(*item, value);
  return true;
}

// Only boxes whose items were set when the window was made: the search
// boxes' items are the user's own entries and format boxes hold formats.
bool HasFixedItems(const QComboBox* box) {
  return !box->isEditable() && !qobject_cast<const TMRUComboBox*>(box);
}

// Kept on the label itself, so the caption can be changed or read back without taking the anchor
// markup apart.
constexpr char kLinkTargetProperty[] = "trawlixLinkTarget";
constexpr char kLinkCaptionProperty[] = "trawlixLinkCaption";

// The target property marks a link. A property that was not set reads as invalid, whereas an empty
// target is still a valid value.
bool IsLinkLabel(const QObject* object) {
  return qobject_cast<const QLabel*>(object) && object->property(kLinkTargetProperty).isValid();
}

// Rebuilds the anchor from the stored target, so a translation replaces the words and leaves the
// link alone. The plain caption is stored for CaptionOf.
void SetLinkCaption(QLabel* label, const QString& caption) {
  const QString target = label->property(kLinkTargetProperty).toString();
  label->setProperty(kLinkCaptionProperty, caption);
  // Escaping keeps a quote in the target from ending the href and shows markup characters in the
  // caption as typed. Both values go into one arg() call because chained calls would replace a
  // "%2" occurring inside the target.
  label->setText(
      QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), caption.toHtmlEscaped()));
}

// The tab widget showing `page` as one of its tabs; nullptr for other widgets.
QTabWidget* TabsOf(const QObject* page) {
  // A QTabWidget keeps its pages in an inner stack, so the tabs are the page's grandparent. Other
  // inner parts, such as the tab bar's buttons, can have that grandparent too; indexOf gives -1
  // for them.
  const QObject* stack = page->parent();
  auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parent()) : nullptr;
  return tabs && tabs->indexOf(qobject_cast<QWidget*>(const_cast<QObject*>(page))) >= 0 ? tabs
                                                                                        : nullptr;
}

// The QWidget branch has to stay last: menus, buttons, labels and group boxes are widgets as well
// and would get a window title in place of their visible text.
bool SetCaption(QObject* object, const QString& value) {
  if (auto* action = qobject_cast<QAction*>(object)) {
    action->setText(value);
  } else if (auto* menu = qobject_cast<QMenu*>(object)) {
    menu->setTitle(value);
  } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
    button->setText(value);
  } else if (auto* label = qobject_cast<QLabel*>(object)) {
    // A plain setText would wipe out the anchor and leave a label that no longer links.
    if (IsLinkLabel(label)) {
      SetLinkCaption(label, value);
    } else {
      label->setText(value);
    }
  } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
    group->setTitle(value);
  } else if (auto* ribbonGroup = qobject_cast<RibbonGroup*>(object)) {
    ribbonGroup->SetCaption(value);
  } else if (auto* widget = qobject_cast<QWidget*>(object)) {
    // A window's caption, or the caption of a page the ribbon or a tab shows.
    widget->setWindowTitle(value);
    // The tab holds its own text, which does not follow the page's window title.
    if (QTabWidget* tabs = TabsOf(widget)) tabs->setTabText(tabs->indexOf(widget), value);
  } else {
    return false;
  }
  return true;
}

// The reading side of SetCaption. Links are tested before labels, or the anchor markup would come
// back as the caption; tab pages are tested before widgets, so the tab's text is what is returned.
QString CaptionOf(const QObject* object) {
  if (auto* action = qobject_cast<const QAction*>(object)) return action->text();
  if (auto* menu = qobject_cast<const QMenu*>(object)) return menu->title();
  if (auto* button = qobject_cast<const QAbstractButton*>(object)) return button->text();
  if (IsLinkLabel(object)) return object->property(kLinkCaptionProperty).toString();
  if (auto* label = qobject_cast<const QLabel*>(object)) return label->text();
  if (auto* group = qobject_cast<const QGroupBox*>(object)) return group->title();
  if (auto* ribbonGroup = qobject_cast<const RibbonGroup*>(object)) return ribbonGroup->Caption();
  if (QTabWidget* tabs = TabsOf(object))
    return tabs->tabText(tabs->indexOf(qobject_cast<QWidget*>(const_cast<QObject*>(object))));
  if (auto* widget = qobject_cast<const QWidget*>(object)) return widget->windowTitle();
  return {};
}

QString HintOf(const QObject* object) {
  if (auto* action = qobject_cast<const QAction*>(object)) {
    // An action without its own tooltip reports its text; that is no hint.
    const QString tip = action->toolTip();
    // Qt's fallback tooltip drops the mnemonic mark: an action "&Open" reports "Open", so the mark
    // is removed before comparing.
    return tip == QString(action->text()).remove(QLatin1Char('&')) ? QString() : tip;
  }
  // A link's tooltip is its target, which is no text to translate.
  if (IsLinkLabel(object)) return {};
  if (auto* widget = qobject_cast<const QWidget*>(object)) return widget->toolTip();
  return {};
}

// The main window is tried first, so it wins over another top-level widget of the same name. Only
// windows that exist at the time of the call can be found.
QWidget* FindWindowNamed(QWidget* mainWindow, QStringView name) {
  if (QStringView(mainWindow->objectName()).compare(name, Qt::CaseInsensitive) == 0)
    return mainWindow;
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (QWidget* window : windows) {
    if (QStringView(window->objectName()).compare(name, Qt::CaseInsensitive) == 0) return window;
  }
  return nullptr;
}

}  // namespace

// The target must be stored before SetLinkCaption runs, since that reads it back to build the
// anchor. Rich text is set explicitly so that Qt does not have to guess the format.
void MakeLinkLabel(QLabel* label, const QString& target, const QString& caption) {
  label->setTextFormat(Qt::RichText);
  label->setProperty(kLinkTargetProperty, target);
  label->setToolTip(target);
  SetLinkCaption(label, caption);
}

// The exact spelling is searched through the whole tree before case is ignored, so a deep exact
// match beats a near one differing in case. The empty name is turned away because it would match
// the first unnamed object.
QObject* FindNamedChild(QObject* parent, QStringView name) {
  if (!parent || name.isEmpty()) return nullptr;
  if (QObject* exact = FindNamedIn(parent, name, Qt::CaseSensitive)) return exact;
  return FindNamedIn(parent, name, Qt::CaseInsensitive);
}

// Reads only caption and hint; other names give an empty string. Unlike HintOf, the tooltip comes
// back unfiltered, including a link's target or an action's fallback text.
QString TextProperty(const QObject* object, QStringView property) {
  if (!object) return {};
  if (IsProperty(property, "caption")) return CaptionOf(object);
  if (IsProperty(property, "hint")) {
    if (auto* widget = qobject_cast<const QWidget*>(object)) return widget->toolTip();
    if (auto* action = qobject_cast<const QAction*>(object)) return action->toolTip();
  }
  return {};
}

bool SetTextProperty(QObject* object, QStringView property, const QString& value) {
  if (!object) return false;
  if (IsProperty(property, "caption")) return SetCaption(object, value);
  if (IsProperty(property, "hint")) {
    if (auto* action = qobject_cast<QAction*>(object)) {
      action->setToolTip(value);
      return true;
    }
    if (auto* widget = qobject_cast<QWidget*>(object)) {
      widget->setToolTip(value);
      return true;
    }
    return false;
  }
  // In a line edit or combo box "text" is the content; elsewhere it means the same as the caption.
  if (IsProperty(property, "text")) {
    if (auto* edit = qobject_cast<QLineEdit*>(object)) {
      edit->setText(value);
      return true;
    }
    if (auto* box = qobject_cast<QComboBox*>(object)) {
      // A box that is not editable selects the item with this text and stays as it is when there
      // is none; true is returned either way.
      box->setCurrentText(value);
      return true;
    }
    return SetCaption(object, value);
  }
  // Beyond those, only properties that hold words for the user: a language
  // file must never reach a style sheet, an object name or a window's title.
  static constexpr const char* kOtherTextProperties[] = {
      "placeholderText", "statusTip", "whatsThis", "accessibleName", "accessibleDescription"};
  for (const char* name : kOtherTextProperties) {
    if (!IsProperty(property, name)) continue;
    const QMetaObject* meta = object->metaObject();
    // Looked up by the name from the list, because Qt's lookup is case-sensitive and the language
    // file's spelling may differ in case.
    const int index = meta->indexOfProperty(name);
    if (index < 0) return false;
    const QMetaProperty candidate = meta->property(index);
    if (candidate.metaType().id() != QMetaType::QString || !candidate.isWritable()) return false;
    return candidate.write(object, value);
  }
  return false;
}

// Each name in the path is searched at any depth below the previous match, so levels in between
// may be left out. An empty path addresses the window itself.
bool ApplyMainWindowEntry(QWidget* mainWindow, const PropertyEntry& entry) {
  QObject* component = FindWindowNamed(mainWindow, entry.window);
  for (const QString& name : entry.componentPath) {
    if (!component) return false;
    component = FindNamedChild(component, name);
  }
  if (!component) return false;
  if (auto* box = qobject_cast<QComboBox*>(component)) {
    if (IsProperty(entry.property, "hint")) {
      box->setToolTip(entry.value);
      return true;
    }
    // For a combo box anything but the hint has to be an item number, so "caption" or "text"
    // returns false here.
    return SetComboItem(box, entry.property, entry.value);
  }
  return SetTextProperty(component, entry.property, entry.value);
}

// Returns how many lines took effect; lines whose component or property is not found are passed
// over. A null window or a file that was not read gives 0.
int TranslateWindow(QWidget* window, const LanguageFile& file) {
  if (!window || !file.WasRead()) return 0;
  int applied = 0;
  for (const LanguageEntry& line : file.WindowPass(window->objectName())) {
    if (line.kind != LanguageEntry::Kind::Property) continue;
    const PropertyEntry& entry = line.property;
    if (entry.componentPath.isEmpty()) continue;
    // Only the first name of the path is used, searched at any depth in the window.
    QObject* component = FindNamedChild(window, entry.componentPath.front());
    if (!component) continue;
    bool set = false;
    if (auto* box = qobject_cast<QComboBox*>(component)) {
      if (entry.property == QLatin1String("hint")) {
        box->setToolTip(entry.value);
        set = true;
      } else if (entry.property == QLatin1String("text")) {
        box->setCurrentText(entry.value);
        set = true;
      } else {
        set = SetComboItem(box, entry.property, entry.value);
      }
    } else if (qobject_cast<QGroupBox*>(component) && entry.property == QLatin1String("caption")) {
      // Group titles get a space on both sides; TranslatableTexts trims them off again, so
      // "Options" is reported without the padding.
      set = SetTextProperty(component, entry.property,
                            QLatin1Char(' ') + entry.value + QLatin1Char(' '));
    } else {
      set = SetTextProperty(component, entry.property, entry.value);
    }
    if (set) ++applied;
  }
  return applied;
}

// Lists the texts as name, property and value, the window's own caption under an empty name. The
// window must not be null.
QList<WindowText> TranslatableTexts(QWidget* window) {
  QList<WindowText> texts;
  if (!window->windowTitle().isEmpty())
    texts.append({QString(), QStringLiteral("Caption"), window->windowTitle()});
  const QList<QObject*> objects = window->findChildren<QObject*>();
  QStringList seen;
  for (QObject* object : objects) {
    const QString name = object->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || seen.contains(name)) continue;
    if (object->property(kUntranslatedProperty).toBool()) continue;
    if (BelongsToOtherWindow(object, window)) continue;
    // The first object of a name is the one a language line reaches.
    if (FindNamedChild(window, name) != object) continue;
    // Noted only after the checks above, so a same-named object inside an owned dialog does not
    // hide this window's own.
    seen << name;
    if (auto* box = qobject_cast<QComboBox*>(object)) {
      if (HasFixedItems(box)) {
        // Empty items are left out but keep their number: "A", "", "C" are listed as 0 and 2, the
        // numbers SetComboItem expects.
        for (int i = 0; i < box->count(); ++i) {
          if (!box->itemText(i).isEmpty())
            texts.append({name, QString::number(i), box->itemText(i)});
        }
      }
      if (!box->toolTip().isEmpty()) texts.append({name, QStringLiteral("Hint"), box->toolTip()});
      continue;
    }
    // Plain widgets count only as pages of a stack, which includes tab pages. Line edits fall
    // outside, so their content is not listed.
    const bool hasCaption =
        qobject_cast<QAction*>(object) || qobject_cast<QAbstractButton*>(object) ||
        qobject_cast<QLabel*>(object) || qobject_cast<QGroupBox*>(object) ||
        qobject_cast<RibbonGroup*>(object) || qobject_cast<QMenu*>(object) ||
        (qobject_cast<QWidget*>(object) && qobject_cast<QStackedWidget*>(object->parent()));
    if (hasCaption) {
      QString caption = CaptionOf(object);
      if (qobject_cast<QGroupBox*>(object)) caption = caption.trimmed();
      if (!caption.trimmed().isEmpty()) texts.append({name, QStringLiteral("Caption"), caption});
    }
    const QString hint = HintOf(object);
    if (!hint.isEmpty()) texts.append({name, QStringLiteral("Hint"), hint});
  }
  return texts;
}

}  // namespace trawlix
