// The Extras page's two areas.
#include "gui/mainform/ExtrasPageWidget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace trawlix {

ExtrasPageWidget::ExtrasPageWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Extras"));
  auto* columns = new QHBoxLayout(this);
  columns->setContentsMargins(12, 12, 12, 12);
  columns->setSpacing(12);

  auto* excludeGroup = new QGroupBox(tr("Exclude paths from search"), this);
  auto* excludeLayout = new QVBoxLayout(excludeGroup);
  excludeTreeSlot_ = new QWidget(excludeGroup);
  excludeTreeSlot_->setObjectName(QStringLiteral("P_ExcludeTreeSlot"));
  auto* treeLayout = new QVBoxLayout(excludeTreeSlot_);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  excludeLayout->addWidget(excludeTreeSlot_);
  columns->addWidget(excludeGroup, 2);

  auto* hotKeyGroup = new QGroupBox(tr("HotKey"), this);
  auto* hotKeyLayout = new QVBoxLayout(hotKeyGroup);
  hotKeySlot_ = new QWidget(hotKeyGroup);
  hotKeySlot_->setObjectName(QStringLiteral("P_HotKeySlot"));
  auto* slotLayout = new QVBoxLayout(hotKeySlot_);
  slotLayout->setContentsMargins(0, 0, 0, 0);
  hotKeyLayout->addWidget(hotKeySlot_);
  hotKeyLayout->addStretch(1);
  columns->addWidget(hotKeyGroup, 1);
}

}  // namespace trawlix
