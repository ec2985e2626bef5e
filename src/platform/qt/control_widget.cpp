// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/control_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cassert>
#include <optional>

#include "platform/qt/combo_accessible.h"
#include "platform/qt/list_scroll_bar.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/shown_items.h"
#include "platform/qt/user_action.h"

// Sections: helpers; buttons; edit; statics and frames; list box; combo box; creation.

namespace {

// --- Helpers -------------------------------------------------------------------------------

// The window the controls sit on delivers their user actions.
UserActionLoop& LoopOf(QWidget* parent) {
  auto* loop = dynamic_cast<UserActionLoop*>(parent);
  assert(loop != nullptr && "a control sits on the window that runs the dialog's loop");
  return *loop;
}

Qt::FocusPolicy FocusFor(const ControlState& control) {
  // Tab skips a control without a tab stop, but a click still focuses it.
  return control.Has(kTabStop) ? Qt::StrongFocus : Qt::ClickFocus;
}

Qt::ScrollBarPolicy VerticalScrollBarFor(const ControlState& control) {
  if (control.Has(kVScrollAlways)) return Qt::ScrollBarAlwaysOn;
  if (control.Has(kVScroll)) return Qt::ScrollBarAsNeeded;
  return Qt::ScrollBarAlwaysOff;
}

Qt::Alignment AlignmentFor(TextAlign align) {
  switch (align) {
    case TextAlign::Right:
      return Qt::AlignRight | Qt::AlignTop;
    case TextAlign::Center:
      return Qt::AlignHCenter | Qt::AlignTop;
    case TextAlign::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignTop;
}

bool IsArrowKey(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// The character a key typed into a list: one printable character of the code page, typed
// without Ctrl, Alt or Meta (Shift and the keypad are part of the character); else none.
std::optional<char> TypedCharacter(const QKeyEvent& event) {
  constexpr Qt::KeyboardModifiers kCommandModifiers =
      Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  if ((event.modifiers() & kCommandModifiers) != 0 || event.text().size() != 1) return {};
  const QChar typed = event.text().front();
  if (!typed.isPrint()) return {};
  const std::string bytes = FromQString(event.text());
  if (bytes.size() != 1 || (bytes[0] == '?' && typed != QLatin1Char('?'))) return {};
  return bytes[0];
}

// The base of every control widget: the dialog it reports to and the state it mirrors. The
// state lives in the Dialog for as long as the widget does.
template <class Widget>
class Control : public Widget, public ControlWidget {
 public:
  Control(Dialog& dialog, const ControlState& state, QWidget* parent)
      : Widget(parent), dialog_(dialog), state_(state), loop_(LoopOf(parent)) {
    this->setObjectName(ControlObjectName(state.id()));
  }

  QWidget* widget() override { return this; }

 protected:
  // Runs the user's action on the dialog, then shows what the rules made of it.
  template <class Action>
  void UserAction(Action&& action) {
    loop_.DeliverUserAction([&] { action(dialog_, state_.id()); });
    Show(state_);
  }

  const ControlState& state() const { return state_; }

  // Lists: a character typed selects by the typed prefix, as the dialog's rule says; the widget
  // does no search of its own. Whether the key was such a character.
  bool TypeIntoList(const QKeyEvent& event) {
    const std::optional<char> character = TypedCharacter(event);
    if (!character) return false;
    const uint64_t time = event.timestamp();
    UserAction([&](Dialog& d, int id) { d.UserTypeCharacter(id, *character, time); });
    return true;
  }

 private:
  Dialog& dialog_;
  const ControlState& state_;
  UserActionLoop& loop_;
};

// Mirrors the entries of a list or combo box: the one entry inserted where that is all that
// changed, else every entry anew.
template <class ListWidget>
void ShowEntries(ListWidget& widget, ShownItems& shown, const std::vector<std::string>& items) {
  shown.Update(
      items,
      [&widget](int position, const std::string& text) {
        widget.insertItem(position, ToQString(text));
      },
      [&widget](const std::vector<std::string>& all) {
        widget.clear();
        QStringList texts;
        texts.reserve(static_cast<qsizetype>(all.size()));
        for (const std::string& item : all) texts.append(ToQString(item));
        widget.addItems(texts);
      });
}

// --- Buttons -------------------------------------------------------------------------------

class PushButtonControl final : public Control<QPushButton> {
 public:
  PushButtonControl(Dialog& dialog, const ControlState& state, QWidget* parent)
      : Control(dialog, state, parent) {
    // Enter goes to the dialog, whose rule says which button it presses; Qt must not make a
    // focused button the default on its own. The window marks the button Enter presses.
    setAutoDefault(false);
    setDefault(state.kind() == ControlKind::DefPushButton);
    setFocusPolicy(FocusFor(state));
    connect(this, &QPushButton::clicked, this,
            [this] { UserAction([](Dialog& d, int id) { d.UserClick(id); }); });
  }

  void Show(const ControlState& control) override {
    setText(ToQString(control.text));
    setEnabled(control.enabled);
  }

 protected:
  // A default QPushButton clicks itself on Enter, and a button moves the focus on an arrow
  // key as Tab would; both keys go on to the dialog instead.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        IsArrowKey(event->key())) {
      event->ignore();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

// The mark changes only through the dialog: a click toggles it in the control's state, and the
// widget shows that state.
class CheckBoxControl final : public Control<QCheckBox> {
 public:
  CheckBoxControl(Dialog& dialog, const ControlState& state, QWidget* parent)
      : Control(dialog, state, parent) {
    setFocusPolicy(FocusFor(state));
    connect(this, &QCheckBox::clicked, this,
            [this] { UserAction([](Dialog& d, int id) { d.UserClick(id); }); });
  }

  void Show(const ControlState& control) override {
    const QSignalBlocker quiet(this);
    setText(ToQString(control.text));
    setChecked(control.checked);
    setEnabled(control.enabled);
  }

 protected:
  void nextCheckState() override {}

  // The arrow keys move the focus within the group, which the dialog does.
  void keyPressEvent(QKeyEvent* event) override {
    if (IsArrowKey(event->key())) {
      event->ignore();
      return;
    }
    QCheckBox::keyPressEvent(event);
  }
};

// --- Edit ----------------------------------------------------------------------------------

// QLineEdit's own margin on each side of its contents rectangle, and its cursor.
constexpr int kLineEditHorizontalMargin = 2;
constexpr int kCursorWidth = 1;

class EditControl final : public Control<QLineEdit> {
 public:
  EditControl(Dialog& dialog, const ControlState& state, QWidget* parent)
      : Control(dialog, state, parent) {
    setFrame(state.Has(kBorder));
    setFocusPolicy(FocusFor(state));
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
      UserAction([&text](Dialog& d, int id) { d.UserEditText(id, FromQString(text)); });
    });
  }

  // The program may rewrite the text while the user types (a number field writes back what it
  // read, without the leading zero just typed); the cursor stays where the user is typing, as
  // many characters from the end as before.
  void Show(const ControlState& control) override {
    const QString wanted = ToQString(control.text);
    if (text() != wanted) {
      const QSignalBlocker quiet(this);
      const auto fromEnd = text().size() - cursorPosition();
      setText(wanted);
      setCursorPosition(static_cast<int>(std::max<qsizetype>(0, wanted.size() - fromEnd)));
    }
    setEnabled(control.enabled);
  }

  // Whether the text, its overhangs and the cursor after it fit the area QLineEdit draws text
  // in: its contents rectangle less its own margins.
  bool Fits(std::string_view candidate) const override {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                               .marginsRemoved(textMargins());
    const QString text = ToQString(candidate);
    const QFontMetrics metrics(font());
    const int advance = metrics.horizontalAdvance(text);
    const QRect ink = metrics.boundingRect(text);
    const int overhangs = std::max(0, -ink.left()) + std::max(0, ink.right() + 1 - advance);
    return advance + overhangs + kCursorWidth <= contents.width() - 2 * kLineEditHorizontalMargin;
  }
};

// --- Statics and frames --------------------------------------------------------------------

class StaticControl final : public Control<QLabel> {
 public:
  StaticControl(Dialog& dialog, const ControlState& state, QWidget* parent)
      : Control(dialog, state, parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(AlignmentFor(state.source->align));
  }

  void Show(const ControlState& control) override {
    setText(ToQString(control.text));
    FitText();
    setEnabled(control.enabled);
  }

 private:
  // A label laid out for the original system font can be a little too narrow for its text in
  // ours; rather than cut the text off, it is drawn that much narrower.
  void FitText() {
    QFont narrower = parentWidget()->font();
    const int needed = QFontMetrics(narrower).horizontalAdvance(text());
    if (needed > width()) {
      // Glyphs are placed on whole pixels, so the width does not shrink in exact proportion.
      int stretch = std::max(kNarrowestStretch, 100 * width() / needed);
      narrower.setStretch(stretch);
      while (stretch > kNarrowestStretch &&
             QFontMetrics(narrower).horizontalAdvance(text()) > width()) {
        narrower.setStretch(--stretch);
      }
    }
    setFont(narrower);
  }

  static constexpr int kNarrowestStretch = 75;  // percent
};

// A rectangle filled with the colour frames are drawn in (black by default); it lies behind
// the controls placed on it.
class FrameRectControl final : public Control<QFrame> {
 public:
  FrameRectControl(Dialog& dialog, const ControlState& state, QWidget* parent)
      : Control(dialog, state, parent) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::WindowText));
    setPalette(colours);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

