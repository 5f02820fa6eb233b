// Every screen of the application, opened with a seeded book at 1280×720, shows no English word that is not
// data: labels, buttons, placeholders, tool tips, tabs, drop-down entries and the header and cells of every
// table. Records carry Arabic names beside English ones, so an English name on screen is a slip too; what may
// stay Latin is what is a code or a number (invoice and entry numbers, SKUs, currency codes), an e-mail or a
// web address. On the same walk, a cancel button never wears the filled look of the main action.

#include "AppWalkFixture.h"
#include "platform/text/BidiText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <ostream>

namespace ledrovo::testing
{
namespace
{

// Codes that stand for themselves wherever they show: currencies, the general journal, the document format.
const QStringList codeWords {QStringLiteral("PDF"),
                             QStringLiteral("SDG"),
                             QStringLiteral("USD"),
                             QStringLiteral("SAR"),
                             QStringLiteral("AED"),
                             QStringLiteral("EUR"),
                             QStringLiteral("EGP"),
                             QStringLiteral("GJ")};

// Fields and labels that hold a record's English name, English by purpose (with an English example).
const QStringList englishNameFields {QStringLiteral("nameEnLineEdit"),
                                     QStringLiteral("accountNameEnLabel"),
                                     QStringLiteral("panelEnglishNameLabel"),
                                     QStringLiteral("productNameLineEdit"),
                                     QStringLiteral("companyNameLineEdit"),
                                     QStringLiteral("nameLineEdit"),
                                     QStringLiteral("nameValueLabel")};

// The Latin words of a shown text that are neither codes, numbers, key names ("Ctrl+N"), digit masks ("XXX"),
// e-mails nor web addresses.
QStringList latinWords(const QString& text)
{
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    static const QRegularExpression keyOrMask(QStringLiteral("^\\(?((Ctrl|Shift|Alt|Meta)\\+|X+$)"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    static const QRegularExpression edges(QStringLiteral("^[\\p{P}\\p{S}]+|[\\p{P}\\p{S}]+$"));
    QString plain;
    for (const QChar character : text) {
        if (!BidiText::isDirectionControl(character))
            plain += character;
    }
    QStringList found;
    for (const QString& token : plain.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (!token.contains(latin) || token.contains(digit) || token.contains(QLatin1Char('@'))
            || token.startsWith(QLatin1String("http")) || token.startsWith(QLatin1String("www."))
            || token.contains(keyOrMask))
            continue;
        QString word = token;
        word.remove(edges);
        if (!codeWords.contains(word))
            found << token;
    }
    return found;
}

TEST(LatinWords, tellsWordsFromCodesNumbersAndAddresses)
{
    EXPECT_EQ(latinWords(QStringLiteral("الإجمالي: 1500.00 SDG")), QStringList());
    EXPECT_EQ(latinWords(QStringLiteral("فاتورة INV-2025-0001 (amna@example.com) https://example.com")), QStringList());
    EXPECT_EQ(latinWords(QStringLiteral("\u2066Sugar 1kg\u2069")), QStringList {QStringLiteral("Sugar")});
    EXPECT_EQ(latinWords(QStringLiteral("SKU: 12")), QStringList {QStringLiteral("SKU:")});
    EXPECT_EQ(latinWords(QStringLiteral("حفظ (Ctrl+S) +249 XXX XXX")), QStringList());
    EXPECT_EQ(latinWords(QStringLiteral("Control")), QStringList {QStringLiteral("Control")});
    EXPECT_EQ(latinWords(QStringLiteral("Balance Sheet")),
              (QStringList {QStringLiteral("Balance"), QStringLiteral("Sheet")}));
}

struct ShownText
{
    QString where;
    QString text;
};

QString plainLabelText(const QLabel* label)
{
    return Qt::mightBeRichText(label->text()) ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                              : label->text();
}

void collectView(const QAbstractItemView* view, const QString& where, QList<ShownText>& shown)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    const auto* table = qobject_cast<const QTableView*>(view);
    const bool hasHeader = table && table->horizontalHeader()->isVisible();
    for (int column = 0; column < model->columnCount(); ++column) {
        if (table && table->isColumnHidden(column))
            continue;
        if (hasHeader)
            shown.append({where + QStringLiteral(" header"),
                          model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()});
        for (int row = 0; row < qMin(model->rowCount(), 25); ++row) {
            // A cell's tip may hold the record's English name beside the Arabic one shown: data, not read here.
            const QModelIndex index = model->index(row, column);
            if (index.isValid())
                shown.append({where + QStringLiteral(" cell"), index.data(Qt::DisplayRole).toString()});
        }
    }
}

// What a person can read in the window: the texts of every visible widget.
QList<ShownText> shownTexts(QWidget* root)
{
    QList<ShownText> shown;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : std::as_const(widgets)) {
        if (!widget->isVisible() || englishNameFields.contains(widget->objectName()))
            continue;
        const QString where
            = QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName();
        shown.append({where + QStringLiteral(" tip"), widget->toolTip()});
        if (auto* label = qobject_cast<QLabel*>(widget))
            shown.append({where, plainLabelText(label)});
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            shown.append({where, button->text()});
        else if (auto* line = qobject_cast<QLineEdit*>(widget))
            shown.append({where + QStringLiteral(" placeholder"), line->placeholderText()});
        else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
            shown.append({where + QStringLiteral(" placeholder"), edit->placeholderText()});
        else if (auto* rich = qobject_cast<QTextEdit*>(widget))
            shown.append({where + QStringLiteral(" placeholder"), rich->placeholderText()});
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            shown.append({where, group->title()});
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (int item = 0; item < combo->count(); ++item)
                shown.append({where + QStringLiteral(" entry"), combo->itemText(item)});
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int tab = 0; tab < tabs->count(); ++tab)
                shown.append({where + QStringLiteral(" tab"), tabs->tabText(tab)});
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && !qobject_cast<QHeaderView*>(view)) {
            collectView(view, where, shown);
        }
    }
    return shown;
}

