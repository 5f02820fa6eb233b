/*
 * Builds a titled group of form fields as one vertical column: the heading goes in first, then
 * whatever addField() and addRow() append, in the order of the calls. Without an icon, the heading
 * gets a small coloured bar and a different title style instead.
 */
#include "kit/FormSection.h"

#include "gui/theme/AppTheme.h"
#include "kit/KitWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ledrovo
{

FormSection::FormSection(const QString& name, const QString& title, std::optional<IconName> icon, QWidget* parent)
    : QWidget(parent)
    , _column(new QVBoxLayout(this))
{
    setObjectName(name + QStringLiteral("Section"));
    const ThemeData& theme = AppTheme::current();
    auto* heading = new QHBoxLayout;
    // The top margin sets the section apart from whatever stands above it; the column itself has
    // no margins.
    heading->setContentsMargins(0, ThemeData::Spacing::small, 0, 0);
    heading->setSpacing(ThemeData::Spacing::small);
    if (icon) {
        heading->addWidget(iconLabel(*icon, 20, theme.primary));
    } else {
        auto* bar = new QFrame;
        bar->setObjectName(QStringLiteral("sectionAccentBar"));
        bar->setFixedSize(4, 20);
        // A plain frame paints no background by itself: auto-fill makes it paint its palette's
        // Window colour, set just below.
        bar->setAutoFillBackground(true);
        QPalette barPalette = bar->palette();
        barPalette.setColor(QPalette::Window, theme.primary);
        bar->setPalette(barPalette);
        heading->addWidget(bar);
    }
    auto* titleLabel = new QLabel(title);
    titleLabel->setObjectName(name + QStringLiteral("SectionTitleLabel"));
    setTextStyle(titleLabel, icon ? TextStyle::SectionHeader : TextStyle::TitleMedium);
    heading->addWidget(titleLabel, 1);

    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(ThemeData::Spacing::medium);
    _column->addLayout(heading);
}

void FormSection::addField(QWidget* field)
{
    _column->addWidget(field);
}

void FormSection::addRow(const QList<QWidget*>& fields)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(ThemeData::Spacing::large);
    // The equal stretch shares out the width, and the top alignment keeps the labels on one line
    // when one field grows taller, for instance by showing an error.
    for (QWidget* field : fields)
        row->addWidget(field, 1, Qt::AlignTop);
    _column->addLayout(row);
}

} // namespace ledrovo
