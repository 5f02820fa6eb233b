#include "providers/settings/SettingsLines.h"

#include "platform/text/BidiText.h"

#include <QCoreApplication>
#include <QStringList>

namespace ledrovo::SettingsLines
{

namespace
{

// Under the screen's own context: the texts and their translations stay as they were.
QString settingsLinesText(const char* source)
{
    return QCoreApplication::translate("ledrovo::SettingsScreen", source);
}

} // namespace

QString tenantLine(const std::optional<QString>& tenantId)
{
    if (!tenantId)
        return settingsLinesText("غير محدد");
    return settingsLinesText("معرف: ") + tenantId->left(8) + QStringLiteral("...");
}

QString userLine(const AuthState& auth)
{
    QStringList parts;
    if (auth.status == AuthStatus::Authenticated && auth.user) {
        // The name in an isolate of its own, the address read left to right.
        const QString fullName = auth.user->fullName.trimmed();
        const QString email = auth.user->email.trimmed();
        if (!fullName.isEmpty())
            parts << BidiText::isolate(fullName);
        if (!email.isEmpty())
            parts << BidiText::leftToRight(email);
    }
    if (parts.isEmpty())
        return settingsLinesText("مستخدم محلي");
    return parts.join(QStringLiteral(" · "));
}

QString syncLine(const AsyncValue<SyncStatus>& status)
{
    const auto text = [](const char* source) { return settingsLinesText(source); };
    if (status.isLoading())
        return text("جاري التحميل...");
    if (status.hasError())
        return text("خطأ");
    const SyncStatus& current = status.value();
    if (!current.isOnline)
        return text("غير متصل");
    if (current.pendingCount >= 1)
        return QString::number(current.pendingCount) + text(" تغيير معلق");
    // In step only after a complete run of this business (a failed run writes no last sync time).
    return current.lastSyncTime ? text("متزامن") : text("لم تتم المزامنة بعد");
}

Tone syncLineTone(const AsyncValue<SyncStatus>& status)
{
    const SyncStatus* current = status.valueOrNull();
    if (!current || !current->isOnline)
        return Tone::Normal;
    return current->pendingCount < 1 && current->lastSyncTime ? Tone::Success : Tone::Warning;
}

} // namespace ledrovo::SettingsLines
