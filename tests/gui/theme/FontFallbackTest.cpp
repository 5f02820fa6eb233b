// Characters the theme's face lacks draw from the fallback face the set-up step installs: a code typed in fullwidth
// forms ("Ａ１") shows as letters in its field, never as empty boxes.

#include "gui/theme/AppTheme.h"
#include "gui/ui/AppFonts.h"

#include <QApplication>
#include <QGlyphRun>
#include <QLineEdit>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace ledrovo;

namespace
{

// The glyphs the field's font lays the text out with, by the family that holds each; glyph 0 is a face's empty box.
QList<std::pair<QString, quint32>> glyphsOf(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<std::pair<QString, quint32>> glyphs;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes())
            glyphs.append({run.rawFont().familyName(), glyph});
    }
    return glyphs;
}

TEST(FontFallbackTest, fullwidthFormsInACodeFieldDrawAsLetters)
{
    AppTheme::apply(*qApp, AppTheme::light(), 1.0);
    QLineEdit field;
    field.setText(QStringLiteral("\uff21\uff11"));
    field.resize(240, 48);
    field.show();
    QApplication::processEvents();

    EXPECT_TRUE(field.font().families().contains(AppFonts::fallbackFamily)) << "the field's font falls back";
    const QList<std::pair<QString, quint32>> glyphs = glyphsOf(field.text(), field.font());
    ASSERT_EQ(glyphs.size(), 2);
    for (const auto& [family, glyph] : glyphs) {
        EXPECT_NE(glyph, 0U) << family.toStdString();
        EXPECT_EQ(family, AppFonts::fallbackFamily);
    }
    qApp->setStyleSheet({});
}

} // namespace
