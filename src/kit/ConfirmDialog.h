#pragma once

#include "kit/KitDialog.h"

#include <QStringList>

class QLineEdit;

namespace ledrovo
{

// What a confirmation asks. Object names: <name>Dialog, <name>ConfirmButton, <name>CancelButton and, when a word
// must be typed, <name>ConfirmationLineEdit.
struct ConfirmOptions
{
    QString name;
    QString title;
    // Bold, in the tone's colour, above the text.
    QString warning = {};
    QStringList lines = {};
    QString confirmLabel = {};
    // "إلغاء" unless set.
    QString cancelLabel = {};
    Tone tone = Tone::Normal;
    std::optional<IconName> icon = std::nullopt;
    // When set, the confirm button is enabled only while the field holds exactly this word (no trimming).
    QString typedWord = {};
    QString typedPrompt = {};
};

// A question before an action: title, text, a tone for the confirm button and, for what cannot be undone, a
// word the user must type first. Every opening is a new dialog with an empty field.
//
//     ConfirmOptions options {QStringLiteral("logout"), tr("تسجيل الخروج")};
//     options.lines = {tr("هل أنت متأكد من رغبتك في تسجيل الخروج؟")};
//     options.confirmLabel = tr("تسجيل الخروج");
//     options.tone = Tone::Danger;
//     if (co_await ConfirmDialog::ask(this, options)) ...
class ConfirmDialog : public KitDialog
{
    Q_OBJECT

public:
    ConfirmDialog(const ConfirmOptions& options, QWidget* parent = nullptr);

    static QCoro::Task<bool> ask(QWidget* parent, ConfirmOptions options);
};

} // namespace ledrovo
