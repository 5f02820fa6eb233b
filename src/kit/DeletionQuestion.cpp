/*
 * Fills the options of a confirm dialog for deleting a record, its question built from two
 * translated pieces around the quoted name.
 */
#include "kit/DeletionQuestion.h"

#include "platform/text/BidiText.h"

#include <QCoreApplication>

namespace ledrovo
{

ConfirmOptions deletionQuestion(const QString& name, const QString& title, const QString& recordName)
{
    const auto text = [](const char* source) { return QCoreApplication::translate("DeletionQuestion", source); };
    ConfirmOptions options {name, title};
    // Only the name is isolated; the quote marks stay outside it.
    options.lines = {text("هل أنت متأكد من حذف ") + QLatin1Char('"') + BidiText::isolate(recordName) + QLatin1Char('"')
                     + text("؟")};
    options.confirmLabel = text("حذف");
    options.tone = Tone::Danger;
    return options;
}

} // namespace ledrovo
