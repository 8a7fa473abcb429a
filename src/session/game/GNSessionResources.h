#pragma once
// The dialog templates of the network game's set-up dialogs and the scenario
// chooser, in a program module of the session's own.
#include <functional>

#include "platform/resources.h"

const platform::ResourceModule& SessionResources();
// Adds the module to the resource chain once; the dialogs do it when made.
void RegisterSessionResources();

class KSControl;
// The library control that takes the place of the template's control of that id:
// buttons, radio buttons, the list box, and static texts (also for the text
// fields, which show their text). False for an id the template does not have.
bool CreateSessionControl(std::int32_t templateId, std::uint32_t id, KSControl** replacement);

class KSDialog;
// Told of each session dialog once its controls exist and it shows the values
// it starts from; a headless run drives the modal ones through it.
void SetSessionDialogObserver(std::function<void(KSDialog&)> observer);
void NotifySessionDialogReady(KSDialog& dialog);
