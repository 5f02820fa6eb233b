// Every route of the application, opened over the seeded book, and 2 MB pasted into each editable text it holds
// (shown or not: the other width's fields, a page's later tabs): each keeps no more than its own limit, one that
// the field was given rather than the toolkit's 32,767 characters, and tells what it left out by the field's name.

#include "AppWalkFixture.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/TextArea.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>

#include <algorithm>
#include <ostream>

namespace ledrovo::testing
{
namespace
{

// The toolkit's own bound of a line edit, which a field left as made keeps.
constexpr int toolkitLineLimit = 32767;

const QString& twoMegabytes()
{
    static const QString text = [] {
        QString pasted;
        pasted.reserve(2 * 1024 * 1024);
        while (pasted.size() < 2 * 1024 * 1024)
            pasted += QStringLiteral("نص ملصوق طويل Pasted text 1234 ");
        return pasted;
    }();
    return text;
}

// The field a refusal names, between the guillemets of its sentence; empty when the sentence names none.
QString namedField(const QString& message)
{
    static const QRegularExpression named(QStringLiteral("«([^»]*)»"));
    return named.match(message).captured(1).trimmed();
}

// Pastes the clipboard over the input's text; the number of characters it then holds, or nullopt when it is no
// editable text.
std::optional<qsizetype> pasteInto(QWidget* input)
{
    if (auto* line = qobject_cast<QLineEdit*>(input); line && !line->isReadOnly()) {
        line->selectAll();
        line->paste();
        return line->text().size();
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(input); plain && !plain->isReadOnly()) {
        plain->selectAll();
        plain->paste();
        return plain->toPlainText().size();
    }
    if (auto* rich = qobject_cast<QTextEdit*>(input); rich && !rich->isReadOnly()) {
        rich->selectAll();
        rich->paste();
        return rich->toPlainText().size();
    }
    return std::nullopt;
}

// The limit the input was given, or nullopt when it holds none of its own.
std::optional<int> heldLimit(const QWidget* input)
{
    if (const auto* area = qobject_cast<const TextArea*>(input))
        return area->maximumLength();
    if (const auto* line = qobject_cast<const QLineEdit*>(input); line && line->maxLength() < toolkitLineLimit)
        return line->maxLength();
    return std::nullopt;
}

class PasteWalk : public AppWalkFixture, public ::testing::WithParamInterface<WalkCase>
{
};

TEST_P(PasteWalk, everyEditableTextHoldsItsLimitAndNamesItselfWhenItRefuses)
{
    start(desktopSize);
    appRouter().go(locationOf(GetParam()));
    settleScreen();
    QGuiApplication::clipboard()->setText(twoMegabytes());
    QStringList told;
    // Heard only while the walk runs: the list goes with it.
    const QObject listening;
    QObject::connect(
        &messenger(), &SnackBarMessenger::messageShown, &listening, [&told](const QString& text) { told << text; });

    int pasted = 0;
    const QList<QWidget*> inputs = window().findChildren<QWidget*>();
    for (const QPointer<QWidget> input : inputs) {
        if (!input)
            continue;
        const std::string where = QString::fromLatin1(input->metaObject()->className()).toStdString() + ' '
            + input->objectName().toStdString();
        told.clear();
        const std::optional<qsizetype> kept = pasteInto(input);
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (!kept)
            continue;
        ++pasted;
        const std::optional<int> limit = heldLimit(input);
        ASSERT_TRUE(limit) << where << " holds no limit of its own";
        EXPECT_LE(*kept, *limit) << where;
        EXPECT_GT(*kept, 0) << where << " took nothing";
        const bool isNamed
            = std::any_of(told.cbegin(), told.cend(), [](const QString& text) { return !namedField(text).isEmpty(); });
        EXPECT_TRUE(isNamed) << where << " left the excess out without naming itself: "
                             << told.join(QLatin1Char('\n')).toStdString();
    }
    // Most routes hold a search box or a form; the dashboard and a record's page may hold none.
    RecordProperty("pasted", pasted);
}

INSTANTIATE_TEST_SUITE_P(Routes, PasteWalk, ::testing::ValuesIn(everyRoute()), [](const auto& row) {
    return std::string(row.param.name);
});

} // namespace
} // namespace ledrovo::testing
