#include "kit/Dialogs.h"

QCoro::Task<> deleteAll(QWidget* parent)
{
    if (co_await ledrovo::confirm(parent, ledrovo::Question {.title = QStringLiteral("حذف"), .text = {}})) {
        // A brace after the condition is the if's block, not the operand's.
    }
}
