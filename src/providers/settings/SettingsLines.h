#pragma once

// The lines the settings screen shows under its entries, apart from any widget: the business, the signed-in user and
// where the sync stands, with the sync line's colour.

#include "data/sync/SyncStatus.h"
#include "gui/ui/Tone.h"
#include "platform/state/AsyncValue.h"
#include "providers/auth/AuthState.h"

#include <QString>

#include <optional>

namespace ledrovo::SettingsLines
{

// "معرف: " and the first 8 characters of the id with "...", or "غير محدد" without one.
QString tenantLine(const std::optional<QString>& tenantId);
// Who is signed in: the name and the e-mail address ("الاسم · name@example.com"), the one there is, or
// "مستخدم محلي" when nobody is signed in.
QString userLine(const AuthState& auth);
// The line under "المزامنة السحابية": loading, error, offline, in step, or the changes waiting.
QString syncLine(const AsyncValue<SyncStatus>& status);
// Its colour: in step green, changes waiting orange, offline (and loading or failed) the muted grey.
Tone syncLineTone(const AsyncValue<SyncStatus>& status);

} // namespace ledrovo::SettingsLines
