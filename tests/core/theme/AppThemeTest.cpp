/*
 * Checks that tones reach widgets as the colours of the current theme, that these colours differ
 * from each other, and that a badge keeps its height. The parameterised tests run once per pair of
 * theme and tone: the fixture applies the theme to the application first, and the test then
 * compares polished widgets with what AppTheme::current() holds. The style sheet belongs to the
 * shared qApp, so tests that apply a theme clear it again before the next one runs.
 */
#include "core/theme/AppTheme.h"

#include "core/widgets/KitWidgets.h"
#include "platform/ui/SnackBarMessenger.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace
{

// One run of the ThemeTones tests. The name becomes the suffix of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct ToneCase
{
    const char* name;
    bool isDark;
    Tone tone;
};

class ThemeTones : public ::testing::TestWithParam<ToneCase>
{
protected:
    void SetUp() override { AppTheme::apply(*qApp, GetParam().isDark ? AppTheme::dark() : AppTheme::light(), 1.0); }
    // Leaves the light theme as the current one and no style sheet on the application, so that a
    // dark case does not carry over into later tests.
    void TearDown() override
    {
        qApp->setStyleSheet({});
        AppTheme::apply(*qApp, AppTheme::light(), 1.0);
        qApp->setStyleSheet({});
    }
};

// Widgets take a tone's colour from the one style sheet; no screen writes a colour of its own.
TEST_P(ThemeTones, labelsButtonsAndTheMessengerTakeTheTonesColours)
{
    const ThemeData& theme = AppTheme::current();
    const ToneColors colors = theme.tone(GetParam().tone);

    QLabel label(QStringLiteral("نشط"));
    Tones::apply(&label, GetParam().tone);
    // The label is never shown, and Qt would polish it only on showing. Without this call the
    // palette would not yet hold the style sheet's colour.
    label.ensurePolished();
    EXPECT_EQ(label.palette().color(QPalette::WindowText), colors.foreground);

    QPushButton button(QStringLiteral("حذف"));
    Tones::apply(&button, GetParam().tone);
    button.ensurePolished();
    // A button's text takes onForeground, where a label's text takes foreground.
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), colors.onForeground);

    QWidget window;
    auto* messenger = new SnackBarMessenger(&window);
    messenger->showMessage(QStringLiteral("تم"), GetParam().tone);
    // The messenger is checked by its "tone" property, the name a style sheet rule can select on,
    // and not by a palette colour.
    EXPECT_EQ(messenger->property("tone").toString(), Tones::name(GetParam().tone));
    // A plain message after a coloured one is plain again.
    messenger->showMessage(QStringLiteral("عادي"));
    EXPECT_EQ(messenger->property("tone").toString(), QStringLiteral("normal"));
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         ThemeTones,
                         ::testing::Values(ToneCase {"lightSuccess", false, Tone::Success},
                                           ToneCase {"lightWarning", false, Tone::Warning},
                                           ToneCase {"lightDanger", false, Tone::Danger},
                                           ToneCase {"darkSuccess", true, Tone::Success},
                                           ToneCase {"darkWarning", true, Tone::Warning},
                                           ToneCase {"darkDanger", true, Tone::Danger}),
                         [](const auto& row) { return std::string(row.param.name); });

// Compares each tone with the three others in both themes, and each text colour with the colour it
// is paired with. The streamed tone name tells which tone failed, as the loops share the same
// expectations.
TEST(AppThemeTest, everyToneIsTellableFromTheOthersAndFromItsGroundInBothThemes)
{
    for (const ThemeData& theme : {AppTheme::light(), AppTheme::dark()}) {
        const QList<Tone> tones {Tone::Normal, Tone::Success, Tone::Warning, Tone::Danger};
        for (const Tone tone : tones) {
            const ToneColors colors = theme.tone(tone);
            EXPECT_NE(colors.foreground, colors.onForeground) << Tones::name(tone).toStdString();
            EXPECT_NE(colors.container, colors.onContainer) << Tones::name(tone).toStdString();
            for (const Tone other : tones) {
                if (other != tone) {
                    EXPECT_NE(colors.foreground, theme.tone(other).foreground);
                }
            }
        }
    }
}

// A pill: as high as one line of small text, with the radius of half its height, whatever the row does.
TEST(AppThemeTest, aBadgeKeepsItsPillHeightInATallRow)
{
    AppTheme::apply(*qApp, AppTheme::light(), 1.0);
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    QLabel* badge = ledrovo::badge(QStringLiteral("نشط"), Tone::Success);
    layout->addWidget(badge);
    // The row is far higher than the badge, so a badge that stretched with its layout would fail
    // the height check below.
    row.resize(300, 120);
    row.show();
    // Lets the pending layout events run, since the badge's size is settled only after them.
    QApplication::processEvents();
    EXPECT_EQ(badge->height(), 22);
    EXPECT_GT(badge->width(), badge->height());
    qApp->setStyleSheet({});
}

} // namespace