  void Show(const ControlState& control) override { setEnabled(control.enabled); }
};

// A frame with a title drawn behind the controls it surrounds; it holds none of them.
class GroupBoxControl final : public Control<QGroupBox> {
 public:
  GroupBoxControl(Dialog& dialog, const ControlState& state, QWidget* parent)
      : Control(dialog, state, parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

  void Show(const ControlState& control) override {
    setTitle(ToQString(control.text));
    setEnabled(control.enabled);
  }
};

// --- List box ------------------------------------------------------------------------------

// The height of one entry as `view` draws it, measured on a sample entry of an empty list.
template <class Widget>
int EntryHeight(Widget& widget, const QAbstractItemView& view) {
  widget.addItem(QStringLiteral("Xy"));
  const int height = std::max(1, view.sizeHintForRow(0));
  widget.clear();
  return height;
}

class ListBoxControl final : public Control<QListWidget> {
 public:
  ListBoxControl(Dialog& dialog, const ControlState& state, QWidget* parent)
      : Control(dialog, state, parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setVerticalScrollBar(new ListScrollBar(this));
    setVerticalScrollBarPolicy(VerticalScrollBarFor(state));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (!state.Has(kBorder)) setFrameShape(QFrame::NoFrame);
    setFocusPolicy(FocusFor(state));
    // Program writes are made with signals blocked, so this fires for the user only.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
  }

