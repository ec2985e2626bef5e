#include "platform/qt/qt_dialog_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>
#include <cassert>

#include "platform/qt/control_widget.h"
#include "platform/qt/progress_overlay.h"
#include "platform/qt/qt_dialog_units.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/user_action.h"

namespace {

Qt::WindowFlags FlagsFor(uint32_t frame) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
  if (frame & kCaption) flags |= Qt::WindowTitleHint;
  // Only a window with a system menu can be closed from its frame.
  if (frame & kSysMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (frame & kMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
  return flags;
}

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
    : QDialog(owner, FlagsFor(dialog.dialogTemplate().frame)), dialog_(dialog) {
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
  FocusFirstTabStop();

  dialog_.SetView(this);
  dialog_.SetFits(&FitsInWidget, this);
}

QtDialogWindow::~QtDialogWindow() {
  dialog_.SetView(nullptr);
  dialog_.SetFits(nullptr, nullptr);
}

bool QtDialogWindow::Fits(const ControlState& control, std::string_view text) const {
  const auto index = static_cast<size_t>(&control - dialog_.controls().data());
  assert(index < controls_.size() && "the control belongs to this dialog");
  return controls_[index]->Fits(text);
}

void QtDialogWindow::Run() {
  if (!dialog_.ended()) exec();
}

void QtDialogWindow::ControlChanged(const ControlState& control) {
  const auto index = static_cast<size_t>(&control - dialog_.controls().data());
  assert(index < controls_.size() && "the control belongs to this dialog");
  controls_[index]->Show(control);
}

void QtDialogWindow::EnabledChanged(bool enabled) {
  setEnabled(enabled);
}

void QtDialogWindow::Ended() {
  // Leaves the modal loop once the procedure has returned to it.
  QDialog::done(dialog_.result());
}

void QtDialogWindow::keyPressEvent(QKeyEvent* event) {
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

void QtDialogWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!watchingExposure_ && windowHandle() != nullptr) {
    windowHandle()->installEventFilter(this);
    watchingExposure_ = true;
  }
}

// The window system asks for the window to be drawn afresh: that is the dialog's WM_PAINT.
bool QtDialogWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
    DeliverUserAction([this] { dialog_.Paint(); });
  }
  return QDialog::eventFilter(watched, event);
}

void QtDialogWindow::FocusFirstTabStop() {
  for (size_t i = 0; i < controls_.size(); ++i) {
    const ControlState& control = dialog_.controls()[i];
    QWidget* widget = controls_[i]->widget();
    if (control.Has(kTabStop) && control.enabled && widget->focusPolicy() != Qt::NoFocus) {
      widget->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}
