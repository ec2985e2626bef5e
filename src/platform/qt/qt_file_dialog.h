// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "platform/backend.h"

class QWidget;

// The Open or Save file dialog for `request`, owned by `owner` (or no window). It opens in
// `folder` (where the last file was chosen; the current directory when that is empty or gone)
// and leaves there the folder of the file chosen, so the next one starts where this ended.
// Offers the
// request's filters, matched without regard to case, adds the lower-cased default extension to
// a name typed without one, and on Open takes only existing files; Save replaces an existing
// file without asking. On OK stores the path as chosen in request.file and the chosen filter in
// request.filterIndex; on Cancel changes nothing and returns false.
bool RunFileDialog(Backend::FileDialogKind kind, OpenFileName& request, QWidget* owner,
                   QString& folder);
