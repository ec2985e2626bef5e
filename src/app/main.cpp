#include "platform/qt/qt_application.h"
#include "resources/icon.h"
#include "ui/app.h"

int main(int argc, char** argv) {
  const QtApplication application(argc, argv, ApplicationIconImage());
  return LinwerkMain();
}
