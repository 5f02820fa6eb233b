// The parts of the window that style their own texts (the app bar, the status bar, notices, list tiles, empty states,
// the snack bar) do so for every text they hold, also one handed to them inside another widget; and the style sheet
// never matches every label or button of the window against its ancestors.

#include "gui/theme/AppTheme.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/AppBar.h"
#include "kit/DesktopStatusBar.h"
#include "kit/ListTile.h"
#include "kit/NoticeBox.h"
#include "kit/PageScaffold.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <functional>
#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

// A label inside a widget of its own, as screens hand over a figure with its icon.
QWidget* nested(QLabel* label)
{
    auto* holder = new QWidget;
    (new QHBoxLayout(holder))->addWidget(label);
    return holder;
}

struct Placed
{
    QLabel* text;
    QColor colour;
    // Where the part's colour is the window's own, its texts are told apart by their weight.
    int weight = QFont::Normal;
};

struct GroundCase
{
    const char* name;
    // Puts a text in its part and the part in `window`; gives the text and the colour it must take.
    std::function<Placed(QWidget* window)> place;
};

class Grounds : public ::testing::TestWithParam<GroundCase>
{
protected:
    void SetUp() override { AppTheme::apply(*qApp, AppTheme::light(), 1.0); }
    void TearDown() override { qApp->setStyleSheet({}); }
};

TEST_P(Grounds, aTextHandedToAPartIsStyledAsThePartsOwn)
{
    QWidget window;
    new QVBoxLayout(&window);
    const Placed placed = GetParam().place(&window);
    window.resize(600, 400);
    window.show();
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(placed.text->isVisible());
    EXPECT_EQ(placed.text->palette().color(QPalette::WindowText), placed.colour);
    EXPECT_EQ(placed.text->font().weight(), placed.weight);
}

const ThemeData& theme()
{
    return AppTheme::current();
}

QLabel* figure()
{
    return new QLabel(QStringLiteral("١٢٣"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    Grounds,
    ::testing::Values(
        GroundCase {"appBarAction",
                    [](QWidget* window) {
                        auto* bar = new AppBar(QStringLiteral("العنوان"));
                        QLabel* text = figure();
                        bar->addAction(text);
                        window->layout()->addWidget(bar);
                        return Placed {text, theme().appBarForeground, QFont::Bold};
                    }},
        GroundCase {"appBarNestedAction",
                    [](QWidget* window) {
                        auto* bar = new AppBar(QStringLiteral("العنوان"));
                        QLabel* text = figure();
                        bar->addAction(nested(text));
                        window->layout()->addWidget(bar);
                        return Placed {text, theme().appBarForeground, QFont::Bold};
                    }},
        GroundCase {"statusBar",
                    [](QWidget* window) {
                        QLabel* text = figure();
                        window->layout()->addWidget(new DesktopStatusBar({nested(text)}, {}));
                        return Placed {text, theme().onSurfaceVariant};
                    }},
        GroundCase {"dangerNotice",
                    [](QWidget* window) {
                        auto* notice = new NoticeBox(QStringLiteral("failure"), Tone::Danger);
                        notice->setMessage(QStringLiteral("تعذر الحفظ"));
                        window->layout()->addWidget(notice);
                        return Placed {notice->findChild<QLabel*>(QStringLiteral("failureLabel")),
                                       theme().tone(Tone::Danger).onContainer};
                    }},
        GroundCase {"dangerTileTrailing",
                    [](QWidget* window) {
                        auto* tile = new ListTile(IconName::Info, QStringLiteral("حذف"), {}, Tone::Danger);
                        QLabel* text = figure();
                        tile->setTrailing(nested(text));
                        window->layout()->addWidget(tile);
                        return Placed {text, theme().tone(Tone::Danger).foreground};
                    }},
        GroundCase {
            "emptyState",
            [](QWidget* window) {
                auto* page = new PageScaffold(QStringLiteral("الصفحة"));
                page->showEmpty(IconName::Info, QStringLiteral("لا شيء"));
                window->layout()->addWidget(page);
                return Placed {page->findChild<QLabel*>(QStringLiteral("pageEmptyLabel")), theme().onSurfaceVariant};
            }},
        GroundCase {"snackBar",
                    [](QWidget* window) {
                        auto* messenger = new SnackBarMessenger(window);
                        messenger->showMessage(QStringLiteral("تم"), Tone::Success);
                        return Placed {messenger->findChild<QLabel*>(QStringLiteral("snackBarLabel")),
                                       theme().tone(Tone::Success).onForeground};
                    }}),
    [](const ::testing::TestParamInfo<GroundCase>& named) { return std::string(named.param.name); });

// A rule that ends in a bare label, button or widget under an ancestor would match every one of them against all
// its ancestors each time one is styled, which is most of what opening a screen costs; such rules name a mark the
// part sets on its own texts instead.
TEST(StyleSheetRules, noRuleMatchesEveryLabelOrButtonAgainstItsAncestors)
{
    const QString sheet = AppTheme::styleSheet(AppTheme::light(), 1.0);
    static const QRegularExpression rules(QStringLiteral("([^{}]+)\\{[^}]*\\}"));
    static const QRegularExpression bareLast(
        QStringLiteral("\\s(QLabel|QPushButton|QToolButton|QWidget|QFrame)(:[a-z-]+)*$"));
    int checked = 0;
    for (const QRegularExpressionMatch& rule : rules.globalMatch(sheet)) {
        for (QString selector : rule.captured(1).split(QLatin1Char(','))) {
            selector = selector.simplified();
            ++checked;
            // A child step (">") looks at one parent only.
            const bool isUnderAncestor = selector.contains(QLatin1Char(' ')) && !selector.contains(QLatin1Char('>'));
            EXPECT_FALSE(isUnderAncestor && bareLast.match(selector).hasMatch()) << selector.toStdString();
        }
    }
    EXPECT_GT(checked, 100);
}

} // namespace
