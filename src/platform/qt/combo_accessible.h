// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A drop-down list that was given a name keeps it for assistive technology: Qt on Linux names
// a combo box after the entry it shows, which loses the name ("From", "Node") as soon as an
// entry is chosen. The shown entry is the combo box's value instead. Applies to every
// drop-down list that is not editable; installing twice does no harm.
void InstallComboAccessibility();
