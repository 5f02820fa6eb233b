/*
 * Builds a question dialog from its options in display order: warning, lines, an optional word
 * field, then the cancel and confirm buttons. When a word is required, the same exact comparison
 * drives both the confirm button and the accept check.
 */
#include "kit/ConfirmDialog.h"

#include "kit/TextField.h"
#include "platform/text/InputLimits.h"

#include <QLineEdit>
#include <QPushButton>

namespace ledrovo
{

ConfirmDialog::ConfirmDialog(const ConfirmOptions& options, QWidget* parent)
    : KitDialog(options.name + QStringLiteral("Dialog"), options.title, options.icon, options.tone, parent)
{
    if (!options.warning.isEmpty())
        addText(options.warning, true);
    for (const QString& line : options.lines)
        addText(line);
    QLineEdit* wordLineEdit = nullptr;
    if (!options.typedWord.isEmpty()) {
        if (!options.typedPrompt.isEmpty())
            addText(options.typedPrompt);
        // The limit grows with the word, since a word longer than the usual line length could
        // otherwise never be typed in full.
        wordLineEdit = boundedLineEdit(options.name + QStringLiteral("ConfirmationLineEdit"),
                                       std::max<int>(InputLimits::lineLength, options.typedWord.size()));
        wordLineEdit->setPlaceholderText(options.typedWord);
        wordLineEdit->setAlignment(Qt::AlignCenter);
        addContent(wordLineEdit);
    }
    addButton(options.name + QStringLiteral("CancelButton"),
              options.cancelLabel.isEmpty() ? tr("إلغاء") : options.cancelLabel,
              ButtonRole::Cancel);
    QPushButton* confirm = addButton(options.name + QStringLiteral("ConfirmButton"),
                                     options.confirmLabel.isEmpty() ? tr("تأكيد") : options.confirmLabel,
                                     ButtonRole::Accept);
    if (wordLineEdit) {
        confirm->setEnabled(false);
        // Copied because the lambdas outlive the constructor, while options is only a reference to
        // the caller's object.
        const QString word = options.typedWord;
        connect(wordLineEdit, &QLineEdit::textChanged, confirm, [confirm, word](const QString& text) {
            confirm->setEnabled(text == word);
        });
        // Typing the word is the confirmation: Return then accepts, and must not while the word is wrong.
        setDefaultButton(confirm);
        setAcceptCheck([wordLineEdit, word] { return wordLineEdit->text() == word; });
        wordLineEdit->setFocus();
    }
}

// The options are taken by value so that the coroutine holds its own copy and does not depend on
// the caller's object across suspension.
QCoro::Task<bool> ConfirmDialog::ask(QWidget* parent, ConfirmOptions options)
{
    auto* dialog = new ConfirmDialog(options, parent);
    co_return co_await dialog->answer();
}

} // namespace ledrovo
