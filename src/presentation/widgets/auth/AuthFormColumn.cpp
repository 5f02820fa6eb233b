/*
 * Nests the column in stretches inside a resizable scroll page, so it stays centred and scrolls
 * when it is too tall.
 */
#include "presentation/widgets/auth/AuthFormColumn.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ledrovo
{

AuthFormColumn::AuthFormColumn(QWidget* parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(this);
    auto* content = new QWidget(page);
    content->setMaximumWidth(maximumWidthPixels);
    _column = new QVBoxLayout(content);
    _column->setContentsMargins(24, 24, 24, 24);
    _column->setSpacing(16);

    auto* row = new QHBoxLayout;
    row->addStretch();
    // The content takes the width first, up to its maximum; the side stretches share the rest, so
    // a 1000-pixel row leaves 300 on each side.
    row->addWidget(content, 1);
    row->addStretch();
    auto* outer = new QVBoxLayout(page);
    outer->addStretch();
    outer->addLayout(row);
    outer->addStretch();
    setWidget(page);
}

} // namespace ledrovo
