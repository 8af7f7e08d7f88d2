// Settings record <-> controls, by object name and by the field's type.
#include "gui/mainform/SettingsControlsBinding.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>
#include <cstring>
#include <type_traits>

#include "core/config/SettingsControls.h"

namespace trawlix {
namespace {

const SettingsKey* FindKey(const char* name) {
  for (const SettingsKey& key : SettingsKeys()) {
    if (std::strcmp(key.Name, name) == 0) return &key;
  }
  return nullptr;
}

// An exclusive group refuses to uncheck its checked button, which a stored
// "false" must still be able to do (a hand-edited store may check none).
void SetButtonChecked(QAbstractButton* button, bool checked) {
  if (button->isChecked() == checked) return;
  if (checked || !button->isChecked()) {
    button->setChecked(checked);
    return;
  }
  QButtonGroup* group = button->group();
  const bool groupExclusive = group != nullptr && group->exclusive();
  const bool autoExclusive = button->autoExclusive();
  if (groupExclusive) group->setExclusive(false);
  button->setAutoExclusive(false);
  button->setChecked(false);
  button->setAutoExclusive(autoExclusive);
  if (groupExclusive) group->setExclusive(true);
}

void ApplyBool(QWidget* root, const QString& name, bool value) {
  if (auto* button = root->findChild<QAbstractButton*>(name)) {
    SetButtonChecked(button, value);
  } else if (auto* action = root->findChild<QAction*>(name)) {
    action->setChecked(value);
  }
}

bool ReadBool(const QWidget* root, const QString& name, bool current) {
  if (auto* button = root->findChild<QAbstractButton*>(name)) return button->isChecked();
  if (auto* action = root->findChild<QAction*>(name)) return action->isChecked();
  return current;
}

void ApplyInt(QWidget* root, const QString& name, int value) {
  if (auto* box = root->findChild<QComboBox*>(name)) {
    // An index the box does not have (a damaged store) selects nothing.
    box->setCurrentIndex(value >= 0 && value < box->count() ? value : -1);
  } else if (auto* spin = root->findChild<QSpinBox*>(name)) {
    spin->setValue(value);
  }
}

int ReadInt(const QWidget* root, const QString& name, int current) {
  if (auto* box = root->findChild<QComboBox*>(name)) {
    // Nothing selected keeps the record's value rather than storing -1.
    return box->currentIndex() >= 0 ? box->currentIndex() : current;
  }
  if (auto* spin = root->findChild<QSpinBox*>(name)) return spin->value();
  return current;
}

void ApplyText(QWidget* root, const QString& name, const QString& value) {
  if (auto* box = root->findChild<QComboBox*>(name)) {
    if (box->isEditable()) {
      box->setEditText(value);
    } else {
      box->setCurrentIndex(box->findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    }
  } else if (auto* edit = root->findChild<QLineEdit*>(name)) {
    edit->setText(value);
  }
}

QString ReadText(const QWidget* root, const QString& name, const QString& current) {
  if (auto* box = root->findChild<QComboBox*>(name)) return box->currentText();
  if (auto* edit = root->findChild<QLineEdit*>(name)) return edit->text();
  return current;
}

}  // namespace

void ApplySettingsToControls(QWidget* root, const TAppSettings& settings) {
  if (root == nullptr) return;
  for (const SettingsControlBinding& binding : SettingsControlBindings()) {
    const SettingsKey* key = FindKey(binding.Key);
    if (key == nullptr) continue;
    const QString name = QString::fromLatin1(binding.ControlName);
    std::visit(
        [&](auto member) {
          using Value = std::remove_cvref_t<decltype(settings.*member)>;
          if constexpr (std::is_same_v<Value, bool>) {
            ApplyBool(root, name, settings.*member);
          } else if constexpr (std::is_same_v<Value, int>) {
            ApplyInt(root, name, settings.*member);
          } else {
            ApplyText(root, name, settings.*member);
          }
        },
        key->Field);
  }
}

void ReadSettingsFromControls(const QWidget* root, TAppSettings& settings) {
  if (root == nullptr) return;
  for (const SettingsControlBinding& binding : SettingsControlBindings()) {
    const SettingsKey* key = FindKey(binding.Key);
    if (key == nullptr) continue;
    const QString name = QString::fromLatin1(binding.ControlName);
    std::visit(
        [&](auto member) {
          auto& field = settings.*member;
          using Value = std::remove_cvref_t<decltype(field)>;
          if constexpr (std::is_same_v<Value, bool>) {
            field = ReadBool(root, name, field);
          } else if constexpr (std::is_same_v<Value, int>) {
            field = ReadInt(root, name, field);
          } else {
            field = ReadText(root, name, field);
          }
        },
        key->Field);
  }
}

}  // namespace trawlix
