/*
 * Lays two labels over a line edit, one at each end, and keeps the typed text clear of them
 * through the text margins. Both setters write their label, hide it when the text is empty and
 * call _fit(), which works out both margins again.
 */
#include "kit/FieldAffixes.h"

#include "gui/theme/AppTheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace ledrovo
{

FieldAffixes::FieldAffixes(QLineEdit* lineEdit)
    : QObject(lineEdit)
    , _lineEdit(lineEdit)
    , _prefixLabel(new QLabel(lineEdit))
    , _suffixLabel(new QLabel(lineEdit))
{
    // The names are derived here, so the line edit needs its object name before the affixes are
    // made: priceField gives priceFieldPrefixLabel.
    _prefixLabel->setObjectName(lineEdit->objectName() + QStringLiteral("PrefixLabel"));
    _suffixLabel->setObjectName(lineEdit->objectName() + QStringLiteral("SuffixLabel"));
    auto* row = new QHBoxLayout(lineEdit);
    row->setContentsMargins(ThemeData::Spacing::large, 0, ThemeData::Spacing::large, 0);
    row->addWidget(_prefixLabel);
    row->addStretch();
    row->addWidget(_suffixLabel);
    for (QLabel* label : {_prefixLabel, _suffixLabel}) {
        label->setProperty("textColor", QStringLiteral("dimmed"));
        // A click on a label goes through to the line edit beneath.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->hide();
    }
}

QString FieldAffixes::prefix() const
{
    return _prefixLabel->text();
}

QString FieldAffixes::suffix() const
{
    return _suffixLabel->text();
}

void FieldAffixes::setPrefix(const QString& prefix)
{
    _prefixLabel->setText(prefix);
    _prefixLabel->setVisible(!prefix.isEmpty());
    _fit();
}

void FieldAffixes::setSuffix(const QString& suffix)
{
    _suffixLabel->setText(suffix);
    _suffixLabel->setVisible(!suffix.isEmpty());
    _fit();
}

// The typed text starts after the prefix and a blank, and stops before the suffix.
void FieldAffixes::_fit()
{
    const QFontMetrics metrics(_prefixLabel->font());
    const int blank = metrics.horizontalAdvance(QLatin1Char(' '));
    // With a blank of 4 pixels and a prefix of 30, before is 34; an empty prefix gives 0, without
    // the blank. In a right-to-left field the 34 becomes the right margin.
    const int before = _prefixLabel->text().isEmpty() ? 0 : metrics.horizontalAdvance(_prefixLabel->text()) + blank;
    const int after = _suffixLabel->text().isEmpty() ? 0 : metrics.horizontalAdvance(_suffixLabel->text()) + blank;
    // Margins are physical; a right-to-left field starts on the right.
    if (_lineEdit->layoutDirection() == Qt::RightToLeft)
        _lineEdit->setTextMargins(after, 0, before, 0);
    else
        _lineEdit->setTextMargins(before, 0, after, 0);
}

} // namespace ledrovo
