/*
 * Rebuilds a row of chips from (value, label) pairs and translates between chip indexes and
 * values. Index 0 is the "all" chip, so value n sits at chip n + 1.
 */
#include "kit/ChipsBand.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/Chips.h"

namespace ledrovo
{

ChipsBand::ChipsBand(const QString& name, const QString& allLabel, QWidget* parent)
    : QScrollArea(parent)
    , _name(name)
    , _allLabel(allLabel)
{
    setObjectName(name + QStringLiteral("ChipsScrollArea"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // In line with the cards and the search field under and above it, not against the window's edge.
    setViewportMargins(ThemeData::Spacing::large, 0, ThemeData::Spacing::large, 0);
    setVisible(false);
}

void ChipsBand::setChoices(const QList<QPair<QString, QString>>& choices)
{
    _values.clear();
    QStringList labels {_allLabel};
    for (const auto& [value, label] : choices) {
        _values.append(value);
        labels.append(label);
    }
    // takeWidget hands ownership back, so the old chips are deleted here, with the pointer cleared
    // first.
    _chips = nullptr;
    delete takeWidget();
    setVisible(!choices.isEmpty());
    // Returning here leaves _chosen untouched, so the choice comes back if a later list holds it.
    if (choices.isEmpty())
        return;
    auto* chips = new ChoiceChips(labels);
    chips->setObjectName(_name + QStringLiteral("ChoiceChips"));
    setWidget(chips);
    setFixedHeight(chips->sizeHint().height() + ThemeData::Spacing::extraSmall);
    _chips = chips;
    // Restored before the connection below is made, so a new list does not emit chosen as if the
    // user had clicked.
    setChosen(_chosen);
    connect(chips, &ChoiceChips::selectedIndexChanged, this, [this](int index) {
        _chosen = index == 0 ? QString() : _values.value(index - 1);
        emit chosen(_chosen);
    });
}

void ChipsBand::setChosen(const QString& value)
{
    _chosen = _values.contains(value) ? value : QString();
    if (_chips)
        _chips->setSelectedIndex(_chosen.isEmpty() ? 0 : static_cast<int>(_values.indexOf(_chosen)) + 1);
}

} // namespace ledrovo
