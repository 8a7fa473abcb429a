/*
 * Passes each text to the implementation registered for its kind in programwide::alertImps,
 * indexed by the kind's value. Nothing here deletes a registered implementation, so each must
 * unregister before it is destroyed or the table would keep a dangling pointer.
 */
#include "foundation/base/ZRAlert.h"

#include "foundation/base/ZRProgramObjects.h"
#include "platform/xml_text.h"

#include <cstdio>

namespace {

void Show(ZRAlertKind kind, const std::string& text)
{
    if (ZRAlertImp* imp = programwide::alertImps[static_cast<int>(kind)]) {
        imp->Show(text);
        return;
    }
    // nothing registered (a tool without a user interface): the text must not be lost
    std::fprintf(stderr, "Halberd: %s\n", platform::Windows1252ToUtf8(text).c_str());
}

} // namespace

void RegisterAlertImp(ZRAlertKind kind, ZRAlertImp* imp) { programwide::alertImps[static_cast<int>(kind)] = imp; }

void UnregisterAlertImp(ZRAlertKind kind, ZRAlertImp* imp)
{
    // When a second implementation has replaced the first, destroying the first must not remove
    // the second.
    if (programwide::alertImps[static_cast<int>(kind)] == imp)
        programwide::alertImps[static_cast<int>(kind)] = nullptr;
}

ZRAlertImp* GetAlertImp(ZRAlertKind kind) { return programwide::alertImps[static_cast<int>(kind)]; }

ZRAlert::ZRAlert(const std::string& text) { Show(ZRAlertKind::Alert, text); }
ZRWarning::ZRWarning(const std::string& text) { Show(ZRAlertKind::Warning, text); }
ZRInfo::ZRInfo(const std::string& text) { Show(ZRAlertKind::Info, text); }

ZRAskSave::ZRAskSave(const std::string& text, int* answer)
{
    // With no implementation the question is not asked and answer keeps its value, so the caller
    // must set it beforehand.
    if (ZRAlertImp* imp = programwide::alertImps[static_cast<int>(ZRAlertKind::AskSave)])
        imp->Ask(text, answer);
}
