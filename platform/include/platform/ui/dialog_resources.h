// Dialog templates a module holds as resources: found by the module's
// instance handle and the template's identifier, as a host finds the
// template a plug-in names by number.
#pragma once

#include "platform/ui/dialog_template.h"

namespace platform::ui {

// Registers `tmpl` (which must live as long as the module) as dialog
// resource `id` of the module `instance`; a later registration replaces it.
void RegisterDialogResource(void* instance, int id, const DialogTemplate* tmpl);
// The template, or null when the module has no such resource.
const DialogTemplate* FindDialogResource(void* instance, int id);
// Forgets the module's resources (before it is unloaded).
void UnregisterDialogResources(void* instance);

}  // namespace platform::ui
