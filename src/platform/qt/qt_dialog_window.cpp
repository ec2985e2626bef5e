// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_dialog_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <cassert>
#include <optional>

#include "platform/qt/control_widget.h"
#include "platform/qt/progress_overlay.h"
#include "platform/qt/qt_dialog_units.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/window_frame.h"

namespace {

bool FitsInWidget(const Dialog&, const ControlState& control, std::string_view text, void* window) {
  return static_cast<const QtDialogWindow*>(window)->Fits(control, text);
}

// Where the window's client area goes: relative to the owner's client area, or to the screen.
QPoint Origin(const QWidget* owner) {
  if (owner != nullptr) return owner->mapToGlobal(QPoint(0, 0));
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry().topLeft() : QPoint(0, 0);
}

}  // namespace

QtDialogWindow::QtDialogWindow(Dialog& dialog, QWidget* owner)
    : QDialog(owner, WindowFlagsFor(dialog.dialogTemplate().frame)), dialog_(dialog) {
  const DialogTemplate& dialogTemplate = dialog.dialogTemplate();
  setObjectName(QString::fromUtf8(dialogTemplate.name.data(),
                                  static_cast<qsizetype>(dialogTemplate.name.size())));
  setWindowTitle(ToQString(dialogTemplate.caption));
  setModal(true);

  const DialogFontUnits units = MeasureDialogFont(font());
  const QRect area =
      units.Layout(dialogTemplate.x, dialogTemplate.y, dialogTemplate.cx, dialogTemplate.cy);
  setFixedSize(area.size());
  move(Origin(owner) + area.topLeft());

  controls_.reserve(dialog.controls().size());
  for (const ControlState& control : dialog.controls()) {
    controls_.push_back(CreateControlWidget(dialog, control, units, this));
  }
  overlay_ = new ProgressOverlay(this);

  dialog_.SetView(this);
  dialog_.SetFits(&FitsInWidget, this);
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                        [this](QWidget*, QWidget* now) { ReportFocus(now); });
  ShowFocus();
}

QtDialogWindow::~QtDialogWindow() {
  // The widgets go after this part of the window, and their focus with them.
  disconnect(focusWatch_);
  dialog_.SetView(nullptr);
  dialog_.SetFits(nullptr, nullptr);
}

ControlWidget* QtDialogWindow::WidgetOf(const ControlState& control) const {
  const auto index = static_cast<size_t>(&control - dialog_.controls().data());
  assert(index < controls_.size() && "the control belongs to this dialog");
  return controls_[index];
}

bool QtDialogWindow::Fits(const ControlState& control, std::string_view text) const {
  return WidgetOf(control)->Fits(text);
}

void QtDialogWindow::Run() {
  if (!dialog_.ended()) exec();
}

void QtDialogWindow::ControlChanged(const ControlState& control) {
  WidgetOf(control)->Show(control);
}

// Disabling the window takes Qt's focus away; the Dialog kept its own, which comes back. The
// window enabled again after the window it owned has closed is the one the user goes on in, as
// the dialog manager activates the owner of a dialog that ends.
void QtDialogWindow::EnabledChanged(bool enabled) {
  setEnabled(enabled);
  if (!enabled) return;
  ShowFocus();
  if (isVisible()) activateWindow();
}

void QtDialogWindow::FocusChanged(const ControlState*) {
  ShowFocus();
}

void QtDialogWindow::Ended() {
  // Leaves the modal loop once the procedure has returned to it.
  QDialog::done(dialog_.result());
}

void QtDialogWindow::EndLoop() {
  QDialog::done(0);
}

namespace {

// The arrow keys the dialog moves the focus with, pressed without a modifier.
std::optional<DialogKey> ArrowKey(const QKeyEvent& event) {
  if ((event.modifiers() & ~Qt::KeypadModifier) != 0) return {};
  switch (event.key()) {
    case Qt::Key_Left:
      return DialogKey::Left;
    case Qt::Key_Right:
      return DialogKey::Right;
    case Qt::Key_Up:
      return DialogKey::Up;
    case Qt::Key_Down:
      return DialogKey::Down;
    default:
      return {};
  }
}

}  // namespace

