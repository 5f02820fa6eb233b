/*
 * Puts a centred title label in a bar of fixed height, with object names by which the style sheet
 * can find both; the label itself is the only place the title is kept.
 */
#include "core/widgets/AppBar.h"

#include <QHBoxLayout>
#include <QLabel>

AppBar::AppBar(const QString& title, QWidget* parent)
    : QFrame(parent)
    , _titleLabel(new QLabel(title, this))
{
    setObjectName(QStringLiteral("appBar"));
    _titleLabel->setObjectName(QStringLiteral("appBarTitleLabel"));
    _titleLabel->setAlignment(Qt::AlignCenter);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->addWidget(_titleLabel, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(56);
}

QString AppBar::title() const
{
    return _titleLabel->text();
}
