#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;

namespace ledrovo
{

// A short grey text inside a line edit's border before the typed text (a currency code) or after it (a "%"),
// which is never part of the text. Made a child of the line edit; empty texts show nothing.
//
//     auto* affixes = new FieldAffixes(priceLineEdit);
//     affixes->setPrefix(u"SDG"_s);
class FieldAffixes : public QObject
{
    Q_OBJECT

public:
    explicit FieldAffixes(QLineEdit* lineEdit);

    void setPrefix(const QString& prefix);
    void setSuffix(const QString& suffix);
    QString prefix() const;
    QString suffix() const;

private:
    void _fit();

    QLineEdit* _lineEdit;
    QLabel* _prefixLabel;
    QLabel* _suffixLabel;
};

} // namespace ledrovo
