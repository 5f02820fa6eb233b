#pragma once

#include <QList>
#include <QPair>
#include <QScrollArea>
#include <QString>

namespace ledrovo
{

class ChoiceChips;

// A band of choice chips that scrolls sideways when the window is narrower than the chips: a chip for "all",
// then one chip per value (a category, a warehouse). Hidden while there is no value to choose from. The choice
// is a value, never a chip's place, so a new list of values keeps what was chosen as long as it is still there.
//
//     auto* band = new ChipsBand(QStringLiteral("category"), tr("الكل"));
//     page->addBand(band);
//     band->setChoices({{category.id, category.name}, ...});
//     connect(band, &ChipsBand::chosen, notifier, [notifier](const QString& id) { notifier->selectCategory(id); });
class ChipsBand : public QScrollArea
{
    Q_OBJECT

public:
    // Object names: <name>ChipsScrollArea for the band, <name>ChoiceChips for the chips.
    ChipsBand(const QString& name, const QString& allLabel, QWidget* parent = nullptr);

    // (value, label) pairs, in the order shown.
    void setChoices(const QList<QPair<QString, QString>>& choices);
    // An empty value chooses "all"; a value not among the choices too.
    void setChosen(const QString& value);
    QString chosenValue() const { return _chosen; }
    ChoiceChips* chips() const { return _chips; }

signals:
    // The user chose a chip; empty for "all".
    void chosen(const QString& value);

private:
    QString _name;
    QString _allLabel;
    QList<QString> _values;
    QString _chosen;
    ChoiceChips* _chips = nullptr;
};

} // namespace ledrovo