// Keys reach the window when the focused control did not take them: Enter and Escape from
// every control, the arrow keys from buttons (and from an edit, which ignores Up and Down).
void QtDialogWindow::keyPressEvent(QKeyEvent* event) {
  if (const std::optional<DialogKey> arrow = ArrowKey(*event)) {
    bool used = false;
    DeliverUserAction([&] { used = dialog_.UserKey(*arrow); });
    if (!used) QDialog::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      DeliverUserAction([this] { dialog_.UserKey(DialogKey::Enter); });
      return;
    case Qt::Key_Escape:
      DeliverUserAction([this] { dialog_.UserKey(DialogKey::Escape); });
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void QtDialogWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  DeliverUserAction([this] { dialog_.UserClose(); });
}

// Sent before the window is mapped, when its native window exists.
void QtDialogWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  OfferOnlyFrameButtons(*this, dialog_.dialogTemplate().frame);
  if (!watchingExposure_ && windowHandle() != nullptr) {
    windowHandle()->installEventFilter(this);
    watchingExposure_ = true;
  }
}

// A window manager that ignores the frame hints offers a minimize button the template did not
// ask for, and may minimize the window's owners with it (or it with them): the window and its
// owners come back at once, so the user is never left with nothing on screen. Only a window
// with a minimize box that owns no open window (the route planner when the user works in it)
// stays minimized; as in the dialog manager, a window disabled by the one it owns takes no
// clicks on its frame either.
void QtDialogWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !isMinimized()) return;
  if ((dialog_.dialogTemplate().frame & kMinimizeBox) != 0 && dialog_.enabled()) return;
  for (QWidget* window = this; window != nullptr;
       window = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr) {
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  }
  activateWindow();
}

// The window comes on screen, first or again after it was off it (hidden, minimized): its
// contents are drawn afresh, which is the dialog's WM_PAINT. Exposures of a window that stayed
// on screen lose nothing (Qt keeps what the window shows and repaints from it), so they are
// no WM_PAINT and leave what was drawn outside a paint, the progress bar, where it is.
bool QtDialogWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Expose && watched == windowHandle()) {
    const bool exposed = windowHandle()->isExposed();
    if (exposed && !onScreen_) DeliverUserAction([this] { dialog_.Paint(); });
    onScreen_ = exposed;
  }
  return QDialog::eventFilter(watched, event);
}

// Qt's focus, and the default look of the button Enter presses, follow the Dialog's focus. A
// window that is not active yet gives the focus to that widget when it becomes active.
void QtDialogWindow::ShowFocus() {
  const ControlState* enterButton = dialog_.EnterButton();
  for (const ControlState& control : dialog_.controls()) {
    if (auto* button = qobject_cast<QPushButton*>(WidgetOf(control)->widget())) {
      button->setDefault(&control == enterButton);
    }
  }
  const ControlState* focused = dialog_.focus();
  if (focused == nullptr) return;
  QWidget* widget = WidgetOf(*focused)->widget();
  if (focusWidget() != widget || !widget->hasFocus()) widget->setFocus(Qt::OtherFocusReason);
}

// The user moved Qt's focus onto one of this window's controls (a click, Tab).
void QtDialogWindow::ReportFocus(QWidget* now) {
  if (now == nullptr || now->window() != this || !dialog_.enabled()) return;
  for (size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i]->widget() != now) continue;
    const int id = dialog_.controls()[i].id();
    DeliverUserAction([this, id] { dialog_.UserFocus(id); });
    // A control Qt focused but the Dialog does not take (none here) gets the Dialog's back.
    if (dialog_.focus() != &dialog_.controls()[i]) ShowFocus();
    return;
  }
}