  // As high as a whole number of entries fits, so that no entry shows cut in half.
  void Place(const QRect& area) override {
    const int frame = 2 * frameWidth();
    const int entry = EntryHeight(*this, *this);
    const int rows = std::max(1, (area.height() - frame) / entry);
    setGeometry(area.x(), area.y(), area.width(), std::min(area.height(), rows * entry + frame));
  }

  void Show(const ControlState& control) override {
    const QSignalBlocker quiet(this);
    ShowEntries(*this, items_, control.items);
    if (control.selection < 0) {
      selectionModel()->clear();
    } else if (currentRow() != control.selection || !item(control.selection)->isSelected()) {
      setCurrentRow(control.selection, QItemSelectionModel::ClearAndSelect);
      scrollToItem(item(control.selection));
    }
    setEnabled(control.enabled);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (TypeIntoList(*event)) return;
    QListWidget::keyPressEvent(event);
  }

  // Clicking the entry that is already selected is a choice too.
  void mousePressEvent(QMouseEvent* event) override {
    userChoseDuringPress_ = false;
    QListWidget::mousePressEvent(event);
    if (userChoseDuringPress_ || event->button() != Qt::LeftButton) return;
    const int row = indexAt(event->position().toPoint()).row();
    if (row >= 0 && row == state().selection) Choose(row);
  }

 private:
  void SelectionChanged() {
    const QList<QListWidgetItem*> selected = selectedItems();
    const int row = selected.isEmpty() ? -1 : this->row(selected.first());
    // A single-selection list cannot be emptied by the user; showing the state again puts
    // the selection back.
    if (row < 0 || row == state().selection) {
      Show(state());
      return;
    }
    userChoseDuringPress_ = true;
    Choose(row);
  }

