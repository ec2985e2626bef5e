// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_file_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLayout>
#include <QLocale>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
#include <array>

#include "platform/qt/owner_centred.h"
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

// The detail view's columns are Name, Size, Type and Date Modified. Qt gives Size and Date room
// for short samples and the last column what is left, which cuts both (and their headings) in
// our font and locale; the dialog is made wide enough for the longest size and date.
void FitDetailColumns(QFileDialog& dialog) {
  auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (tree == nullptr || dialog.layout() == nullptr) return;
  dialog.layout()->activate();
  QHeaderView* header = tree->header();
  const QLocale locale;
  const std::array<QString, 4> longest = {
      QString(), locale.formattedDataSize(qint64{1023} * 1024 * 1024 * 1024 + 1020 * 1024 * 1024),
      QString(),
      locale.toString(QDateTime(QDate(2028, 12, 28), QTime(20, 58, 58)), QLocale::ShortFormat)};
  const QFontMetrics metrics(tree->font());
  // An entry's text has the item's margins on both sides, and a little air.
  const int margins =
      2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1) +
      metrics.horizontalAdvance(QLatin1Char(' '));
  int wanted = 0;
  const int columns = std::min(header->count(), static_cast<int>(longest.size()));
  for (int column = 0; column < columns; ++column) {
    const QString& text = longest[static_cast<size_t>(column)];
    int width = std::max(header->sectionSize(column), header->sectionSizeHint(column));
    if (!text.isEmpty()) width = std::max(width, metrics.horizontalAdvance(text) + margins);
    header->resizeSection(column, width);
    wanted += width;
  }
  const int missing = wanted - tree->viewport()->width();
  if (missing > 0) dialog.resize(dialog.width() + missing, dialog.height());
}

// The extension a filter's pattern gives a name typed without one ("*.SCR" gives "scr"); empty
// for a pattern that is not one plain extension.
QString PatternExtension(const std::string& pattern) {
  const QString text = ToQString(pattern);
  if (!text.startsWith(QStringLiteral("*.")) || text.size() < 3) return {};
  const QString extension = text.mid(2);
  for (const QChar c : extension) {
    if (!c.isLetterOrNumber()) return {};
  }
  return extension.toLower();
}

// A name typed without an extension gets that of the file type chosen, or the request's.
void FollowChosenFileType(QFileDialog& dialog, const OpenFileName& request,
                          const QStringList& filters) {
  const QString fallback = ToQString(request.defExt).toLower();
  const auto follow = [&dialog, &request, filters, fallback](const QString& chosen) {
    const auto index = filters.indexOf(chosen);
    const QString extension =
        index < 0 ? QString()
                  : PatternExtension(request.filters[static_cast<size_t>(index)].pattern);
    dialog.setDefaultSuffix(extension.isEmpty() ? fallback : extension);
  };
  follow(dialog.selectedNameFilter());
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
}

class FileDialog final : public OwnerCentred<QFileDialog> {
 public:
  using OwnerCentred::OwnerCentred;

 protected:
  void BeforeShown() override { FitDetailColumns(*this); }
};

}  // namespace

bool RunFileDialog(Backend::FileDialogKind kind, OpenFileName& request, QWidget* owner,
                   QString& folder) {
  FileDialog dialog(owner, ToQString(request.title));
  // Qt's own dialog on every desktop, so that it behaves (and is tested) the same everywhere.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);

  const QStringList filters = NameFilters(request.filters);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    const auto last = static_cast<int>(filters.size());
    dialog.selectNameFilter(filters[std::clamp(request.filterIndex, 1, last) - 1]);
  }
  FollowChosenFileType(dialog, request, filters);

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

  const bool accepted = dialog.exec() == QDialog::Accepted;
  // The folder browsed to stays where the next dialog opens, also after Cancel.
  folder = dialog.directory().absolutePath();
  const QStringList chosen = dialog.selectedFiles();
  if (!accepted || chosen.isEmpty()) return false;
  request.file = QFile::encodeName(chosen.first()).toStdString();
  folder = QFileInfo(chosen.first()).absolutePath();
  const auto filter = filters.indexOf(dialog.selectedNameFilter());
  if (filter >= 0) request.filterIndex = static_cast<int>(filter) + 1;
  return true;
}
