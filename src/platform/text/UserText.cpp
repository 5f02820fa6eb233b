#include "platform/text/UserText.h"

#include "platform/text/BidiText.h"

namespace ledrovo::UserText
{

bool breaksLine(char32_t code)
{
    const QChar::Category category = QChar::category(code);
    return category == QChar::Other_Control || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

QString oneLine(const QString& text)
{
    QString line = text;
    for (QChar& character : line) {
        // Every control character and separator lies in the basic plane: a surrogate is never one.
        if (breaksLine(character.unicode()))
            character = QLatin1Char(' ');
    }
    return line;
}

QString inLine(const QString& text)
{
    return BidiText::isolate(oneLine(text));
}

} // namespace ledrovo::UserText
