// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QShowEvent>
#include <QWidget>

// Places `window` over the middle of its owner's window, or of the screen when it has none,
// kept on the screen.
void CentreOnOwner(QWidget& window);

// A dialog of Qt's (message box, file dialog) that opens centred on its owner once it has the
// size it shows with. Qt places a dialog before a message box has measured its text, and some
// window managers put it at the top left of the screen; this places it itself.
template <class Base>
class OwnerCentred : public Base {
 public:
  using Base::Base;

 protected:
  void showEvent(QShowEvent* event) override {
    Base::showEvent(event);
    BeforeShown();
    CentreOnOwner(*this);
  }
  // What a subclass does to the shown dialog before it is placed.
  virtual void BeforeShown() {}
};
