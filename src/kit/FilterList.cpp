/*
 * Builds a card with a heading over a column of buttons, one per filter item. setItems() compares
 * the new items and chosen key with the ones it keeps and rebuilds the whole column when either
 * differs. A click only emits chosen() with the key of its row: the mark moves when setItems() is
 * called again with that key.
 */
#include "kit/FilterList.h"

#include "gui/theme/AppTheme.h"
#include "kit/KitParts.h"
#include "kit/KitWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledrovo
{

FilterList::FilterList(const QString& heading, int widthPixels, QWidget* parent)
    : QFrame(parent)
{
    // The rows have a holder of their own, so emptying it leaves the heading in place.
    auto* rows = new QWidget;
    _rows = new QVBoxLayout(rows);
    _rows->setContentsMargins(0, 0, 0, 0);
    _rows->setSpacing(ThemeData::Spacing::extraSmall);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    setUniformMargins(column, ThemeData::Spacing::medium);
    column->addWidget(textLabel(heading, TextStyle::TitleMedium));
    column->addWidget(rows);
    column->addStretch(1);
    // The look of the kit's cards, around the column.
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(card({content}));
    setFixedWidth(widthPixels);
}

bool FilterItem::operator==(const FilterItem& other) const
{
    // Cache keys decide only when neither icon has a name. A named icon and an unnamed one differ,
    // since a name is compared with an empty one.
    const bool isSameIcon = icon.name().isEmpty() && other.icon.name().isEmpty()
        ? icon.cacheKey() == other.icon.cacheKey()
        : icon.name() == other.icon.name();
    return key == other.key && objectName == other.objectName && label == other.label && count == other.count
        && isSameIcon;
}

void FilterList::setItems(const QList<FilterItem>& items, const QString& chosenKey)
{
    if (_hasItems && items == _items && chosenKey == _chosenKey)
        return;
    _hasItems = true;
    _items = items;
    _chosenKey = chosenKey;
    while (QLayoutItem* item = _rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const FilterItem& filter : items) {
        const bool isChosen = filter.key == chosenKey;
        // Made in the list: its height is measured below, which styles its labels, and a row styled alone would
        // be styled again when placed.
        auto* item = new QPushButton(_rows->parentWidget());
        item->setObjectName(filter.objectName);
        item->setProperty("sectionItem", true);
        item->setProperty("selected", isChosen);
        // The button has no text of its own, as the label is a child, so assistive tools need the
        // name given here.
        item->setAccessibleName(filter.label);
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(ThemeData::Spacing::medium,
                                ThemeData::Spacing::small,
                                ThemeData::Spacing::medium,
                                ThemeData::Spacing::small);
        row->setSpacing(ThemeData::Spacing::medium);
        auto* icon = new QLabel;
        icon->setPixmap(filter.icon.pixmap(20, 20));
        auto* text = new QLabel(filter.label);
        text->setObjectName(filter.objectName + QStringLiteral("Label"));
        QFont font = text->font();
        font.setBold(isChosen);
        text->setFont(font);
        row->addWidget(icon);
        row->addWidget(text, 1);
        QLabel* count = badge(QString::number(filter.count));
        count->setObjectName(filter.objectName + QStringLiteral("CountLabel"));
        row->addWidget(count);
        // QPushButton takes its size hint from its own text and icon, not from a layout inside it,
        // so the row's height is set by hand.
        item->setMinimumHeight(row->sizeHint().height());
        // The key is copied, since filter refers to an element of the caller's list.
        connect(item, &QPushButton::clicked, this, [this, key = filter.key] { emit chosen(key); });
        _rows->addWidget(item);
    }
}

} // namespace ledrovo