class LatinWordsWalk : public AppWalkFixture, public ::testing::WithParamInterface<WalkCase>
{
protected:
    QString location() const { return locationOf(GetParam()); }

    // The Latin words shown now, one line each with where they show.
    QStringList slips()
    {
        QStringList found;
        for (const ShownText& shown : shownTexts(&window())) {
            const QStringList words = latinWords(shown.text);
            if (!words.isEmpty())
                found << shown.where + QStringLiteral(": \"") + shown.text + QStringLiteral("\"");
        }
        found.removeDuplicates();
        return found;
    }

    // Cancel buttons drawn as the main action (a filled button without the text or outlined variant).
    QStringList filledCancelButtons()
    {
        QStringList found;
        for (const QPushButton* button : window().findChildren<QPushButton*>()) {
            const QString variant = button->property("variant").toString();
            if (button->isVisible() && button->text() == QStringLiteral("إلغاء") && variant != QStringLiteral("text")
                && variant != QStringLiteral("outlined") && !button->isFlat())
                found << button->objectName();
        }
        return found;
    }
};

TEST_P(LatinWordsWalk, showsNoEnglishWordsThatAreNotData)
{
    start(desktopSize);
    appRouter().go(location());
    settleScreen();
    ASSERT_TRUE(currentPage());
    ASSERT_NE(currentPage()->objectName(), QStringLiteral("notFoundPage"));
    QStringList found = slips();
    // Each tab of the screen in turn.
    for (QTabBar* tabs : currentPage()->findChildren<QTabBar*>()) {
        if (!tabs->isVisible())
            continue;
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            settleScreen();
            found << slips();
        }
    }
    found.removeDuplicates();
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(filledCancelButtons().isEmpty()) << filledCancelButtons().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryRoute, LatinWordsWalk, ::testing::ValuesIn(everyRoute()), [](const auto& row) {
    return std::string(row.param.name);
});

} // namespace
} // namespace ledrovo::testing
