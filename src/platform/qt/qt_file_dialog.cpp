#include "platform/qt/qt_file_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>

#include "platform/qt/qt_text.h"

namespace {

// Qt reads a filter's patterns from the parentheses of its description ("Network
// files(*.NTW)"); a description without them gets them added.
QStringList NameFilters(const std::vector<FileFilter>& filters) {
  QStringList names;
  for (const FileFilter& filter : filters) {
    QString name = ToQString(filter.description);
    const QString pattern = ToQString(filter.pattern);
    if (!name.contains(QLatin1Char('(') + pattern + QLatin1Char(')'))) {
      name += QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    names.append(name);
  }
  return names;
}

}  // namespace

bool RunFileDialog(Backend::FileDialogKind kind, OpenFileName& request, QWidget* owner,
                   QString& folder) {
  QFileDialog dialog(owner, ToQString(request.title));
  // Qt's own dialog on every desktop, so that it behaves (and is tested) the same everywhere.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);

  const QStringList filters = NameFilters(request.filters);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    const auto last = static_cast<int>(filters.size());
    dialog.selectNameFilter(filters[std::clamp(request.filterIndex, 1, last) - 1]);
  }
  dialog.setDefaultSuffix(ToQString(request.defExt).toLower());

  if (kind == Backend::FileDialogKind::Open) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
  }
  dialog.setDirectory(!folder.isEmpty() && QDir(folder).exists() ? folder : QDir::currentPath());
  // A name with a folder opens that folder.
  if (!request.file.empty()) dialog.selectFile(QFile::decodeName(request.file.c_str()));

  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  request.file = QFile::encodeName(chosen.first()).toStdString();
  folder = QFileInfo(chosen.first()).absolutePath();
  const auto filter = filters.indexOf(dialog.selectedNameFilter());
  if (filter >= 0) request.filterIndex = static_cast<int>(filter) + 1;
  return true;
}