  void Choose(int row) {
    UserAction([row](Dialog& d, int id) { d.UserSelect(id, row); });
  }

  ShownItems items_;
  bool userChoseDuringPress_ = false;
};

// --- Combo box -----------------------------------------------------------------------------

// Always a drop-down list. The template's height is that of the control with its list dropped
// down; the closed control is as high as the style makes it.
class ComboBoxControl final : public Control<QComboBox> {
 public:
  ComboBoxControl(Dialog& dialog, const ControlState& state, QWidget* parent)
      : Control(dialog, state, parent) {
    setEditable(false);
    InstallComboAccessibility();
    // Some styles drop the list over the whole screen; this one keeps to maxVisibleItems.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    setFocusPolicy(FocusFor(state));
    view()->setVerticalScrollBarPolicy(VerticalScrollBarFor(state));
    // activated is the user's choice, also of the entry already shown.
    connect(this, &QComboBox::activated, this, [this](int index) {
      if (index < 0 || index >= static_cast<int>(this->state().items.size())) return;
      UserAction([index](Dialog& d, int id) { d.UserSelect(id, index); });
    });
  }

  void Place(const QRect& dropped) override {
    const int closedHeight = std::min(sizeHint().height(), dropped.height());
    setGeometry(dropped.x(), dropped.y(), dropped.width(), closedHeight);
    setMaxVisibleItems(
        std::max(1, (dropped.height() - closedHeight) / EntryHeight(*this, *view())));
  }

  void Show(const ControlState& control) override {
    const QSignalBlocker quiet(this);
    ShowEntries(*this, items_, control.items);
    setCurrentIndex(control.selection);
    setEnabled(control.enabled);
  }

 protected:
  // Typing selects by prefix, a space included, instead of opening the list: Alt+Down and F4
  // open it.
  void keyPressEvent(QKeyEvent* event) override {
    if (TypeIntoList(*event)) return;
    QComboBox::keyPressEvent(event);
  }

 private:
  ShownItems items_;
};

// --- Creation ------------------------------------------------------------------------------

template <class Widget>
ControlWidget* Make(Dialog& dialog, const ControlState& control, QWidget* parent) {
  return new Widget(dialog, control, parent);
}

// The widget of the control's kind.
ControlWidget* MakeOfKind(Dialog& dialog, const ControlState& control, QWidget* parent) {
  switch (control.kind()) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
      return Make<PushButtonControl>(dialog, control, parent);
    case ControlKind::AutoCheckBox:
      return Make<CheckBoxControl>(dialog, control, parent);
    case ControlKind::Edit:
      return Make<EditControl>(dialog, control, parent);
    case ControlKind::Static:
      return Make<StaticControl>(dialog, control, parent);
    case ControlKind::FrameRect:
      return Make<FrameRectControl>(dialog, control, parent);
    case ControlKind::GroupBox:
      return Make<GroupBoxControl>(dialog, control, parent);
    case ControlKind::ListBox:
      return Make<ListBoxControl>(dialog, control, parent);
    case ControlKind::ComboBox:
      return Make<ComboBoxControl>(dialog, control, parent);
  }
  return nullptr;
}

}  // namespace

QString ControlObjectName(int id) {
  return QStringLiteral("control-%1").arg(id);
}

ControlWidget* CreateControlWidget(Dialog& dialog, const ControlState& control,
                                   const DialogFontUnits& units, QWidget* parent) {
  ControlWidget* made = MakeOfKind(dialog, control, parent);
  assert(made != nullptr && "every control kind has a widget");
  QWidget* widget = made->widget();
  made->Place(units.Layout(*control.source));
  // Controls without a text of their own are named after the label beside them; the others
  // are named by their text, as Qt does by itself (and as AccessibleName does).
  if (!control.source->name.empty()) widget->setAccessibleName(ToQString(control.source->name));
  // Panels lie behind the controls drawn on them, whatever their place in the template.
  if (control.kind() == ControlKind::FrameRect || control.kind() == ControlKind::GroupBox) {
    widget->setFocusPolicy(Qt::NoFocus);
    widget->lower();
  }
  made->Show(control);
  return made;
}
