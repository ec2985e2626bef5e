// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/combo_accessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>

namespace {

// A non-editable combo box: its name is its accessible name, else its label's text, else (as Qt
// names it) the entry it shows; its value is the entry it shows, its one child the list that
// drops down.
class NamedComboAccessible final : public QAccessibleWidget {
 public:
  explicit NamedComboAccessible(QComboBox* combo)
      : QAccessibleWidget(combo, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return combo()->currentText();
    const QString text = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && text.isEmpty()) return combo()->currentText();
    return text;
  }

  int childCount() const override { return combo()->view() != nullptr ? 1 : 0; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == combo()->view() ? 0 : -1;
  }

  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
  void doAction(const QString& action) override {
    if (action != showMenuAction() && action != pressAction()) return;
    if (combo()->view()->isVisible()) {
      combo()->hidePopup();
    } else {
      combo()->showPopup();
    }
  }

 private:
  QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* NamedComboFactory(const QString& className, QObject* object) {
  if (className != QLatin1String("QComboBox")) return nullptr;
  auto* combo = qobject_cast<QComboBox*>(object);
  // The interface is made once per widget, often before the widget has its name.
  if (combo == nullptr || combo->isEditable()) return nullptr;
  return new NamedComboAccessible(combo);
}

}  // namespace

void InstallComboAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&NamedComboFactory);
    return true;
  }();
  (void)installed;
}
