// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/templates.h"

#include "text/name_compare.h"

const DialogTemplate* FindDialogTemplate(std::string_view name) {
  // Resource names are looked up without regard to case.
  const DialogTemplate* const all[] = {&kMainWindowTemplate, &kNetworkEditTemplate,
                                       &kEditTypeTemplate, &kAddNodeTemplate};
  for (const DialogTemplate* dialogTemplate : all) {
    if (NamesEqual(dialogTemplate->name, name)) return dialogTemplate;
  }
  return nullptr;
}
